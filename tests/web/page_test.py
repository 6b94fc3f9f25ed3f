#!/usr/bin/python3
"""himando in headless Chromium against the replay of the same keys.

    HIMANDO=build/himando HIMANDO_WEB=build-web /usr/bin/python3 tests/web/page_test.py [TEST...]

HIMANDO is the native program (for the replay), HIMANDO_WEB the folder of
the built page (default: build/himando and build-web/ at the top),
HIMANDO_GLOSS_DUMP the tool of tests/gloss_dump.cpp (default: beside
HIMANDO, tests/himando_gloss_dump). With
HIMANDO_WEB_SCREENSHOT=FILE the page as a person sees it on the check
screen is saved there.
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from waiting import wait_until  # noqa: E402


TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HIMANDO = os.environ.get("HIMANDO", os.path.join(TOP, "build", "himando"))
PAGE = os.environ.get("HIMANDO_WEB", os.path.join(TOP, "build-web"))
# The tool of tests/gloss_dump.cpp (default: beside HIMANDO, tests/himando_gloss_dump).
GLOSS_DUMP = os.environ.get("HIMANDO_GLOSS_DUMP",
                            os.path.join(os.path.dirname(HIMANDO), "tests", "himando_gloss_dump"))

# The whole session: what is typed at each point, and the snapshot it leads to.
SESSION = [
    ([], "menu"),
    (["1"], "check"),
    ([Keys.RETURN, "170"], "typing"),
    ([Keys.RETURN, Keys.ARROW_DOWN, Keys.RETURN, "65", Keys.RETURN], "result"),
    ([Keys.ARROW_UP, Keys.RETURN, "300", Keys.RETURN], "rejected"),   # 300 cm: out of range
    (["170", Keys.RETURN], "accepted"),
    (["3"], "back"),
    (["2"], "final"),                                                  # the farewell box; the end
]
SESSION_SCRIPT = """snap start @0 snap title @700
snap menu
1 snap check
RET 170 snap typing
RET DOWN RET 65 RET snap result
UP RET 300 RET snap rejected
170 RET snap accepted
3 snap back
2
"""

# Makes the page hidden (a background tab) or shown, as the browser tells it.
HIDE_PAGE = """
    Object.defineProperty(document, 'hidden', {get: () => arguments[0], configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));"""
# Gives the focus to another window (the page still shown) or back, as the
# browser tells it (headless Chromium keeps every page focused).
FOCUS_PAGE = """
    Object.defineProperty(document, 'hasFocus', {value: () => arguments[0], configurable: true});
    window.dispatchEvent(new Event(arguments[0] ? 'focus' : 'blur'));"""


class Page:
    """The page in one browser."""

    def __init__(self, server, **driver_options):
        self.server = server
        self.driver = harness.make_driver(**driver_options)

    def quit(self):
        self.driver.quit()

    def open(self):
        self.driver.get(self.server.url)
        wait_until(lambda: self.js("return !!(window.Module && Module.host && Module.host.stats.paints > 0)"),
                   "the first picture")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def stats(self):
        return self.js("return Module.host.stats")

    PROBE = ("{timeouts: p.timeouts, frames: p.frames, intervals: p.intervals, live: p.live, puts: p.puts, "
             "errors: p.errors, prevented: p.prevented, now: performance.now()}")

    def probe(self):
        return self.js(f"const p = window.__probe; return {self.PROBE}")

    def probe_and_stats(self):
        """The probe and the page's stats read at one moment: in one script,
        so that no timer of the page fires between them."""
        return self.js(f"const p = window.__probe; return [{self.PROBE}, Module.host.stats]")

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def await_tones(self, count):
        """Waits until the page has placed (or dropped) count speaker changes."""
        wait_until(lambda: self.js("const t = Module.host.stats.tones; return t.length >= arguments[0] && "
                                   "t.every(e => e.frame !== null || e.dropped)", count), f"{count} speaker changes")

    def await_frame(self, snap, skip_cursor=True, timeout=15):
        """Waits until the canvas shows snap's frame; returns None, or what differed."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if harness.canvas_shows(self.driver, snap, skip_cursor):
                return None
            time.sleep(0.05)
        rgba = harness.canvas_rgba(self.driver)
        if snap.same(rgba, skip_cursor):
            return None
        count, first = snap.differences(rgba, skip_cursor)
        return f"{count} pixels differ from the replay's {snap.name} frame, the first at {first}"


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class OnThePage(unittest.TestCase):
    """A test class with the page's server and one browser on it, for all
    its tests: open_page() starts them, the class's end stops them."""

    @classmethod
    def open_page(cls, **options):
        cls.server = harness.Server(PAGE).__enter__()
        cls.page = Page(cls.server, **options)

    @classmethod
    def tearDownClass(cls):
        cls.page.quit()
        cls.server.__exit__(None, None, None)


