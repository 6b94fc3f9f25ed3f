"""Helpers for the check screen's end-to-end scripts: run a replay, read its
snapshots (text cells, attributes, the graphics plane's colour numbers)."""

import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile

from e2e_common import HIMANDO, check, equal, failures, finish, read_indexed_png  # noqa: F401


class Snapshot:
    def __init__(self, path):
        with open(path + ".json", encoding="utf-8") as f:
            self.data = json.load(f)
        self.rows = [bytes.fromhex(r) for r in self.data["sjis"]]
        self.attrs = self.data["attr"]
        self._pixels = None
        self._png = path + ".gfx.png"

    def __getitem__(self, key):
        return self.data[key]

    def cells(self, row, first, last):
        """Columns first..last of a row, decoded from Shift JIS."""
        return self.rows[row - 1][first - 1:last].decode("cp932")

    def attr(self, col, row):
        return self.attrs[row - 1][col - 1]

    def attrs_of(self, row, first, last):
        return set(self.attrs[row - 1][first - 1:last])

    def cursor(self):
        return (self.data["cursor"]["col"], self.data["cursor"]["row"])

    def pixel(self, x, y):
        if self._pixels is None:
            self._pixels = read_indexed_png(self._png)
        return self._pixels[y][x]

    def pixels(self):
        self.pixel(0, 0)
        return self._pixels


def replay(script, *options):
    """Runs the script; returns (exit status, {snapshot name: Snapshot})."""
    out = tempfile.mkdtemp(prefix="himando-check-")
    atexit.register(shutil.rmtree, out, True)
    path = os.path.join(out, "script.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    run = subprocess.run([HIMANDO, "--replay", path, "--out", out, *options],
                         capture_output=True, text=True, timeout=120)
    if run.stderr:
        print(run.stderr, file=sys.stderr, end="")
    snaps = {}
    for name in os.listdir(out):
        if name.endswith(".json"):
            base = name[:-5]
            snaps[base] = Snapshot(os.path.join(out, base))
    return run.returncode, snaps


def marker_at(snap, x, y, colour, what):
    """A circle of radius 2 at (x, y): its four points on the axes."""
    for px, py in ((x + 2, y), (x - 2, y), (x, y + 2), (x, y - 2)):
        equal(snap.pixel(px, py), colour, f"{what}: pixel {px},{py}")


# Texts of the result fields after a check: (row, first, last) -> text.
RESULT_FIELDS = {"broca_index": (5, 46, 51), "broca_weight": (5, 65, 70),
                 "bmi": (9, 46, 50), "bmi_weight": (9, 65, 69)}


def results(snap):
    return {name: snap.cells(*where) for name, where in RESULT_FIELDS.items()}


BLANK_RESULTS = {"broca_index": " " * 6, "broca_weight": " " * 6, "bmi": " " * 5, "bmi_weight": " " * 5}

GENERAL_HELP_TOP = "      vaved"
INPUT_HELP_TOP = "身長の入力"


def panel_top(snap):
    return snap.cells(14, 55, 80).rstrip()


def expect_markers(snap, fresh, markers, what):
    """The graphics plane is the fresh check screen's plus these circles of
    radius 2, each (x, y, colour), the later drawn over the earlier."""
    for x, y, colour in markers:
        marker_at(snap, x, y, colour, f"{what}: marker at {x},{y}")
    got, base = snap.pixels(), fresh.pixels()
    stray = []
    for y in range(400):
        if got[y] == base[y]:
            continue
        for x in range(640):
            if got[y][x] == base[y][x]:
                continue
            owners = [c for mx, my, c in markers if abs(x - mx) <= 2 and abs(y - my) <= 2]
            if not owners or got[y][x] != owners[-1]:
                stray.append((x, y, got[y][x]))
    check(not stray, f"{what}: pixels changed outside the markers: {stray[:8]}")


def same_screen(a, b, what):
    equal(a["sjis"], b["sjis"], f"{what}: text cells")
    equal(a["attr"], b["attr"], f"{what}: attributes")
    check(a.pixels() == b.pixels(), f"{what}: graphics plane")
