#!/usr/bin/python3
"""The browser page's two costs: the time from navigation to the first
picture on the canvas, and what the page weighs gzipped, brotli-compressed
and as Chromium received it from the server.

    /usr/bin/python3 bench/web_page.py [FOLDER] [RUNS]     (after tools/build-web.sh)

FOLDER defaults to build-web/; RUNS (default 10) fresh loads in headless
Chromium, each in a new browser so that nothing is cached. Targets: the
first picture under 1 s, the whole folder under 1 MB gzipped.
"""
import gzip
import os
import statistics
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "web"))
import harness  # noqa: E402


def sizes(folder):
    """Each file as built, gzipped and as the brotli copy beside it (- where none)."""
    print(f"{'file':<12} {'bytes':>9} {'gzip -9':>9} {'brotli':>9}")
    total = total_gz = total_br = 0
    for name in sorted(n for n in os.listdir(folder) if not n.endswith((".gz", ".br"))):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        br = os.path.getsize(path + ".br") if os.path.exists(path + ".br") else None
        total += len(data)
        total_gz += gz
        total_br += br or len(data)
        print(f"{name:<12} {len(data):>9} {gz:>9} {br if br else '-':>9}")
    print(f"{'total':<12} {total:>9} {total_gz:>9} {total_br:>9}   (target: under 1048576 gzipped)")


def first_frames(folder, runs):
    times, wire = [], None
    with harness.Server(folder) as server:
        for _ in range(runs):
            driver = harness.make_driver()
            try:
                driver.get(server.url)
                for _ in range(200):
                    ms = driver.execute_script(
                        "const m = performance.getEntriesByName('himando-first-frame');"
                        "return m.length ? m[0].startTime : null;")
                    if ms is not None:
                        break
                    time.sleep(0.02)
                times.append(ms)
                if wire is None:
                    # What the server sent, as Resource Timing saw it (bodies only).
                    wire = driver.execute_script(
                        "return performance.getEntriesByType('navigation').concat("
                        "performance.getEntriesByType('resource')).reduce((n, e) => n + e.encodedBodySize, 0)")
            finally:
                driver.quit()
    print(f"received by Chromium: {wire} bytes of bodies")
    done = [t for t in times if t is not None]
    print(f"first picture after navigation, {len(done)} of {runs} loads: median {statistics.median(done):.0f} ms, "
          f"min {min(done):.0f} ms, max {max(done):.0f} ms   (target: under 1000 ms)")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build-web")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    sizes(folder)
    first_frames(folder, runs)


if __name__ == "__main__":
    main()
