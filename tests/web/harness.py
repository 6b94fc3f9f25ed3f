"""Serving the built page on 127.0.0.1 and driving headless Chromium.

Run with Debian's /usr/bin/python3 (python3-selenium). Works as root and
without any X display.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.remote_connection import RemoteConnection

CHROMEDRIVER = "/usr/bin/chromedriver"
# /usr/bin/chromium is a shell wrapper; the browser itself is here.
CHROMIUM = "/usr/lib/chromium/chromium"

# Runs before any of the page's scripts: counts timers and animation frames
# and records errors, so tests can see what the page asks the browser for.
INSTRUMENT = r"""
(() => {
  const t = window.__probe = { timeouts: [], intervals: 0, frames: 0, errors: [],
                               prevented: [], live: 0 };
  const st = window.setTimeout, ct = window.clearTimeout;
  const si = window.setInterval, raf = window.requestAnimationFrame;
  const live = new Set();
  const count = () => { t.live = live.size; };
  window.setTimeout = function (f, ms, ...a) {
    t.timeouts.push([performance.now(), +ms || 0]);
    const id = st.call(window, (...b) => { live.delete(id); count();
                                           return typeof f === "function" ? f(...b) : eval(f); },
                       ms, ...a);
    live.add(id); count();
    return id;
  };
  window.clearTimeout = function (id) { live.delete(id); count(); return ct.call(window, id); };
  window.setInterval = function (...a) { t.intervals++; return si.apply(window, a); };
  window.requestAnimationFrame = function (f) { t.frames++; return raf.call(window, f); };
  window.addEventListener("error", e => t.errors.push(String(e.message || e)));
  window.addEventListener("unhandledrejection", e => t.errors.push("rejection: " + e.reason));
  // Registered on window, so it runs after the page's document listener.
  window.addEventListener("keydown", e => t.prevented.push([e.code, e.defaultPrevented]));
})();
"""


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Server:
    """A static HTTP server for one directory on 127.0.0.1, a free port."""

    def __init__(self, directory):
        handler = functools.partial(_Handler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


def make_driver(width=1300, height=900):
    opts = webdriver.ChromeOptions()
    opts.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                "--disable-gpu", f"--window-size={width},{height}",
                "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-extensions", "--mute-audio",
                "--force-device-scale-factor=1"):
        opts.add_argument(arg)
    opts.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    # A page stuck in a loop must fail the test, not hang it.
    RemoteConnection.set_timeout(30)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=opts)
    driver.set_page_load_timeout(10)
    driver.set_script_timeout(10)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": INSTRUMENT})
    return driver


def network_requests(driver):
    """URLs of every request the page made since the last call."""
    urls = []
    for entry in driver.get_log("performance"):
        msg = json.loads(entry["message"])["message"]
        if msg.get("method") == "Network.requestWillBeSent":
            urls.append(msg["params"]["request"]["url"])
    return urls


def canvas_rgba(driver):
    """The canvas as shown (cursor included): bytes, 640*400*4 RGBA."""
    b64 = driver.execute_script("""
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000)
          s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);""")
    return base64.b64decode(b64)


def pixel(rgba, x, y):
    i = (y * 640 + x) * 4
    return tuple(rgba[i:i + 3])


def chromium_available():
    return os.access(CHROMIUM, os.X_OK) and shutil.which(CHROMEDRIVER) is not None
