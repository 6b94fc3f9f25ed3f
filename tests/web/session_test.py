#!/usr/bin/python3
"""A session kept and shown again on the page, against the replay: "Save
session" downloads the keys typed so far as a script that replays to the
screen shown; a link ending in #replay= and a script plays it from the
start; "Play a script..." plays a file the same way.

    HIMANDO=build/himando HIMANDO_WEB=build-web /usr/bin/python3 tests/web/session_test.py [TEST...]
"""
import glob
import os
import re
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from page_test import HIMANDO, PAGE, Page  # noqa: E402
from phone_test import ServedPage  # noqa: E402
from waiting import wait_until  # noqa: E402

# Typed at their times: the check of 170 cm and 65 kg, then the user's turn.
TIMED = ("+1600 1 +200 RET +150 1 +150 7 +150 0 +300 RET\n"
         "+200 DOWN +200 RET +150 6 +150 5 +300 RET\n")


def keys_of(script):
    """The key tokens of a script, without its comments, pauses and snapshots."""
    tokens = []
    for line in script.splitlines():
        words = line.split("#", 1)[0].split()
        while words:
            word = words.pop(0)
            if word == "snap":
                words.pop(0)
            elif not re.fullmatch(r"\+\d+", word):
                tokens.append(word)
    return tokens


def final_of(script):
    return harness.Snapshot(harness.replay(HIMANDO, script), "final")


@unittest.skipUnless(harness.chromium_available(), "Chromium and chromedriver are missing (tools/deps.sh --test)")
class SessionOnThePage(ServedPage):

    @classmethod
    def setUpClass(cls):
        cls.server = harness.Server(PAGE).__enter__()
        cls.downloads = tempfile.mkdtemp(prefix="himando-web-sessions-")
        cls.page = Page(cls.server, downloads=cls.downloads)

    def saved(self):
        """Clicks "Save session"; the script it downloads."""
        before = set(glob.glob(os.path.join(self.downloads, "himando-session-*.txt")))
        self.page.driver.find_element("id", "save").click()
        new = wait_until(lambda: set(glob.glob(os.path.join(self.downloads, "himando-session-*.txt"))) - before,
                         "the session's download", timeout=10)
        path = new.pop()
        self.assertRegex(os.path.basename(path), r"^himando-session-\d{8}-\d{6}( \(\d+\))?\.txt$")
        # Chrome writes the file under its name once it is whole.
        with open(path, encoding="utf-8") as f:
            return f.read()

    def open_link(self, script):
        self.page.driver.get(self.server.url + "#replay=" + urllib.parse.quote(script, safe=""))
        wait_until(lambda: self.page.js("return !!(window.Module && Module.host && Module.host.stats.paints > 0)"),
                   "the first picture")

    def status(self):
        return self.page.js("return document.getElementById('status').textContent")

    def test_save_session_downloads_the_keys_so_far_which_replay_to_the_screen_shown(self):
        page = self.page
        page.open()
        menu = harness.Snapshot(harness.replay(HIMANDO, "snap menu\n"), "menu")
        self.assertIsNone(page.await_frame(menu))
        page.press("1", Keys.RETURN, "170", Keys.RETURN, Keys.ARROW_DOWN, Keys.RETURN, "65", Keys.RETURN)
        typed = ["1", "RET", "1", "7", "0", "RET", "DOWN", "RET", "6", "5", "RET"]
        result = final_of(" ".join(typed) + "\n")
        self.assertIsNone(page.await_frame(result))
        script = self.saved()
        # It says where it was saved: from the page, not by --record.
        self.assertTrue(script.startswith("# Saved from himando's page in a browser"), script)
        self.assertNotIn("--record", script)
        self.assertEqual(keys_of(script), typed)
        self.assertTrue(script.endswith("snap end\n"))
        again = final_of(script)
        self.assertIsNone(page.await_frame(again), "the saved session replays to another screen")
        # To the end of the program, and saved again: the whole session.
        page.press("3", "2")
        wait_until(lambda: page.stats()["exitStatus"] is not None, "the end of the program")
        script = self.saved()
        self.assertEqual(keys_of(script), typed + ["3", "2"])
        end = final_of(script)
        self.assertEqual((end.state["state"], end.state["exit_status"]), ("exited", 0))
        self.assertIsNone(page.await_frame(end, skip_cursor=False))
        self.assertEqual(page.probe()["errors"], [])

    def test_a_link_plays_its_script_then_the_keys_are_the_users(self):
        page = self.page
        self.open_link(TIMED)
        self.assertIn("Playing the script", self.status())
        self.assertIsNone(page.await_frame(final_of(TIMED), timeout=30), "the link's final screen")
        wait_until(lambda: "has been played" in self.status(), "the end of the playback")
        page.press("3")
        back = final_of(TIMED + "3\n")
        self.assertIsNone(page.await_frame(back))
        # Saved now, the session holds the script's keys and the user's.
        script = self.saved()
        self.assertEqual(keys_of(script), keys_of(TIMED) + ["3"])
        self.assertIsNone(page.await_frame(final_of(script)))
        self.assertEqual(page.probe()["errors"], [])

    def test_play_a_script_plays_a_file_from_the_start_as_a_link(self):
        page = self.page
        page.open()
        # Written by hand, without pauses: at the reading pace.
        script = "1 RET 170 RET  # the height\n"
        path = os.path.join(self.downloads, "by-hand.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        page.driver.find_element("id", "script-file").send_keys(path)
        wait_until(lambda: page.js("return location.hash").startswith("#replay="), "the script in the address")
        self.assertEqual(urllib.parse.unquote(page.js("return location.hash")[len("#replay="):]), script)
        self.assertIsNone(page.await_frame(final_of(script), timeout=30))
        wait_until(lambda: "has been played" in self.status(), "the end of the playback")

    def test_a_link_that_is_no_script_says_so_and_the_program_runs(self):
        page = self.page
        menu = harness.Snapshot(harness.replay(HIMANDO, "snap menu\n"), "menu")
        for fragment, said in (("1%20ENTER", "unknown key 'ENTER' (did you mean RET?)"),
                               ("%E3%81", "not URL-encoded")):
            with self.subTest(fragment):
                page.driver.get(self.server.url + "#replay=" + fragment)
                wait_until(lambda: said in self.status(), f"the page to say {said!r}")
                self.assertIsNone(page.await_frame(menu))
                time.sleep(0.2)
                self.assertIsNone(page.await_frame(menu), "a key was played")
                self.assertEqual(page.probe()["errors"], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
