#!/usr/bin/python3
"""What the browser page costs, each against a reference measured the same
way in the same run:

- what it weighs: each file as built, gzip -9, the .gz and .br beside it,
  and what Chromium received from the server (bodies, as sent);
- the first picture: navigation to the paint that shows the screen's
  picture (the title box, title.png, as Chromium's element timing tells),
  against a page that paints one 640x400 canvas from a script of its own
  (its first contentful paint, the canvas's); and the program's own first
  picture (the mark the page makes at it) against that page's mark, made
  where it has put its picture;
- at rest: the CPU of all of the browser's processes while the page waits at
  the menu after a click, against an empty page clicked the same way, and
  against the page with its cursor hidden (what a blink costs) and the page
  with the focus in another window (its cursor lit and still), all read
  over the same windows (and each kind of process apart);
- the key's beep: from the key to the first sample of the tone it started
  (the page's getOutputTimestamp), the error beep of a rejected height, and
  its parts: the key to the program's tone, how far ahead of the audio clock
  the tone was placed, the audio clock to the output;
- Lighthouse 12.2.3 (mobile and desktop presets, the medians of three runs): performance,
  accessibility, best practices and SEO, LCP and TBT, and the LCP against
  the one-canvas page's, which has no LCP element (a canvas is none): its
  first contentful paint, the paint of its canvas, stands for it.

    /usr/bin/python3 bench/web_page.py [--idle] [FOLDER] [RUNS]     (after tools/build-web.sh)

FOLDER defaults to build-web/; RUNS (default 5) fresh loads for the first
picture, each in a new browser so that nothing is cached. With --idle only
the CPU at rest is measured. Lighthouse is the one in $LIGHTHOUSE_DIR
(default build-lighthouse/ at the top), installed there by `npm i -E
lighthouse@12.2.3` when it is missing, and run with
CHROME_PATH=/usr/bin/chromium. Targets: at most 160 KB gzipped, the first
picture within 1.5x the one-canvas page, idle unfocused within 1.2x the
empty page (focused, the cursor blinking, 1.5x), the beep within 30 ms of
its key, Lighthouse's LCP within 1.3x the one-canvas page's, mobile
performance 0.95 (LCP 2.5 s, TBT 150 ms) and the other three 1.0, 1.0 and
0.95.
"""
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "web"))
import harness  # noqa: E402
from waiting import wait_until  # noqa: E402

# The reference for the first picture: one canvas painted by a script of its
# own (the server's policy allows no inline script), marked as the page marks
# its first frame.
REFERENCE_HTML = """<!doctype html><html lang="en"><head><meta charset="utf-8"><title>one canvas</title></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="400"></canvas>
<script src="paint.js"></script></body></html>"""
REFERENCE_JS = """const c = document.getElementById("c").getContext("2d");
const img = new ImageData(640, 400);
for (let i = 0; i < img.data.length; i += 4) { img.data[i] = i % 255; img.data[i + 3] = 255; }
c.putImageData(img, 0, 0);
performance.mark("himando-first-frame");"""
# The empty page, served as the page is.
EMPTY_HTML = "<!doctype html><html lang=en><title>empty</title><body></body></html>"
LIGHTHOUSE = "lighthouse@12.2.3"

# The paint that showed the page's first picture, as element timing tells
# it (title.png's <img elementtiming>), and the one-canvas page's first
# contentful paint: both the time of a frame on the screen.
PICTURE_PAINT = """
    const done = arguments[arguments.length - 1];
    new PerformanceObserver(list => {
      for (const e of list.getEntries()) if (e.identifier === 'first-picture') done(e.renderTime || e.loadTime);
    }).observe({type: 'element', buffered: true});"""
CANVAS_PAINT = ("const e = performance.getEntriesByName('first-contentful-paint'); "
                "return e.length ? e[0].startTime : null;")
# The focus in another window, the page still shown, as the browser tells
# it (headless Chromium keeps every page focused).
UNFOCUS = """
    Object.defineProperty(document, 'hasFocus', {value: () => false, configurable: true});
    window.dispatchEvent(new Event('blur'));"""


def kb(n):
    return f"{n / 1000:.1f} KB"


