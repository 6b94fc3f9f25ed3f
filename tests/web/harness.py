"""What the browser tests share: the page served from 127.0.0.1, headless
Chromium driven by Selenium, the replay's frames and tone log to compare
with, and the canvas read back at scale 1.

Runs under Debian's /usr/bin/python3 (python3-selenium), as root and without
any display.
"""
import base64
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

try:
    import psutil  # Debian's python3-psutil, for the browsers' CPU time
except ImportError:
    psutil = None
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.remote_connection import RemoteConnection

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from serve_web import Server  # noqa: E402,F401  (the server of ./run --web)
from waiting import wait_until  # noqa: E402

CHROMEDRIVER = "/usr/bin/chromedriver"
# /usr/bin/chromium is a shell wrapper; the browser itself is here.
CHROMIUM = "/usr/lib/chromium/chromium"
W, H = 640, 400

# Runs before any of the page's scripts: counts timers and animation frames,
# keeps the first picture put on the screen canvas and the area of each
# drawing on it, records errors and whether each keydown was kept from the
# browser, and counts clicks (a tap's ends with one).
INSTRUMENT = r"""
(() => {
  const t = window.__probe = { timeouts: [], intervals: 0, frames: 0, errors: [], prevented: [],
                               live: 0, puts: 0, first: null, draws: [], clicks: 0 };
  const st = window.setTimeout, ct = window.clearTimeout;
  const si = window.setInterval, raf = window.requestAnimationFrame;
  const live = new Set();
  const count = () => { t.live = live.size; };
  window.setTimeout = function (f, ms, ...a) {
    t.timeouts.push([performance.now(), +ms || 0]);
    const id = st.call(window, (...b) => { live.delete(id); count(); return f(...b); }, ms, ...a);
    live.add(id); count();
    return id;
  };
  window.clearTimeout = function (id) { live.delete(id); count(); return ct.call(window, id); };
  window.setInterval = function (...a) { t.intervals++; return si.apply(window, a); };
  window.requestAnimationFrame = function (f) { t.frames++; return raf.call(window, f); };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  const onScreen = ctx => ctx.canvas && ctx.canvas.id === "screen";
  CanvasRenderingContext2D.prototype.putImageData = function (img, ...rest) {
    if (onScreen(this)) {
      t.puts++;
      if (!t.first) t.first = new Uint8ClampedArray(img.data);
      const [dx, dy, x = 0, y = 0, w = img.width, h = img.height] = rest;
      t.draws.push([dx + x, dy + y, w, h]);
    }
    return put.call(this, img, ...rest);
  };
  const fill = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function (...r) {
    if (onScreen(this)) t.draws.push(r);
    return fill.apply(this, r);
  };
  window.addEventListener("error", e => t.errors.push(String(e.message || e)));
  window.addEventListener("unhandledrejection", e => t.errors.push("rejection: " + e.reason));
  // What the server's Content-Security-Policy blocked.
  window.addEventListener("securitypolicyviolation",
                          e => t.errors.push(`policy: ${e.effectiveDirective} blocked ${e.blockedURI}`));
  // On window, so it runs after the page's own listener on document.
  window.addEventListener("keydown", e => t.prevented.push([e.code, e.defaultPrevented]));
  window.addEventListener("click", () => t.clicks++, true);
})();
"""


def make_driver(autoplay=False, width=1400, height=1000, downloads=None):
    """Headless Chromium. With autoplay, audio may start without a gesture."""
    opts = webdriver.ChromeOptions()
    opts.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                f"--window-size={width},{height}", "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--mute-audio", "--force-device-scale-factor=1",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding"):
        opts.add_argument(arg)
    # A profile of its own: nothing cached from another run, nothing in HOME.
    profile = tempfile.mkdtemp(prefix="himando-chromium-")
    opts.add_argument(f"--user-data-dir={profile}")
    if autoplay:
        opts.add_argument("--autoplay-policy=no-user-gesture-required")
    opts.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    # A page stuck in a loop fails the test instead of hanging it.
    RemoteConnection.set_timeout(60)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=opts)
    driver.set_page_load_timeout(20)
    driver.set_script_timeout(20)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": INSTRUMENT})
    if downloads:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    quit = driver.quit

    def quit_and_clean():
        quit()
        shutil.rmtree(profile, ignore_errors=True)
    driver.quit = quit_and_clean
    return driver


