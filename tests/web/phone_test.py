#!/usr/bin/python3
"""The page for every user, against the replay of the same keys: a whole
session tapped on the on-screen keys of a phone and one typed by a soft
keyboard's input events, the screen's fit on a phone and on a desktop, the
flash of a beep the page cannot play, the gloss and the screen's text for a
screen reader, and the keyboard's way from the screen to the page's controls.

    HIMANDO=build/himando HIMANDO_WEB=build-web /usr/bin/python3 tests/web/phone_test.py [TEST...]

HIMANDO_GLOSS_DUMP is the tool of tests/gloss_dump.cpp (default: beside
HIMANDO, tests/himando_gloss_dump).
"""
import os
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from page_test import GLOSS_DUMP, HIMANDO, PAGE, Page  # noqa: E402
from waiting import wait_until  # noqa: E402

# A whole session: the replay's tokens typed at each step, and the snapshot
# that step leads to. On the on-screen keys:
TAPPED = [
    ([], "menu"),
    (["1"], "check"),
    (["RET", "1", "7", "0", "9", "BS"], "typing"),
    (["RET", "DOWN", "RET", "6", "5"], "weight"),
    (["RET"], "result"),
    (["UP", "RET", "3", "0", "0", "RET"], "rejected"),    # 300 cm, the beep heard
    (["3", "0", "0", "RET"], "rejected_muted"),          # again, with the sound off
    (["1", "7", "0", "RET"], "accepted"),
    (["3"], "back"),
    (["2"], "final"),                                    # the farewell box; the end
]
# By a soft keyboard, which has no cursor keys: the items by their numbers.
# A token of several digits comes as one text.
TYPED = [
    ([], "menu"),
    (["1"], "check"),
    (["RET", "170", "9", "BS"], "typing"),
    (["RET", "2", "65"], "weight"),
    (["RET"], "result"),
    (["1", "300", "RET"], "rejected"),                  # before any gesture: silent
    (["170", "RET"], "accepted"),
    (["3"], "back"),
    (["2"], "final"),
]
# The gloss's lines as the page shows them, one a line.
GLOSS_LINES = "return [...document.getElementById('gloss').children].map(line => line.textContent).join('\\n')"
PAD_KEYS = {"RET": "Enter", "BS": "Backspace", "ESC": "Escape", "HELP": "End", "UP": "ArrowUp", "DOWN": "ArrowDown",
            "LEFT": "ArrowLeft", "RIGHT": "ArrowRight"}

# Every class the stage takes, from the page's start: the flash's among them.
WATCH_STAGE = r"""
window.__stage = [];
document.addEventListener("DOMContentLoaded", () => {
  const stage = document.getElementById("stage");
  new MutationObserver(() => window.__stage.push(stage.className))
    .observe(stage, { attributes: true, attributeFilter: ["class"] });
});
"""


def script_of(steps):
    lines = ["snap title @700"]
    for tokens, name in steps:
        lines.append(" ".join(tokens) + ("" if name == "final" else f" snap {name}"))
    return "\n".join(lines) + "\n"


class Expected:
    """The replay's frames and the gloss at each step of a session."""

    def __init__(self, steps):
        script = script_of(steps)
        folder = harness.replay(HIMANDO, script)
        self.snaps = {name: harness.Snapshot(folder, name) for name in ["title"] + [name for _, name in steps]}
        self.glosses = harness.gloss_dump(GLOSS_DUMP, script)


def walk(page, steps, expected, type_tokens, before_step=lambda name: None):
    """Types the session on the page; returns what it showed at each step:
    what differed from the replay's frame (None), the gloss, the live
    region's rows, and the beeps it flashed."""
    seen = {"frames": {}, "glosses": {}, "rows": {}, "flashes": {}}
    for tokens, name in steps:
        before_step(name)
        flashes = page.js("return Module.stage.stats.flashes")
        type_tokens(tokens)
        if name == "final":
            wait_until(lambda: page.stats()["exitStatus"] is not None, "the end of the program")
        seen["frames"][name] = page.await_frame(expected.snaps[name], skip_cursor=name != "final")
        # The gloss and the text come with the picture, in the same show.
        seen["glosses"][name] = page.js(GLOSS_LINES)
        seen["rows"][name] = page.js("return [...document.getElementById('text').children].map(r => r.textContent)")
        seen["flashes"][name] = page.js("return Module.stage.stats.flashes") - flashes
    seen["all glosses"] = [g.rstrip("\n") for g in page.js("return Module.reading.stats.glosses")]
    seen["errors"] = page.probe()["errors"]
    return seen