def sizes(folder):
    """Each file as built, gzip -9, the .gz beside it and the .br (- where none)."""
    print(f"{'file':<12} {'bytes':>9} {'gzip -9':>9} {'.gz':>9} {'.br':>9}")
    totals = [0, 0, 0, 0]
    for name in sorted(n for n in os.listdir(folder) if not n.endswith((".gz", ".br"))):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        row = [len(data), len(gzip.compress(data, 9))]
        for suffix in (".gz", ".br"):
            row.append(os.path.getsize(path + suffix) if os.path.exists(path + suffix) else None)
        for i, v in enumerate(row):
            totals[i] += v if v is not None else row[0]
        print(f"{name:<12} " + " ".join(f"{v if v is not None else '-':>9}" for v in row))
    print(f"{'total':<12} " + " ".join(f"{v:>9}" for v in totals))
    print(f"transfer gzipped: {kb(totals[1])} by gzip -9, {kb(totals[2])} as the .gz files sent "
          f"(target: at most 160 KB)")


def first_mark(driver):
    return wait_until(lambda: driver.execute_script(
        "const m = performance.getEntriesByName('himando-first-frame'); return m.length ? m[0].startTime : null;"),
        "the first picture")


def one_canvas_page():
    """The one-canvas page (index.html) and the empty page (empty.html) in
    a new folder; returns the folder."""
    reference = tempfile.mkdtemp(prefix="himando-one-canvas-")
    for name, text in (("index.html", REFERENCE_HTML), ("paint.js", REFERENCE_JS), ("empty.html", EMPTY_HTML)):
        with open(os.path.join(reference, name), "w", encoding="utf-8") as f:
            f.write(text)
    return reference


def first_frames(folder, runs):
    """Fresh loads of the page and of the one-canvas page, alternating."""
    reference = one_canvas_page()
    times = {"page": [], "page's program": [], "one canvas": [], "one canvas's mark": []}
    wire = None
    try:
        with harness.Server(folder) as server, harness.Server(reference) as ref_server:
            for _ in range(runs):
                for name, url in (("page", server.url), ("one canvas", ref_server.url)):
                    driver = harness.make_driver()
                    try:
                        driver.get(url)
                        mark = first_mark(driver)
                        if name == "page":
                            times["page"].append(driver.execute_async_script(PICTURE_PAINT))
                            times["page's program"].append(mark)
                        else:
                            times["one canvas"].append(wait_until(lambda: driver.execute_script(CANVAS_PAINT),
                                                                  "the canvas's paint"))
                            times["one canvas's mark"].append(mark)
                        if name == "page" and wire is None:
                            # What the server sent, as Resource Timing saw it (bodies only).
                            wire = driver.execute_script(
                                "return performance.getEntriesByType('navigation').concat("
                                "performance.getEntriesByType('resource')).reduce((n, e) => n + e.encodedBodySize, 0)")
                    finally:
                        driver.quit()
    finally:
        shutil.rmtree(reference, ignore_errors=True)
    print(f"received by Chromium from the server: {wire} bytes of bodies ({kb(wire)}, as sent)")
    page, program = statistics.median(times["page"]), statistics.median(times["page's program"])
    ref, ref_mark = statistics.median(times["one canvas"]), statistics.median(times["one canvas's mark"])
    print(f"first picture after navigation (the paint that shows it), median of {runs}: page {page:.0f} ms "
          f"(the title box), one canvas {ref:.0f} ms: {page / ref:.2f}x   (target: at most 1.5x)")
    print(f"  the program's own first picture (the marks where each puts its picture): page {program:.0f} ms, "
          f"one canvas {ref_mark:.0f} ms: {program / ref_mark:.2f}x")