def network_log(driver):
    """What the page asked for since the last call: the URL of every request,
    and the response headers by URL (names in lower case)."""
    urls, headers = [], {}
    for entry in driver.get_log("performance"):
        msg = json.loads(entry["message"])["message"]
        if msg.get("method") == "Network.requestWillBeSent":
            urls.append(msg["params"]["request"]["url"])
        elif msg.get("method") == "Network.responseReceived":
            response = msg["params"]["response"]
            headers[response["url"]] = {k.lower(): v for k, v in response["headers"].items()}
    return urls, headers


def console_messages(driver):
    """The console's messages since the last call (the browser's own among them)."""
    return [entry["message"] for entry in driver.get_log("browser")]


_TO_BASE64 = """
    const d = arguments[0];
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);"""


def canvas_rgba(driver):
    """The canvas as shown (cursor included), read back at scale 1: RGBA bytes."""
    return base64.b64decode(driver.execute_script(
        "const c = document.getElementById('screen');"
        "return (function () {" + _TO_BASE64 + "})(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);"))


_SAME_IN_PAGE = """
    const [key, b64, cell] = arguments;
    if (!window.__ref || window.__ref.key !== key) {
      if (!b64) return null;
      const raw = atob(b64), rgb = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; i++) rgb[i] = raw.charCodeAt(i);
      window.__ref = { key, rgb };
    }
    const rgb = window.__ref.rgb;
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, 640, 400).data;
    for (let y = 0, i = 0; y < 400; y++) {
      for (let x = 0; x < 640; x++, i++) {
        if (cell && x >= (cell[0] - 1) * 8 && x < cell[0] * 8 && y >= (cell[1] - 1) * 16 && y < cell[1] * 16) continue;
        if (d[i * 4] !== rgb[i * 3] || d[i * 4 + 1] !== rgb[i * 3 + 1] || d[i * 4 + 2] !== rgb[i * 3 + 2]) return false;
      }
    }
    return true;"""


def canvas_shows(driver, snap, skip_cursor=True):
    """Whether the canvas shows snap's frame (the cursor's cell left out),
    compared in the page: the page's thread is held for a moment only, and
    the frame (a megabyte) goes over once, not at each look."""
    if not hasattr(snap, "b64"):
        snap.b64 = base64.b64encode(snap.rgb).decode("ascii")
        snap.key = f"{snap.name}-{zlib.crc32(snap.rgb):08x}"
    cell = list(snap.cursor_cell()) if skip_cursor and snap.cursor_cell() else None
    same = driver.execute_script(_SAME_IN_PAGE, snap.key, None, cell)
    if same is None:
        same = driver.execute_script(_SAME_IN_PAGE, snap.key, snap.b64, cell)
    return same


def first_picture(driver):
    """The first picture the page put on the canvas: RGBA bytes, or None."""
    b64 = driver.execute_script(
        "const d = window.__probe.first; if (!d) return null; return (function () {" + _TO_BASE64 + "})(d);")
    return base64.b64decode(b64) if b64 else None