class ServedPage(unittest.TestCase):
    """The page served for the tests of a class, in one browser (cls.page,
    on cls.server), both gone after them."""

    @classmethod
    def tearDownClass(cls):
        cls.page.quit()
        cls.server.__exit__(None, None, None)


class PageSession(ServedPage):
    """What the session tests share: the replay's side, a phone's page, and
    the judgement of each step."""

    @classmethod
    def start(cls):
        """The replay of cls.steps, and a page served to a phone; returns the page."""
        cls.expected = Expected(cls.steps)
        cls.server = harness.Server(PAGE).__enter__()
        cls.page = Page(cls.server)
        harness.emulate(cls.page.driver, 390, 844, 3, touch=True)
        return cls.page

    def check_frames(self):
        for _, name in self.steps:
            with self.subTest(name):
                self.assertIsNone(self.seen["frames"].get(name, "not reached"))
        self.assertEqual(self.seen["errors"], [])

    def check_reading(self):
        for _, name in self.steps:
            with self.subTest(name):
                gloss = self.seen["glosses"][name]
                if name == "final":
                    # Ended, the page's gloss says so first, and how to start again.
                    ended, gloss = gloss.split("\n", 1)
                    self.assertIn("has ended", ended)
                    self.assertIn("reload the page", ended)
                self.assertEqual(gloss, self.expected.glosses[name])
                # The live region holds the text plane, row by row.
                want = [row.rstrip(" ") for row in self.expected.snaps[name].state["text"]]
                self.assertEqual(self.seen["rows"][name], want)
        self.assertIn(self.expected.glosses["title"], self.seen["all glosses"])
        menu = self.seen["rows"]["menu"]
        self.assertIn("1  肥満度チェック開始", menu[3])
        self.assertIn("2  終了", menu[5])


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class Tapped(PageSession):
    """A 390 x 844 phone (3 device pixels to a CSS pixel, touch): the session
    tapped on the on-screen keys."""

    steps = TAPPED

    @classmethod
    def setUpClass(cls):
        page = cls.start()
        try:
            page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_STAGE})
            page.open()
            cls.pad_shown = page.js("return Module.touch.shown()")

            def tap_tokens(tokens):
                for token in tokens:
                    harness.tap(page.driver, page.driver.find_element(
                        "css selector", f'#pad [data-key="{PAD_KEYS.get(token, token)}"]'))

            def before_step(name):
                if name == "rejected_muted":
                    harness.tap(page.driver, page.driver.find_element("id", "mute"))
            cls.seen = walk(page, TAPPED, cls.expected, tap_tokens, before_step)
            cls.focus = page.js("return document.activeElement.id")
            cls.stage_classes = page.js("return [window.__stage, document.getElementById('stage').className]")
        except BaseException:
            cls.tearDownClass()
            raise

    def test_a_session_tapped_on_the_on_screen_keys_shows_the_replays_frames(self):
        self.assertTrue(self.pad_shown, "a coarse pointer shows the on-screen keys")
        self.check_frames()
        # A tap never takes the focus from the screen (nor brings up the phone's keyboard).
        self.assertEqual(self.focus, "ime")

    def test_the_gloss_and_the_live_region_follow_every_screen(self):
        self.check_reading()

    def test_a_beep_unheard_flashes_around_the_screen(self):
        flashes = self.seen["flashes"]
        self.assertEqual(flashes["rejected"], 0, "the beep was heard")
        self.assertEqual(flashes["rejected_muted"], 1)
        for name in ("typing", "weight", "result", "accepted", "back"):
            self.assertEqual(flashes[name], 0, name)
        seen, now = self.stage_classes
        self.assertIn("flash", seen)
        self.assertEqual(now, "", "the flash ends")


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class SoftKeyboard(PageSession):
    """The same phone, the session typed by its soft keyboard: text and
    Backspace as input events, Enter as an input event or as a keydown with no
    code, as Android keyboards send them. Untrusted events are no gesture, so
    the page stays silent throughout."""

    steps = TYPED

    @classmethod
    def setUpClass(cls):
        page = cls.start()
        enters = [0]
        cls.one_digit = None

        def soft(tokens):
            for token in tokens:
                if token == "RET":
                    enters[0] += 1
                    if enters[0] % 2:
                        page.js("document.getElementById('ime').dispatchEvent(new KeyboardEvent('keydown', "
                                "{key: 'Enter', code: '', bubbles: true, cancelable: true}))")
                    else:
                        page.js("document.getElementById('ime').dispatchEvent(new InputEvent('beforeinput', "
                                "{inputType: 'insertLineBreak', bubbles: true, cancelable: true}))")
                elif token == "BS":
                    page.js("document.getElementById('ime').dispatchEvent(new InputEvent('beforeinput', "
                            "{inputType: 'deleteContentBackward', bubbles: true, cancelable: true}))")
                else:
                    before = page.js("return Module.reading.stats.rows.length")
                    page.js("document.getElementById('ime').dispatchEvent(new InputEvent('beforeinput', "
                            "{inputType: 'insertText', data: arguments[0], bubbles: true, cancelable: true}))", token)
                    if token == "9":
                        # One key in a field: only its row is told again.
                        wait_until(lambda: "1709" in page.js("return document.getElementById('text')"
                                                             ".children[3].textContent"), "the fourth digit")
                        cls.one_digit = page.js("return Module.reading.stats.rows.slice(arguments[0])", before)
        try:
            page.open()
            cls.seen = walk(page, TYPED, cls.expected, soft)
            cls.audio = page.js("return Module.host.audioState()")
        except BaseException:
            cls.tearDownClass()
            raise

    def test_a_session_typed_on_a_soft_keyboard_shows_the_replays_frames(self):
        self.check_frames()

    def test_the_gloss_and_the_live_region_follow_every_screen(self):
        self.check_reading()
        self.assertEqual(self.one_digit, [4])

    def test_a_rejected_value_on_a_silent_page_flashes(self):
        self.assertEqual(self.audio, "suspended", "no gesture has let the audio start")
        self.assertEqual(self.seen["flashes"]["rejected"], 1)
        self.assertEqual(self.seen["flashes"]["accepted"], 0)

    def test_text_inserted_by_the_browser_reaches_the_program(self):
        # What an input method's commit gives (trusted, through the browser's
        # own editing): the menu's 1, as on a keyboard.
        page = Page(self.server)
        try:
            page.open()
            self.assertIsNone(page.await_frame(self.expected.snaps["menu"]))
            page.driver.execute_cdp_cmd("Input.insertText", {"text": "1"})
            self.assertIsNone(page.await_frame(self.expected.snaps["check"]))
            self.assertEqual(page.js("return document.getElementById('ime').value"), "")
        finally:
            page.quit()


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class TapToType(ServedPage):
    """A tap or a click on the screen gives it the keys, and keeps them: the
    text a phone's keyboard then inserts reaches the program after any
    number of taps. By the browser's own touch and mouse input, as a finger
    and a mouse give it, the text inserted as a soft keyboard's is."""

    # What is inserted after the presses on the screen, and the replay's
    # snapshot it leads to.
    STEPS = [
        ("touch", 1, "1", "check"),
        ("touch", 2, "1", "height"),
        ("mouse", 1, "170", "typed"),
        ("touch", 3, "\n", "taken"),
        ("mouse", 2, "2", "weight"),
        ("touch", 1, "65\n", "result"),
    ]

    @classmethod
    def setUpClass(cls):
        folder = harness.replay(HIMANDO, "snap menu 1 snap check 1 snap height 170 snap typed RET snap taken "
                                         "2 snap weight 65 RET snap result\n")
        cls.snaps = {name: harness.Snapshot(folder, name) for name in
                     ["menu"] + [name for _, _, _, name in cls.STEPS]}
        cls.server = harness.Server(PAGE).__enter__()
        cls.page = Page(cls.server)

    def test_text_inserted_after_taps_and_clicks_on_the_screen_reaches_the_program(self):
        page = self.page
        harness.emulate(page.driver, 390, 844, 3, touch=True)
        try:
            page.open()
            self.assertIsNone(page.await_frame(self.snaps["menu"]))
            screen = page.driver.find_element("id", "stage")
            press = {"touch": harness.tap, "mouse": harness.click}
            for how, times, text, name in self.STEPS:
                with self.subTest(f"{times} {how} presses, then {text!r}"):
                    for _ in range(times):
                        press[how](page.driver, screen)
                        self.assertEqual(page.js("return document.activeElement.id"), "ime")
                    page.driver.execute_cdp_cmd("Input.insertText", {"text": text})
                    self.assertIsNone(page.await_frame(self.snaps[name]))
            self.assertEqual(page.probe()["errors"], [])
        finally:
            page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