def at_rest(folder, windows=12, window_s=4, settle_s=35):
    """The page at the menu against an empty page, after a click on each;
    the page with the focus in another window (its cursor lit, still); and
    the page with its cursor hidden: what is left is the blink's, each
    blink's share of it the cost of one. Read from settle_s after the
    browsers started: every browser works in bursts for its first half
    minute (and a page that has run a program collects its garbage), which
    an empty page, loaded at once, has at other times. Beside the totals
    (every browser's own bursts among them), the median of the windows:
    the rate at rest between the bursts."""
    if not harness.psutil:
        print("at rest: no psutil (python3-psutil), not measured")
        return
    menu = "return !!(window.Module && Module.host && Module.host.stats.waits > 20)"
    reference = one_canvas_page()
    with harness.Server(folder) as server, harness.Server(reference) as ref_server:
        pages = ("page", "unfocused", "still")
        started = time.monotonic()
        drivers = {name: harness.make_driver() for name in pages + ("empty",)}
        page = drivers["page"]
        try:
            for name in pages:
                drivers[name].get(server.url)
                wait_until(lambda: drivers[name].execute_script(menu), "the menu")
            drivers["empty"].get(ref_server.url + "empty.html")
            for driver in drivers.values():
                ActionChains(driver).move_by_offset(10, 10).click().perform()
            for name in pages:
                wait_until(lambda: drivers[name].execute_script("return Module.host.stats.rests") >= 1,
                           "the audio at rest")
            drivers["unfocused"].execute_script(UNFOCUS)
            # Hidden wherever it is, the cursor blinks no more.
            drivers["still"].execute_script("Module.host.cursor(1, 1, 0, 0, 0)")
            time.sleep(max(0.0, started + settle_s - time.monotonic()))
            used = {name: {} for name in drivers}
            rates = {name: [] for name in drivers}
            blinks = {name: drivers[name].execute_script("return Module.host.stats.blinks") for name in pages}
            for _ in range(windows):
                start = {name: harness.browser_cpu(d) for name, d in drivers.items()}
                time.sleep(window_s)
                end = {name: harness.browser_cpu(d) for name, d in drivers.items()}
                for name in used:
                    window = harness.cpu_used(start[name], end[name])
                    for kind, s in window.items():
                        used[name][kind] = used[name].get(kind, 0.0) + s
                    rates[name].append(sum(window.values()) / window_s)
            seconds = windows * window_s
            state = page.execute_script("return Module.host.audioState()")
            blinks = {name: drivers[name].execute_script("return Module.host.stats.blinks") - n
                      for name, n in blinks.items()}
        finally:
            for driver in drivers.values():
                driver.quit()
            shutil.rmtree(reference, ignore_errors=True)
    total = {name: sum(kinds.values()) for name, kinds in used.items()}

    rate = {name: statistics.median(r) for name, r in rates.items()}

    def against_empty(name):
        total_x = total[name] / total["empty"] if total["empty"] else float("inf")
        rate_x = rate[name] / rate["empty"] if rate["empty"] else float("inf")
        return (f"{1000 * total[name]:.0f} ms ({100 * total[name] / seconds:.2f} % of a core), {total_x:.2f}x; "
                f"median {1000 * rate[name]:.2f} ms a second, {rate_x:.2f}x")
    print(f"at rest at the menu, {seconds} s from {settle_s} s after the browsers' start (audio {state}): the CPU "
          f"of all of each browser's processes, in all and in the median {window_s} s window, against an empty page "
          f"served the same way, {1000 * total['empty']:.0f} ms, median {1000 * rate['empty']:.2f} ms a second")
    print(f"  the page, its cursor blinking ({blinks['page']} blinks): {against_empty('page')}"
          f"   (target: at most 1.5x)")
    print(f"  the page with the focus in another window, its cursor lit and still ({blinks['unfocused']} blinks): "
          f"{against_empty('unfocused')}   (target: at most 1.2x)")
    per_blink = (total["page"] - total["still"]) / blinks["page"] if blinks["page"] else float("nan")
    print(f"  the page with its cursor hidden ({blinks['still']} blinks): {against_empty('still')}; a blink costs "
          f"{1000 * per_blink:.2f} ms of CPU")
    for name, kinds in used.items():
        parts = [f"{kind} {1000 * s:.1f} ms" for kind, s in sorted(kinds.items()) if s >= 0.0005]
        print(f"  {name:>9}: " + ", ".join(parts))