class Session(OnThePage):
    """A whole session typed as key events, audio allowed from the start.
    setUpClass drives it and records what the page did; each test judges
    one side of it."""

    @classmethod
    def setUpClass(cls):
        folder = harness.replay(HIMANDO, SESSION_SCRIPT)
        cls.snaps = {name: harness.Snapshot(folder, name) for name in
                     ["start", "title"] + [name for _, name in SESSION]}
        cls.title_file = harness.png_rgb(os.path.join(PAGE, "title.png"))
        cls.downloads = tempfile.mkdtemp(prefix="himando-web-downloads-")
        cls.open_page(autoplay=True, width=1400, height=1100, downloads=cls.downloads)
        page = cls.page
        cls.mismatch = {}
        cls.cursor_seen = {}
        cls.shot = None
        try:
            page.open()
            for keys, name in SESSION:
                if keys:
                    page.press(*keys)
                # The speaker's changes up to here placed on the audio clock
                # first: the frame's readbacks hold the page's thread, and a
                # beep's next change must not wait for them.
                page.await_tones(len(cls.snaps[name].state["sound"]))
                if name == "final":
                    wait_until(lambda: page.stats()["exitStatus"] is not None, "the end of the program")
                cls.mismatch[name] = page.await_frame(cls.snaps[name], skip_cursor=name != "final")
                if name == "menu" and not cls.mismatch[name]:
                    cls.watch_idle()
                if name == "typing" and not cls.mismatch[name]:
                    cls.cursor_seen["typing"] = cls.watch_cursor(cls.snaps[name])
                if name == "result":
                    cls.take_screenshot()
            # The page's end: its status says so and no timer is left (the
            # tests below say which did not come).
            try:
                wait_until(lambda: "ended" in page.js("return document.getElementById('status').textContent")
                           and page.probe()["live"] == 0, "the page's end", timeout=10)
            except AssertionError:
                pass
            cls.end = {"stats": page.stats(), "probe": page.probe(), "title": page.js("return document.title"),
                       "status": page.js("return document.getElementById('status').textContent"),
                       "gloss": page.js("return Module.reading.shown()")}
            cls.first = harness.first_picture(page.driver)
            cls.requests, cls.responses = harness.network_log(page.driver)
            cls.console = harness.console_messages(page.driver)
            cls.transfers = {e[0]: e[1:] for e in page.js(
                "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
                ".map(e => [e.name, e.encodedBodySize, e.decodedBodySize])")}
            cls.schedule = page.driver.execute_async_script(
                "Module.host.renderSchedule().then(arguments[arguments.length - 1])")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def watch_idle(cls):
        """Five seconds at the menu, waiting for a key; then the page hidden
        (a background tab) for a second and a half, and shown again."""
        page = cls.page
        before, stats_before = page.probe_and_stats()
        start = before["now"]
        time.sleep(5)
        after, stats_after = page.probe_and_stats()
        cls.idle = {
            "timeouts": [ms for at, ms in after["timeouts"] if at >= start],
            "frames": after["frames"] - before["frames"],
            "intervals": after["intervals"] - before["intervals"],
            "puts": after["puts"] - before["puts"],
            "waits": stats_after["waits"] - stats_before["waits"],
            "blinks": stats_after["blinks"] - stats_before["blinks"],
            "live": after["live"],
        }
        cls.cursor_seen["menu"] = cls.watch_cursor(cls.snaps["menu"])
        page.js(HIDE_PAGE, True)
        hidden = {"live": page.probe()["live"], "blinks": page.stats()["blinks"]}
        time.sleep(1.5)
        hidden["blinks"] = page.stats()["blinks"] - hidden["blinks"]
        page.js(HIDE_PAGE, False)
        cls.hidden = dict(hidden, blinks_again=cls.blinks_again(), live_after=page.probe()["live"])
        # Another window in front, the page still shown: the cursor lit, still.
        page.js(FOCUS_PAGE, False)
        col, row = cls.snaps["menu"].cursor_cell()
        unfocused = {"live": page.probe()["live"], "blinks": page.stats()["blinks"],
                     "cell": harness.cell_colours(harness.canvas_rgba(page.driver), col, row)}
        time.sleep(1.5)
        unfocused["blinks"] = page.stats()["blinks"] - unfocused["blinks"]
        unfocused["cell_after"] = harness.cell_colours(harness.canvas_rgba(page.driver), col, row)
        page.js(FOCUS_PAGE, True)
        cls.unfocused = dict(unfocused, blinks_again=cls.blinks_again(), live_after=page.probe()["live"])

    @classmethod
    def blinks_again(cls):
        """Whether the cursor blinks twice more, within a generous time."""
        shown = cls.page.stats()["blinks"]
        try:
            wait_until(lambda: cls.page.stats()["blinks"] - shown >= 2, "the cursor blinking again", timeout=10)
            return True
        except AssertionError:
            return False

    @classmethod
    def watch_cursor(cls, snap):
        """The colours in the cursor's cell, read back a tenth of a second
        apart for 1.2 s."""
        col, row = snap.cursor_cell()
        return [harness.cell_colours(harness.canvas_rgba(cls.page.driver), col, row) for _ in range(12)
                if time.sleep(0.1) is None]

    @classmethod
    def take_screenshot(cls):
        """F12 on the check screen: the download; and the page as a person sees it."""
        page = cls.page
        if os.environ.get("HIMANDO_WEB_SCREENSHOT"):
            page.driver.save_screenshot(os.environ["HIMANDO_WEB_SCREENSHOT"])
        page.press(Keys.F12)
        try:
            cls.shot = wait_until(lambda: [f for f in glob.glob(os.path.join(cls.downloads, "himando-*.png"))],
                                  "the screenshot's download", timeout=10)[0]
        except AssertionError:
            cls.shot = None

    def test_every_point_of_the_session_shows_the_replays_frame(self):
        self.assertIsNotNone(self.first, "nothing was put on the canvas")
        self.assertTrue(self.snaps["title"].same(self.first, skip_cursor=False),
                        "the first picture is not the title box")
        # What the page shows before the program runs is the program's first
        # picture, pixel for pixel: the replay's at 0 ms.
        self.assertTrue(self.snaps["start"].same(self.first, skip_cursor=False))
        self.assertEqual(self.title_file, self.snaps["start"].rgb)
        for _, name in SESSION:
            with self.subTest(name):
                self.assertIsNone(self.mismatch.get(name, "not reached"))
        self.assertEqual(self.end["probe"]["errors"], [])

    def test_the_cursor_blinks_as_a_block_in_its_cells_colour(self):
        # At the menu, and in the entry field after the digits typed (the
        # page lights the cell where the cursor went and puts the old one out).
        for name, cell, colour in (("menu", (30, 4), (255, 255, 255)), ("typing", (16, 4), (255, 255, 255))):
            with self.subTest(name):
                snap = self.snaps[name]
                self.assertEqual((snap.cursor_cell(), snap.cursor_colour()), (cell, colour))
                col, row = cell
                under = {tuple(snap.rgb[((row - 1) * 16 + j) * 640 * 3 + ((col - 1) * 8 + i) * 3:][:3])
                         for j in range(16) for i in range(8)}
                seen = self.cursor_seen.get(name, [])
                self.assertIn({colour}, seen, "the cursor never lit")
                self.assertIn(under, seen, "the cursor never went dark")
                self.assertLessEqual({frozenset(s) for s in seen}, {frozenset({colour}), frozenset(under)})

    def test_waiting_at_the_menu_the_page_only_blinks_the_cursor(self):
        idle = self.idle
        self.assertEqual(idle["frames"], 0, "requestAnimationFrame was used")
        self.assertEqual(idle["intervals"], 0, "setInterval was used")
        # The program sleeps until a key; the page blinks the cursor twice a
        # second for 5 s: one timer a blink, and a cell put back on the
        # canvas at each dark one (the readbacks above are the test's own). A
        # busy machine's browser fires its timers late: at least half of them.
        self.assertEqual(idle["waits"], 0, "the program was woken")
        self.assertTrue(5 <= len(idle["timeouts"]) <= 11, idle["timeouts"])
        self.assertTrue(all(ms >= 250 for ms in idle["timeouts"]), idle["timeouts"])
        self.assertLessEqual(abs(idle["blinks"] - len(idle["timeouts"])), 1, idle)
        self.assertLessEqual(idle["puts"], (idle["blinks"] + 1) // 2, idle)
        self.assertLessEqual(idle["live"], 1)

    def test_unfocused_the_cursor_stays_lit_on_no_timer_and_blinks_again_on_focus(self):
        u = self.unfocused
        self.assertEqual(u["cell"], {(255, 255, 255)}, "the cursor is not lit")
        self.assertEqual(u["cell_after"], {(255, 255, 255)}, "the cursor went out")
        self.assertEqual((u["live"], u["blinks"]), (0, 0), u)
        self.assertTrue(u["blinks_again"], u)
        self.assertEqual(u["live_after"], 1, u)

    def test_a_hidden_page_blinks_nothing_and_runs_no_timer(self):
        self.assertEqual(self.hidden["live"], 0, self.hidden)
        self.assertEqual(self.hidden["blinks"], 0, self.hidden)
        # Shown again, it blinks on.
        self.assertTrue(self.hidden["blinks_again"], self.hidden)
        self.assertEqual(self.hidden["live_after"], 1, self.hidden)

    def test_the_speaker_plays_the_replays_tones_on_the_audio_clock(self):
        want = self.snaps["final"].state["sound"]
        got = self.end["stats"]["tones"]
        self.assertEqual([hz for _, hz in want], [t["hz"] for t in got])
        self.assertFalse(any(t["dropped"] for t in got))
        rate = got[0]["rate"]
        stretches, run = [], 0
        for i in range(len(want) - 1):
            length = want[i + 1][0] - want[i][0]
            web_length = got[i + 1]["ms"] - got[i]["ms"]
            frames = got[i + 1]["frame"] - got[i]["frame"]
            if want[i][1] > 0:
                # A tone lasts its time to the sample; a key is never awaited
                # while one sounds.
                self.assertEqual(web_length, length, f"tone {i} ({want[i]})")
                self.assertEqual(frames, round(length * rate / 1000), f"tone {i} ({want[i]}) in samples")
                run += frames
            else:
                # A silence may hold a wait for a key, which the replay does not time.
                self.assertGreaterEqual(web_length, length, f"silence {i}")
                if run:
                    stretches.append(run)
                run = 0
        if run:
            stretches.append(run)
        # Rendered through an OfflineAudioContext: the sound is on for exactly
        # those stretches, without a gap between the tones of a jingle.
        on = [n for v, n in self.schedule["gain"] if v > 0]
        self.assertEqual(on, stretches)

    def test_f12_downloads_the_screen_as_the_replay_draws_it(self):
        self.assertIsNotNone(self.shot, "no himando-*.png was downloaded")
        self.assertRegex(os.path.basename(self.shot), r"^himando-\d{8}-\d{6}\.png$")
        self.assertEqual(harness.png_rgb(self.shot), self.snaps["result"].rgb)

    def test_the_end_leaves_the_farewell_box_and_says_so(self):
        self.assertEqual(self.end["stats"]["exitStatus"], 0)
        self.assertIsNone(self.mismatch["final"], "the farewell box (without a cursor) is not what stays")
        self.assertIn("ended", self.end["status"])
        self.assertIn("reload", self.end["status"])
        # The gloss says so too, first, and how to start again.
        self.assertIn("has ended", self.end["gloss"][0])
        self.assertIn("reload the page", self.end["gloss"][0])
        self.assertEqual(self.end["title"], "himando")
        self.assertEqual(self.end["probe"]["live"], 0, "a timer still runs after the end")

    def test_nothing_is_fetched_but_from_the_local_server(self):
        base = self.server.url
        self.assertIn(base + "index.js", self.requests)
        self.assertIn(base + "index.wasm", self.requests)
        # Whatever goes on the wire (the browser's own chrome:// pages, data:
        # and blob: URLs do not) goes to the local server.
        for url in self.requests:
            if re.match(r"(https?|wss?|ftp):", url):
                self.assertTrue(url.startswith(base), url)

    def test_the_files_come_compressed_and_the_servers_policy_lets_the_page_run(self):
        for name in ("index.html", "boot.js", "index.js", "index.wasm"):
            with self.subTest(name):
                url = self.server.url + ("" if name == "index.html" else name)
                path = os.path.join(PAGE, name)
                encoding, packed = ("br", path + ".br") if os.path.exists(path + ".br") else ("gzip", path + ".gz")
                # Resource Timing: the body as it came over the wire, and unpacked.
                self.assertEqual(self.transfers[url], [os.path.getsize(packed), os.path.getsize(path)])
                self.assertEqual(self.responses[url]["content-encoding"], encoding)
        policy = self.responses[self.server.url]["content-security-policy"]
        self.assertIn("default-src 'self'", policy)
        # A violation is also in the probe's errors, which the tests above find empty.
        self.assertEqual([m for m in self.console if "Content Security Policy" in m], [])


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class Gesture(OnThePage):
    """Browsers as they are: audio only after a gesture; an input method."""

    @classmethod
    def setUpClass(cls):
        ime_bytes = " ".join(f"0x00{b:02X}" for b in "ア".encode("cp932"))
        folder = harness.replay(HIMANDO, f"snap menu F1 1 RET 9 BS {ime_bytes} 170 RET TAB snap ime\n")
        cls.snaps = {name: harness.Snapshot(folder, name) for name in ("menu", "ime")}
        cls.open_page()

    def test_audio_waits_for_a_key_and_the_title_jingle_is_not_played_late(self):
        page = self.page
        page.open()
        self.assertIsNone(page.await_frame(self.snaps["menu"]))
        self.assertEqual(page.js("return Module.host.audioState()"), "suspended")
        self.assertIn("first key or click", page.js("return document.getElementById('status').textContent"))
        title = page.stats()["tones"]
        self.assertEqual(len(title), 24)
        self.assertTrue(all(t["dropped"] for t in title))
        # Input method text goes in as its Shift JIS bytes: "ア170" is the
        # replay's 0x0083 0x0041 170, read as "A170" and rejected with a beep.
        page.press(Keys.F1, "1", Keys.RETURN, "9", Keys.BACKSPACE)
        wait_until(lambda: len(page.probe()["prevented"]) >= 5, "five keys")
        page.js("""
            const ime = document.getElementById('ime');
            ime.dispatchEvent(new CompositionEvent('compositionstart', {data: ''}));
            ime.dispatchEvent(new CompositionEvent('compositionend', {data: 'ア'}));""")
        page.press("170", Keys.RETURN, Keys.TAB)
        self.assertIsNone(page.await_frame(self.snaps["ime"]))
        self.assertEqual(page.js("return Module.host.audioState()"), "running")
        self.assertEqual(page.js("return document.getElementById('status').textContent"), "")
        beep = page.stats()["tones"][24:]
        self.assertEqual([t["hz"] for t in beep], [500, 0, 800, 0])
        self.assertFalse(any(t["dropped"] for t in beep))
        # The keys the browser would act on were kept from it.
        prevented = dict(page.probe()["prevented"])
        for code in ("F1", "Digit1", "Enter", "Tab", "Backspace", "Digit9"):
            self.assertTrue(prevented[code], code)
        self.assertEqual(page.js("return document.activeElement.id"), "ime")
        # The key table starts collapsed; the mute toggle gives the keys back.
        self.assertFalse(page.js("return document.getElementById('keys').open"))
        page.driver.find_element("id", "mute").click()
        self.assertEqual(page.driver.find_element("id", "mute").get_attribute("aria-pressed"), "true")
        wait_until(lambda: page.js("return document.activeElement.id") == "ime", "the focus back on the page")
        self.assertEqual(page.probe()["errors"], [])

    def test_the_screen_fills_its_space_centred_on_black(self):
        page = self.page
        if not page.js("return typeof Module !== 'undefined' && !!Module.host"):
            page.open()

        def layout():
            return page.js("""
                const v = document.getElementById('view'), c = v.hidden ? document.getElementById('screen') : v;
                const r = c.getBoundingClientRect(), s = document.getElementById('stage');
                return {scale: +document.getElementById('screen').dataset.scale, w: r.width, h: r.height,
                        left: r.left, top: r.top, sw: s.clientWidth, sh: s.clientHeight, smooth: !v.hidden,
                        rendering: getComputedStyle(c).imageRendering,
                        bg: getComputedStyle(document.body).backgroundColor};""")

        def fits(g):
            # The largest whole scale where it keeps nine tenths of the room,
            # else all of the room (web/stage.js; phone_test.py's Fit sees how).
            room = min(g["sw"] / 640, g["sh"] / 400)
            whole = int(room)
            return abs(g["scale"] - (whole if whole >= 1 and whole / room >= 0.9 else room)) < 1e-9
        try:
            for size in ((1400, 1100), (800, 600), (2100, 1500)):
                page.driver.set_window_size(*size)
                got = wait_until(lambda: (lambda g: fits(g) and g)(layout()), f"the scale for {size}")
                s = got["scale"]
                self.assertAlmostEqual(got["w"], 640 * s, delta=1 / 32)
                self.assertAlmostEqual(got["h"], 400 * s, delta=1 / 32)
                self.assertAlmostEqual(got["left"], max(0, (got["sw"] - got["w"]) / 2), delta=0.5)
                self.assertAlmostEqual(got["top"], max(0, (got["sh"] - got["h"]) / 2), delta=0.5)
                self.assertEqual(got["smooth"], s != int(s))
                self.assertEqual(got["rendering"], "auto" if got["smooth"] else "pixelated")
                self.assertEqual(got["bg"], "rgb(0, 0, 0)")
        finally:
            page.driver.set_window_size(1400, 1000)


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class TitleBoxFirst(OnThePage):
    """The title box the build drew (title.png) is the page's first picture,
    and its gloss the page's first: shown before any script has run (the
    program's code and the page's scripts are asked for once it is
    painted), then drawn as the program's pictures are until the program's
    own, the same, takes its place."""

    # The title box's picture drawn into a canvas of its own: its pixels as
    # RGB, and how it stands in the stage.
    TITLE = r"""
        const img = document.getElementById('first'), c = document.createElement('canvas');
        c.width = img.naturalWidth;
        c.height = img.naturalHeight;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data, rgb = [];
        for (let i = 0; i < d.length; i += 4) rgb.push(d[i], d[i + 1], d[i + 2]);
        const r = img.getBoundingClientRect(), s = document.getElementById('stage').getBoundingClientRect();
        return {rgb, shown: getComputedStyle(img).visibility === 'visible',
                box: [r.left - s.left, r.top - s.top, r.width - s.width, r.height - s.height],
                fit: getComputedStyle(img).objectFit, scripts: typeof Module !== 'undefined'};"""

    @classmethod
    def setUpClass(cls):
        cls.start = harness.Snapshot(harness.replay(HIMANDO, "snap start @0\n"), "start")
        cls.gloss = harness.gloss_dump(GLOSS_DUMP, "snap start @0\n")["start"]
        cls.open_page()

    def test_the_title_box_shows_before_the_scripts_and_the_program(self):
        page, driver = self.page, self.page.driver
        driver.execute_cdp_cmd("Network.enable", {})
        try:
            # No script at all: the picture alone, the stage's size, the program's first.
            driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*/boot.js"]})
            driver.get(self.server.url)
            wait_until(lambda: page.js("return document.getElementById('first').complete"), "the title box loaded")
            got = page.js(self.TITLE)
            self.assertFalse(got["scripts"])
            self.assertTrue(got["shown"])
            self.assertEqual(got["box"], [0, 0, 0, 0])
            self.assertEqual(got["fit"], "contain")
            self.assertEqual(bytes(got["rgb"]), self.start.rgb)
            gloss = page.js("return [...document.getElementById('gloss').children].map(line => line.textContent)")
            self.assertEqual("\n".join(gloss), self.gloss)
            # The scripts but no program: the title box on the screen's canvas, as the program's would be.
            driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*/index.wasm"]})
            driver.get(self.server.url)
            wait_until(lambda: page.js("return !!(window.Module && Module.stage && Module.stage.stats.standIn)"),
                       "the title box drawn")
            self.assertTrue(harness.canvas_shows(driver, self.start, skip_cursor=False))
            self.assertFalse(page.js(self.TITLE)["shown"])
            self.assertEqual(page.stats()["paints"], 0)
            visible = page.js("const v = document.getElementById('view'); return v.hidden ? "
                              "getComputedStyle(document.getElementById('screen')).visibility : 'view'")
            self.assertIn(visible, ("visible", "view"))
            # Everything: the program's code and the page's scripts asked for
            # only once the title box was painted.
            driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
            page.open()
            painted, asked = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                new PerformanceObserver(list => {
                  const asked = performance.getEntriesByType('resource')
                    .filter(e => /index\\.(js|wasm)$/.test(e.name)).map(e => [e.name.split('/').pop(), e.startTime]);
                  done([list.getEntries()[0].renderTime, asked]);
                }).observe({type: 'element', buffered: true});""")
            self.assertEqual(sorted(name for name, _ in asked), ["index.js", "index.wasm"])
            for name, at in asked:
                self.assertGreaterEqual(at, painted, name)
        finally:
            driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class AtRest(OnThePage):
    """What keeps the page at rest at the menu after a gesture, read as
    states (bench/web_page.py measures its CPU against an empty page's): the
    audio suspended, the program asleep, no animation frame and no interval,
    one timer (the blink's) and none while the cursor is hidden, and each
    blink the cursor's cell alone."""

    BLINKS = 4

    @classmethod
    def setUpClass(cls):
        cls.open_page()

    def state(self):
        return self.page.js("const s = Module.host.stats, p = window.__probe; return {blinks: s.blinks, "
                            "paints: s.paints, waits: s.waits, rests: s.rests, frames: p.frames, "
                            "intervals: p.intervals, live: p.live, draws: p.draws.length, "
                            "audio: Module.host.audioState()}")

    def test_at_the_menu_after_a_gesture_only_the_cursors_cell_changes_on_one_timer(self):
        page = self.page
        page.open()
        menu = harness.Snapshot(harness.replay(HIMANDO, "snap menu\n"), "menu")
        self.assertIsNone(page.await_frame(menu))
        # A click lets the audio start; a quarter of a second after, it rests.
        ActionChains(page.driver).move_by_offset(10, 10).click().perform()
        wait_until(lambda: page.js("return Module.host.stats.rests") >= 1, "the audio at rest")
        before = self.state()
        self.assertEqual(before["audio"], "suspended")
        wait_until(lambda: self.state()["blinks"] >= before["blinks"] + self.BLINKS, f"{self.BLINKS} blinks",
                   timeout=30)
        after = self.state()
        draws = page.js("return window.__probe.draws.slice(arguments[0], arguments[1])",
                        before["draws"], after["draws"])
        for key in ("paints", "waits", "rests", "frames", "intervals", "audio"):
            self.assertEqual(after[key], before[key], key)
        self.assertLessEqual(after["live"], 1)
        # A blink is the menu's cursor cell (30, 4) lit or put back, nothing else.
        col, row = menu.cursor_cell()
        self.assertEqual(draws, [[(col - 1) * 8, (row - 1) * 16, 8, 16]] * len(draws))
        self.assertLessEqual(abs(len(draws) - (after["blinks"] - before["blinks"])), 1)
        # The cursor hidden, no timer is left; shown again, it blinks on one.
        page.js("Module.host.cursor(arguments[0], arguments[1], 0xffffff, 0, 0)", col, row)
        self.assertEqual(self.state()["live"], 0)
        page.js("Module.host.cursor(arguments[0], arguments[1], 0xffffff, 1, 1)", col, row)
        self.assertEqual(self.state()["live"], 1)
        self.assertEqual(page.probe()["errors"], [])


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class SpeakerAfterSuspension(OnThePage):
    """The browser suspends the audio in the middle of a tone (a background
    tab, a call) and resumes it later: the speaker sounds what the program's
    does then, silence at the menu, not the tone left on."""

    @classmethod
    def setUpClass(cls):
        cls.open_page(autoplay=True)

    def test_a_suspension_mid_tone_ends_in_silence_and_the_log_stays_bounded(self):
        page = self.page
        page.driver.get(self.server.url)
        # In the title's jingle (24 changes), at a tone: the context suspended
        # from here, as a browser would.
        at = page.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            (function poll() {
              const h = window.Module && Module.host, t = h && h.stats.tones;
              if (t && t.length >= 3 && t.length < 20 && t[t.length - 1].hz > 0 && h.audioState() === 'running') {
                h.audio().suspend().then(() => done(t.length));
              } else setTimeout(poll, 1);
            })();""")
        wait_until(lambda: len(page.stats()["tones"]) >= 24, "the rest of the jingle")
        tones = page.stats()["tones"]
        self.assertTrue(any(t["dropped"] for t in tones[at:]), "no change was dropped while suspended")
        self.assertEqual(tones[-1]["hz"], 0)
        page.driver.execute_async_script("Module.host.audio().resume().then(arguments[arguments.length - 1])")
        wait_until(lambda: page.stats()["repairs"] >= 1, "the speaker set afresh")
        # What the audio does from then on: after the last change, a second
        # of silence (before the fix, the tone the suspension cut into).
        sched = page.driver.execute_async_script(
            "Module.host.renderSchedule(Module.host.audio().sampleRate).then(arguments[arguments.length - 1])")
        value, frames = sched["gain"][-1]
        self.assertEqual(value, 0)
        self.assertGreaterEqual(frames, sched["rate"])
        wait_until(lambda: page.js("return Module.host.stats.rests") >= 1, "the audio at rest again")
        # The tone log keeps the latest changes only.
        page.js("for (let i = 0; i < 3000; i++) Module.host.tone(100000 + i, 0);")
        tones = page.stats()["tones"]
        self.assertLessEqual(len(tones), 1000)
        self.assertEqual(tones[-1]["ms"], 100000 + 2999)
        self.assertEqual(page.probe()["errors"], [])


class SharedConstants(unittest.TestCase):
    """What the page shares with the C++ has one value: the page's scripts
    read it from PC98, which the build writes from the C++ into index.js,
    and its markup takes it from the same place; none of them writes one of
    those values itself."""

    def test_the_page_restates_no_constant_of_the_cpp(self):
        with open(os.path.join(PAGE, "index.js"), encoding="utf-8") as f:
            built = f.read()
        made = re.search(r"PC98\s*=\s*Object\.freeze\(\{(.*?)\}\)", built, re.S)
        self.assertIsNotNone(made, "index.js has no PC98")
        constants = dict(re.findall(r"(\w+)\s*:\s*([-\d.e]+)", made.group(1)))
        self.assertLessEqual({"WIDTH", "HEIGHT", "CELL_W", "CELL_H", "BLINK_MS", "VOLUME", "LEAD_S"}, set(constants))
        web = os.path.join(TOP, "web")
        for name in sorted(os.listdir(web)):
            with self.subTest(name):
                with open(os.path.join(web, name), encoding="utf-8") as f:
                    text = f.read()
                for constant in constants:
                    # A name of them given a number of its own.
                    self.assertIsNone(re.search(rf"\b{constant}\s*[:=]\s*[-\d.]", text), constant)
                if name.endswith(".html"):
                    # The screen's size only as the build fills it in.
                    self.assertEqual(re.findall(r"\b(640|400)\b", text), [])
                    self.assertLessEqual(set(re.findall(r"@PC98_(\w+)@", text)), set(constants))
        with open(os.path.join(PAGE, "index.html"), encoding="utf-8") as f:
            page = f.read()
        for element in ("first", "screen"):
            tag = re.search(rf'<(?:img|canvas) id="{element}"[^>]*>', page).group(0)
            self.assertIn(f'width="{constants["WIDTH"]}" height="{constants["HEIGHT"]}"', tag)


class Folder(unittest.TestCase):
    """The built folder, and the server of ./run --web."""

    def test_the_folder_holds_the_page_and_the_server_stops_on_ctrl_c(self):
        # Each file but the pictures gzipped beside it, and brotli-compressed where brotli is installed.
        suffixes = ["", ".gz"] + ([".br"] if shutil.which("brotli") else [])
        self.assertEqual(sorted(os.listdir(PAGE)), sorted(["himando.png", "title.png"] + [
            name + suffix for name in ("index.html", "boot.js", "index.js", "index.wasm") for suffix in suffixes]))
        server = subprocess.Popen([sys.executable, os.path.join(TOP, "tools", "serve_web.py"), PAGE],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline()
            url = re.search(r"http://127\.0\.0\.1:\d+/", line)
            self.assertIsNotNone(url, line)
            with urllib.request.urlopen(url.group(0), timeout=10) as r:
                self.assertIn("<title>himando</title>", r.read().decode("utf-8"))
            with urllib.request.urlopen(url.group(0) + "index.wasm", timeout=10) as r:
                self.assertEqual(r.headers["Content-Type"], "application/wasm")
            server.send_signal(signal.SIGINT)
            self.assertEqual(server.wait(timeout=10), 130)
            self.assertEqual(server.stderr.read(), "")
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()
            server.stdout.close()
            server.stderr.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