# The page's boxes as laid out: each element's rectangle, the screen's as
# shown, the gloss's lines shown and all, and each on-screen key with its
# label's rectangle.
LAYOUT = r"""
const box = e => { const r = e.getBoundingClientRect(); return {x: r.left, y: r.top, w: r.width, h: r.height}; };
const byId = id => document.getElementById(id);
const view = byId('view'), shown = view.hidden ? byId('screen') : view;
const label = b => { const r = document.createRange(); r.selectNodeContents(b); return box(r); };
return {vw: innerWidth, vh: innerHeight, stage: box(byId('stage')), screen: box(shown), gloss: box(byId('gloss')),
        side: box(byId('side')), status: box(byId('status')), pad: box(byId('pad')),
        hint: getComputedStyle(byId('hint')).display !== 'none', padShown: Module.touch.shown(),
        shownLines: Module.reading.shown(),
        lines: [...byId('gloss').children].map(l => l.textContent),
        keys: [...document.querySelectorAll('#pad button')].map(b => [b.textContent, box(b), label(b)])};"""

# A status line said: whether each of its words stands on one line, and all
# of it within the line's box, in view.
STATUS_WORDS = r"""
const status = document.getElementById('status'), text = status.firstChild, words = [];
const s = status.getBoundingClientRect();
for (const m of text.data.matchAll(/\S+/g)) {
  const r = document.createRange();
  r.setStart(text, m.index);
  r.setEnd(text, m.index + m[0].length);
  const rects = [...r.getClientRects()];
  const inside = rects.every(q => q.left >= s.left - 0.5 && q.right <= s.right + 0.5 && q.top >= s.top - 0.5 &&
                                  q.bottom <= s.bottom + 0.5 && q.bottom <= innerHeight + 0.5);
  words.push([m[0], rects.length, inside]);
}
return words;"""