def beep_latency(folder, beeps=5):
    """Key to first sample of the error beep (300 cm is out of range), typed
    after the audio has rested."""
    with harness.Server(folder) as server:
        driver = harness.make_driver()
        try:
            driver.get(server.url)
            wait_until(lambda: driver.execute_script("return !!(window.Module && Module.host && "
                                                     "Module.host.stats.waits > 20)"), "the menu")
            ActionChains(driver).send_keys("1", Keys.RETURN).perform()
            for i in range(beeps):
                wait_until(lambda: driver.execute_script("return Module.host.stats.rests") >= i + 1,
                           "the audio at rest", timeout=30)
                # As a person types: a key a fifth of a second.
                for key in ("3", "0", "0", Keys.RETURN):
                    ActionChains(driver).send_keys(key).perform()
                    time.sleep(0.2)
                wait_until(lambda: len(driver.execute_script("return Module.host.stats.latencies")) >= i + 1,
                           "the beep's latency", timeout=30)
            latencies = driver.execute_script("return Module.host.stats.latencies")
            parts = driver.execute_script("return Module.host.stats.latencyParts")
            device = driver.execute_script("const a = Module.host.audio(); return [a.baseLatency, a.outputLatency]")
        finally:
            driver.quit()
    print(f"key to the beep's first sample, {len(latencies)} beeps from rest: median "
          f"{statistics.median(latencies):.1f} ms, max {max(latencies):.1f} ms   (target: at most 30 ms)")
    median = {k: statistics.median(p[k] for p in parts) for k in ("handled", "ahead", "output")}
    print(f"  in parts (medians): key to the program's tone {median['handled']:.1f} ms, placed "
          f"{median['ahead']:.1f} ms ahead of the audio clock, audio clock to output {median['output']:.1f} ms "
          f"(the context's baseLatency {1000 * device[0]:.1f} ms, outputLatency {1000 * device[1]:.1f} ms)")


def lighthouse_cli():
    """Lighthouse's command, installed into the bench's own folder when missing; None where it cannot be."""
    top = os.environ.get("LIGHTHOUSE_DIR", os.path.join(TOP, "build-lighthouse"))
    cli = os.path.join(top, "node_modules", ".bin", "lighthouse")
    if not os.access(cli, os.X_OK) and shutil.which("npm"):
        os.makedirs(top, exist_ok=True)
        subprocess.run(["npm", "i", "-E", LIGHTHOUSE], cwd=top, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cli if os.access(cli, os.X_OK) else None


def lighthouse_run(cli, url, preset):
    """Lighthouse's report of url, as JSON."""
    flags = "--headless=new" + (" --no-sandbox" if os.geteuid() == 0 else "")
    out = tempfile.mktemp(suffix=".json", prefix="himando-lighthouse-")
    cmd = [cli, url, "--quiet", "--output=json", f"--output-path={out}", f"--chrome-flags={flags}"]
    if preset == "desktop":
        cmd.append("--preset=desktop")
    subprocess.run(cmd, env=dict(os.environ, CHROME_PATH="/usr/bin/chromium"), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, encoding="utf-8") as f:
        report = json.load(f)
    os.unlink(out)
    return report


def lighthouse(folder, runs=3):
    """Each preset runs times on the page and on the one-canvas page in
    turn; the medians."""
    cli = lighthouse_cli()
    if not cli:
        print(f"Lighthouse: not installed, and npm could not install {LIGHTHOUSE}; not measured")
        return
    reference = one_canvas_page()
    try:
        with harness.Server(folder) as server, harness.Server(reference) as ref_server:
            for preset in ("mobile", "desktop"):
                reports, refs = [], []
                for _ in range(runs):
                    reports.append(lighthouse_run(cli, server.url, preset))
                    refs.append(lighthouse_run(cli, ref_server.url, preset)["audits"]["first-contentful-paint"]
                                ["numericValue"])

                def median(value):
                    return statistics.median(value(r) for r in reports)
                scores = " ".join(f"{c} {median(lambda r: r['categories'][c]['score']):.2f}" for c in
                                  ("performance", "accessibility", "best-practices", "seo"))
                lcp = median(lambda r: r["audits"]["largest-contentful-paint"]["numericValue"])
                tbt = median(lambda r: r["audits"]["total-blocking-time"]["numericValue"])
                ref = statistics.median(refs)
                print(f"Lighthouse {reports[0]['lighthouseVersion']} {preset}, medians of {runs}: {scores}; "
                      f"LCP {lcp / 1000:.2f} s, TBT {tbt:.0f} ms; the one-canvas page's paint {ref / 1000:.2f} s: "
                      f"LCP {lcp / ref:.2f}x   (target: at most 1.3x)")
    finally:
        shutil.rmtree(reference, ignore_errors=True)


def main():
    args = sys.argv[1:]
    idle_only = "--idle" in args
    args = [a for a in args if a != "--idle"]
    folder = args[0] if args else os.path.join(TOP, "build-web")
    runs = int(args[1]) if len(args) > 1 else 5
    if idle_only:
        at_rest(folder)
        return
    sizes(folder)
    first_frames(folder, runs)
    at_rest(folder)
    beep_latency(folder)
    lighthouse(folder)


if __name__ == "__main__":
    main()