def png_rgb(path):
    """A PNG's pixels as RGB bytes (ImageMagick's convert)."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


class Snapshot:
    """One of the replay's snapshots: its composed frame and its state."""

    def __init__(self, folder, name):
        self.name = name
        self.rgb = png_rgb(os.path.join(folder, name + ".png"))
        with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
            self.state = json.load(f)

    def cursor_cell(self):
        c = self.state["cursor"]
        return (c["col"], c["row"]) if c["visible"] else None

    def cursor_colour(self):
        """The cursor block's colour: the text colour of the cell under it."""
        col, row = self.cursor_cell()
        n = self.state["attr"][row - 1][col - 1] & 7
        return (255 if n & 4 else 0, 255 if n & 2 else 0, 255 if n & 1 else 0)

    def masked(self, rgba, skip_cursor=True):
        """rgba as RGB, with the cursor's cell (it blinks) taken from the frame."""
        rgb = bytearray(W * H * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
        cell = self.cursor_cell() if skip_cursor else None
        if cell:
            col, row = cell
            for y in range((row - 1) * 16, row * 16):
                a, b = (y * W + (col - 1) * 8) * 3, (y * W + col * 8) * 3
                rgb[a:b] = self.rgb[a:b]
        return bytes(rgb)

    def same(self, rgba, skip_cursor=True):
        return self.masked(rgba, skip_cursor) == self.rgb

    def differences(self, rgba, skip_cursor=True):
        """How many pixels differ from the frame, and the first, as (x, y)."""
        rgb = self.masked(rgba, skip_cursor)
        diff = [i for i in range(W * H) if rgb[i * 3:i * 3 + 3] != self.rgb[i * 3:i * 3 + 3]]
        return len(diff), (diff[0] % W, diff[0] // W) if diff else None


def run_script(tool, script, prefix="himando-web-replay-"):
    """Runs tool --replay on script with --out in a new folder (its keys.txt); returns the folder."""
    out = tempfile.mkdtemp(prefix=prefix)
    path = os.path.join(out, "keys.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    subprocess.run([tool, "--replay", path, "--out", out], check=True, capture_output=True)
    return out


def replay(himando, script):
    """Runs the replay of script; returns its snapshot folder."""
    return run_script(himando, script)


def cell_colours(rgba, col, row):
    """Every colour in text cell (col, row), from 1."""
    return {tuple(rgba[((row - 1) * 16 + j) * W * 4 + ((col - 1) * 8 + i) * 4:][:3])
            for j in range(16) for i in range(8)}


def _cpu_seconds(proc):
    """A process's CPU time so far: to the nanosecond from its threads'
    schedstat where Linux has it (the clock ticks of cpu_times are 10 ms,
    more than a page at rest uses in seconds), else from cpu_times."""
    total, threads = 0, glob.glob(f"/proc/{proc.pid}/task/*/schedstat")
    for path in threads:
        try:
            with open(path, encoding="ascii") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended between the listing and the reading
    if threads:
        return total / 1e9
    times = proc.cpu_times()
    return times.user + times.system


def browser_cpu(driver):
    """CPU seconds used so far by each process of one browser, by pid, with
    its kind: the chromedriver's children, Chromium's browser, renderer, GPU
    and utility processes. {pid: (kind, seconds)}"""
    reading = {}
    for proc in psutil.Process(driver.service.process.pid).children(recursive=True):
        try:
            seconds, cmd = _cpu_seconds(proc), proc.cmdline()
        except psutil.NoSuchProcess:
            continue  # a helper that ended between the listing and the reading
        kind = next((a.split("=", 1)[1] for a in cmd if a.startswith("--type=")), "browser")
        reading[proc.pid] = (kind, seconds)
    return reading


def cpu_used(before, after):
    """CPU seconds used between two readings of browser_cpu, by kind, by the
    processes alive at the second (one that started between them counts
    whole; what one that ended used since the first is not known)."""
    used = {}
    for pid, (kind, seconds) in after.items():
        used[kind] = used.get(kind, 0.0) + seconds - before.get(pid, (kind, 0.0))[1]
    return used


def chromium_available():
    return os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)


def emulate(driver, width, height, scale=1, touch=False):
    """The page's viewport as a device's: CSS pixels, device pixels to each,
    and whether the screen is touched (the pointer is then coarse)."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})


def _middle(driver, element):
    return driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];",
        element)


def _clicked(driver, send):
    """send()s a press, then waits for the click it ends with (by then the
    mouse events that follow a touch have come too)."""
    clicks = driver.execute_script("return window.__probe.clicks")
    send()
    wait_until(lambda: driver.execute_script("return window.__probe.clicks") > clicks, "the tap's click")


def tap(driver, element):
    """A finger's tap at the middle of element, as the touch screen sends it."""
    x, y = _middle(driver, element)

    def send():
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    _clicked(driver, send)


def click(driver, element):
    """A mouse's click at the middle of element, as the browser's input sends it."""
    x, y = _middle(driver, element)

    def send():
        for kind in ("mousePressed", "mouseReleased"):
            driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                   {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
    _clicked(driver, send)


def gloss_dump(tool, script):
    """What the gloss says at each snapshot of the replay of script (tests/gloss_dump.cpp): by name."""
    out = run_script(tool, script, "himando-web-gloss-")
    glosses = {}
    for name in os.listdir(out):
        if name.endswith(".txt") and name != "keys.txt":
            with open(os.path.join(out, name), encoding="utf-8") as f:
                glosses[name[:-4]] = f.read().rstrip("\n")
    shutil.rmtree(out, ignore_errors=True)
    return glosses