# What the status line says at one time or another, the longest among them.
NOTES = [
    "Sound starts with your first key or click (the browser's rule).",
    "The program has ended; reload the page to start it again.",
    "Playing the script in the address; the keys are yours after its last key.",
    "The script cannot be played: #replay:3:17: unknown key 'ENTER' (did you mean RET?)",
    "Opened as a file, the page cannot load index.wasm: serve its folder over HTTP.",
    "",
]


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class PhoneLayout(ServedPage):
    """A phone's screen shared by the PC-98 screen, the gloss and the keys,
    with no band of it unused; the result in the gloss without scrolling;
    keys that stay where the finger is whatever the status line says; that
    line whole, and each label clear of its key's edges."""

    CASES = [
        # width, height, and what the gloss shows at the least at the result
        # besides the result: in portrait what the screen is, too
        ("portrait", 390, 844, ("Check screen:",)),
        ("landscape", 844, 390, ()),
    ]

    @classmethod
    def setUpClass(cls):
        folder = harness.replay(HIMANDO, "1 RET 170 RET DOWN RET 65 RET snap result\n")
        cls.result = harness.Snapshot(folder, "result")
        cls.glosses = harness.gloss_dump(GLOSS_DUMP, "1 RET 170 RET DOWN RET 65 RET snap result\n")
        cls.server = harness.Server(PAGE).__enter__()
        cls.page = Page(cls.server)

    def tearDown(self):
        self.page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def near(self, a, b, what):
        self.assertAlmostEqual(a, b, delta=1, msg=what)

    def test_the_screen_the_keys_and_the_gloss_share_a_phone(self):
        page = self.page
        for name, width, height, least in self.CASES:
            with self.subTest(name):
                harness.emulate(page.driver, width, height, 3, touch=True)
                page.open()
                wait_until(lambda: page.js("return innerWidth") == width, "the phone's viewport")
                at_start = page.js(LAYOUT)
                page.press("1", Keys.RETURN, "170", Keys.RETURN, Keys.ARROW_DOWN, Keys.RETURN, "65", Keys.RETURN)
                self.assertIsNone(page.await_frame(self.result))
                got = page.js(LAYOUT)
                stage, screen, gloss, side, pad = got["stage"], got["screen"], got["gloss"], got["side"], got["pad"]
                self.assertTrue(got["padShown"])
                # From one screen to the next the keys and the screen stay where they are.
                self.assertEqual((at_start["pad"], at_start["stage"]), (pad, stage))
                # The screen fills its stage: no black band beside or under it.
                for key in "xywh":
                    self.near(screen[key], stage[key], f"the screen's {key} in its stage")
                # The stage, the gloss and the keys with the controls tile the page.
                self.near(stage["x"], 0, "the screen's left")
                self.near(stage["y"], 0, "the screen's top")
                if name == "portrait":
                    self.near(gloss["y"], stage["y"] + stage["h"], "the gloss under the screen")
                    self.near(side["y"], gloss["y"] + gloss["h"], "the controls under the gloss")
                    self.near(pad["y"] + pad["h"], height, "the keys at the bottom")
                    self.near(side["w"], width, "the controls' width")
                else:
                    self.near(side["x"], stage["x"] + stage["w"], "the keys beside the screen")
                    self.near(side["x"] + side["w"], width, "the keys' right")
                    self.near(gloss["y"], max(stage["y"] + stage["h"], side["y"] + side["h"]), "the gloss's top")
                    self.near(gloss["w"], width, "the gloss's width")
                    self.near(gloss["y"] + gloss["h"], height, "the gloss's bottom")
                # The gloss shows its lines from the first, each whole, and the result's.
                lines = self.glosses["result"].split("\n")
                self.assertEqual(got["lines"], lines)
                self.assertEqual(got["shownLines"], lines[:len(got["shownLines"])])
                result = [line for line in lines if line.startswith(("Broca:", "BMI:"))]
                self.assertEqual(len(result), 2, lines)
                for line in result:
                    for part in ("index" if line.startswith("Broca") else "BMI:", "green", "standard weight"):
                        self.assertIn(part, line)
                    self.assertIn(line, got["shownLines"])
                for start in least:
                    self.assertTrue(any(line.startswith(start) for line in got["shownLines"]), start)
                # The way from the screen to the controls by keyboard is not said to a finger.
                self.assertFalse(got["hint"])
                # Each label clear of its key's edges.
                for label, key, text in got["keys"]:
                    self.assertGreaterEqual(key["w"] - text["w"], 16, f"{label!r}: {key} {text}")
                    self.assertGreaterEqual(key["h"] - text["h"], 16, f"{label!r}: {key} {text}")
                # Whatever the status line says, the keys stay where they are,
                # and it says it whole, no word cut.
                for note in NOTES:
                    page.js("Module.host.note(arguments[0])", note)
                    now = page.js(LAYOUT)
                    self.assertEqual(now["pad"], pad, f"the keys moved for {note!r}")
                    self.assertEqual(now["stage"], stage, f"the screen moved for {note!r}")
                    for word, pieces, inside in page.js(STATUS_WORDS) if note else []:
                        self.assertEqual((pieces, inside), (1, True), f"{word!r} of {note!r}")

    def test_a_desktop_says_how_to_reach_the_controls_and_keeps_its_keys_hidden(self):
        page = self.page
        harness.emulate(page.driver, 1280, 900, 1, touch=False)
        page.open()
        wait_until(lambda: page.js("return innerWidth") == 1280, "the desktop's viewport")
        got = page.js(LAYOUT)
        self.assertTrue(got["hint"])
        self.assertFalse(got["padShown"])
        # The gloss keeps room for all its lines, under the screen.
        self.assertGreaterEqual(got["gloss"]["h"], 7 * 17)
        self.near(got["gloss"]["y"], got["stage"]["y"] + got["stage"]["h"], "the gloss under the screen")


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class Fit(ServedPage):
    """The screen fills the space with sharp pixels: at a whole scale where
    one fills it well, else enlarged by a whole number and smoothed down once;
    on a phone the on-screen keys beside or below it, all in view."""

    @classmethod
    def setUpClass(cls):
        cls.menu = harness.Snapshot(harness.replay(HIMANDO, "snap menu\n"), "menu")
        cls.server = harness.Server(PAGE).__enter__()
        cls.page = Page(cls.server)

    def layout(self):
        return self.page.js("""
            const [col, row] = arguments;
            const box = id => { const r = document.getElementById(id).getBoundingClientRect();
                                return {x: r.left, y: r.top, w: r.width, h: r.height}; };
            const screen = document.getElementById('screen'), view = document.getElementById('view');
            const shown = view.hidden ? screen : view, dpr = devicePixelRatio;
            const keys = [...document.querySelectorAll('#pad button')].map(b => b.getBoundingClientRect())
              .map(r => [r.width, r.height]);
            // #view, where shown, is #screen enlarged k times: every k x k block one pixel of it
            // (but the cursor's cell, which #cursor shows above it).
            let exact = true;
            const k = view.hidden ? 1 : view.width / 640;
            if (!view.hidden) {
              const src = screen.getContext('2d').getImageData(0, 0, 640, 400).data;
              const big = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
              for (let y = 0; y < view.height && exact; y++)
                for (let x = 0; x < view.width; x++) {
                  if ((x / k / 8 | 0) === col - 1 && (y / k / 16 | 0) === row - 1) continue;
                  const i = (y * view.width + x) * 4, j = ((y / k | 0) * 640 + (x / k | 0)) * 4;
                  if (big[i] !== src[j] || big[i + 1] !== src[j + 1] || big[i + 2] !== src[j + 2]) { exact = false; break; }
                }
            }
            return {screen: box(shown.id), pad: Module.touch.shown() ? box('pad') : null, keys,
                    vw: innerWidth, vh: innerHeight, dpr, k, exact, smooth: !view.hidden,
                    rendering: getComputedStyle(shown).imageRendering,
                    room: Math.min(document.getElementById('stage').clientWidth * dpr / 640,
                                   document.getElementById('stage').clientHeight * dpr / 400)};""", *self.menu.cursor_cell())

    def test_the_screen_fills_each_space_sharply_and_the_keys_fit_beside_it(self):
        page = self.page
        cases = [
            # width, height, device pixels, touch: the least CSS width and height of the screen
            (390, 844, 3, True, 360, 0),
            (844, 390, 3, True, 0, 0),
            (1280, 900, 1, False, 0, 401),
            (1400, 1100, 1, False, 1280, 800),   # 2 x 2 device pixels each, whole
            (700, 500, 2, False, 0, 0),
        ]
        for width, height, dpr, touch, least_w, least_h in cases:
            with self.subTest(f"{width}x{height}@{dpr}"):
                harness.emulate(page.driver, width, height, dpr, touch)
                page.open()
                self.assertIsNone(page.await_frame(self.menu))
                got = wait_until(lambda: (lambda g: g["vw"] == width and g)(self.layout()), "the new viewport")
                s = got["screen"]
                self.assertGreaterEqual(s["w"], least_w)
                self.assertGreaterEqual(s["h"], least_h)
                self.assertAlmostEqual(s["w"] / s["h"], 640 / 400, delta=0.01)
                # In view, whole.
                self.assertGreaterEqual(s["x"], 0)
                self.assertGreaterEqual(s["y"], 0)
                self.assertLessEqual(s["x"] + s["w"], width + 0.5)
                self.assertLessEqual(s["y"] + s["h"], height + 0.5)
                device_w = s["w"] * dpr
                if got["smooth"]:
                    # Enlarged by the whole number just above the space, smoothed down to it.
                    self.assertEqual(got["k"], max(1, -(-got["room"] // 1)))
                    self.assertTrue(got["exact"], "the enlargement is not nearest-neighbour")
                    self.assertEqual(got["rendering"], "auto")
                else:
                    self.assertEqual(got["rendering"], "pixelated")
                    # (Layout rounds to 1/64 of a CSS pixel.)
                    self.assertAlmostEqual(device_w / 640, round(device_w / 640), delta=0.001)
                    self.assertGreaterEqual(device_w / 640 / got["room"], 0.9)
                if touch:
                    self.assertIsNotNone(got["pad"], "a coarse pointer shows the on-screen keys")
                    p = got["pad"]
                    self.assertLessEqual(p["x"] + p["w"], width + 0.5)
                    self.assertLessEqual(p["y"] + p["h"], height + 0.5)
                    apart = p["x"] >= s["x"] + s["w"] - 0.5 or p["y"] >= s["y"] + s["h"] - 0.5
                    self.assertTrue(apart, "the keys cover the screen")
                    self.assertEqual(len(got["keys"]), 19)
                    for w, h in got["keys"]:
                        self.assertGreaterEqual(min(w, h), 44)
                else:
                    self.assertIsNone(got["pad"], "a fine pointer has the keys hidden until asked")
        page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_the_cursor_blinks_on_the_enlarged_screen_too(self):
        page = self.page
        harness.emulate(page.driver, 390, 844, 3, True)
        try:
            page.open()
            self.assertIsNone(page.await_frame(self.menu))
            wait_until(lambda: page.js("return Module.stage.enlargement()") > 1, "the enlarged screen")
            col, row = self.menu.cursor_cell()
            # The colours of the cursor's cell on #screen and, each pixel
            # enlarged k times, on #view; and #cursor above it: its colour
            # (null where cleared), and how far its box is from the cell's
            # on #view (left, top, width, height), read in one go.
            cell = """
                const [col, row] = arguments, k = Module.stage.enlargement();
                const colours = (id, s) => {
                  const d = document.getElementById(id).getContext('2d')
                    .getImageData((col - 1) * 8 * s, (row - 1) * 16 * s, 8 * s, 16 * s).data;
                  const seen = new Set();
                  for (let i = 0; i < d.length; i += 4) seen.add(d[i] + ',' + d[i + 1] + ',' + d[i + 2]);
                  return [...seen].sort();
                };
                const cursor = document.getElementById('cursor'), c = cursor.getBoundingClientRect();
                const v = document.getElementById('view').getBoundingClientRect(), u = v.width / 640;
                const p = cursor.getContext('2d').getImageData(0, 0, 1, 1).data;
                const colour = p[3] === 255 ? p[0] + ',' + p[1] + ',' + p[2] : (p[3] === 0 ? null : 'partly');
                const box = [c.left - v.left - (col - 1) * 8 * u, c.top - v.top - (row - 1) * 16 * u,
                             c.width - 8 * u, c.height - 16 * u];
                return [colours('screen', 1), colours('view', k), cursor.hidden ? 'hidden' : colour, box];"""
            lit = ["255,255,255"]
            under = sorted({",".join(map(str, self.menu.rgb[((row - 1) * 16 + j) * 640 * 3 + ((col - 1) * 8 + i) * 3:][:3]))
                            for j in range(16) for i in range(8)})
            self.assertNotEqual(under, lit)
            # #view shows the picture alone; #cursor lit over it as #screen's cell, cleared as it goes dark.
            for what, shows, over in (("lit", lit, lit[0]), ("dark", under, None)):
                with self.subTest(what):
                    screen, view, colour, box = wait_until(
                        lambda: (lambda c: c[0] == shows and c)(page.js(cell, col, row)), f"the cursor {what}")
                    self.assertEqual(view, under)
                    self.assertEqual(colour, over)
                    for d in box:
                        self.assertAlmostEqual(d, 0, delta=0.05, msg=box)
        finally:
            page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_the_toggles_show_and_hide_the_keys_and_the_gloss(self):
        page = self.page
        harness.emulate(page.driver, 1280, 900, 1, False)
        page.open()
        self.assertIsNone(page.await_frame(self.menu))
        before = self.layout()["screen"]
        for button, shown, what in (("pad-toggle", "Module.touch.shown()", "the on-screen keys"),
                                    ("gloss-toggle", "!document.getElementById('gloss').hidden", "the gloss")):
            with self.subTest(what):
                toggle = page.driver.find_element("id", button)
                start = page.js("return " + shown)
                toggle.click()
                self.assertNotEqual(page.js("return " + shown), start)
                self.assertEqual(toggle.get_attribute("aria-pressed"), "false" if start else "true")
                toggle.click()
                self.assertEqual(page.js("return " + shown), start)
        # Shown, the keys take room from the screen; hidden again, it is back.
        page.driver.find_element("id", "pad-toggle").click()
        wait_until(lambda: self.layout()["screen"]["w"] < before["w"], "a smaller screen beside the keys")
        page.driver.find_element("id", "pad-toggle").click()
        wait_until(lambda: self.layout()["screen"] == before, "the screen as before")
        # A mouse click on a control leaves the keys to the screen.
        self.assertEqual(page.js("return document.activeElement.id"), "ime")
        page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class KeyboardOnly(ServedPage):
    """A keyboard user: Tab is the program's while the screen has the keys,
    Shift+Tab (shown beside the screen) goes to the page's controls, and
    there Tab, Enter and Space work the controls."""

    @classmethod
    def setUpClass(cls):
        cls.server = harness.Server(PAGE).__enter__()
        cls.page = Page(cls.server, autoplay=True)
        folder = harness.replay(HIMANDO, "snap menu TAB snap tab 1 snap check\n")
        cls.snaps = {name: harness.Snapshot(folder, name) for name in ("menu", "tab", "check")}

    def test_shift_tab_leaves_the_screen_for_the_controls_and_tab_comes_back(self):
        page = self.page
        page.open()
        self.assertIsNone(page.await_frame(self.snaps["menu"]))
        active = lambda: page.js("return document.activeElement.id || document.activeElement.tagName")  # noqa: E731
        self.assertEqual(active(), "ime")
        page.press(Keys.TAB)
        self.assertIsNone(page.await_frame(self.snaps["tab"]))
        self.assertEqual(active(), "ime", "Tab is the program's while the screen has the keys")
        # The way out, said beside the screen and to a screen reader.
        self.assertIn("Shift+Tab", page.driver.find_element("id", "bar").text)
        self.assertIn("Shift+Tab", page.driver.find_element("id", "ime").get_attribute("aria-label"))
        ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(active(), "mute")
        order = []
        for _ in range(5):
            page.press(Keys.TAB)
            order.append(active())
        self.assertEqual(order, ["pad-toggle", "gloss-toggle", "save", "play", "SUMMARY"])
        # Enter on a control works it and reaches no program.
        page.press(Keys.ENTER)
        self.assertTrue(page.js("return document.getElementById('keys').open"))
        ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(active(), "save")
        page.press(Keys.TAB, Keys.TAB)   # back on "Keys"
        page.press(Keys.SPACE)
        self.assertFalse(page.js("return document.getElementById('keys').open"))
        self.assertIsNone(page.await_frame(self.snaps["tab"]), "a control's keys reached the program")
        # Other keys still go to the program, and the screen takes the keys back at a click.
        page.press("1")
        self.assertIsNone(page.await_frame(self.snaps["check"]))
        page.driver.find_element("id", "stage").click()
        wait_until(lambda: active() == "ime", "the keys back on the screen")
        self.assertEqual(page.probe()["errors"], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
