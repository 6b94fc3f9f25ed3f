"""Helpers for the end-to-end scripts of the program's spine (title, menu,
farewell, the replay host itself): run a replay, read its snapshots, compare
whole rows cell by cell."""

import atexit
import json
import os
import shutil
import subprocess
import tempfile

from e2e_common import HIMANDO, check, equal, failures, finish  # noqa: F401


def tempdir():
    """A fresh folder, removed when the script ends."""
    path = tempfile.mkdtemp(prefix="himando-spine-")
    atexit.register(shutil.rmtree, path, True)
    return path


def run(args, stdin=None):
    """Runs himando with these arguments; returns (status, stdout, stderr)."""
    p = subprocess.run([HIMANDO, *args], input=stdin, capture_output=True, text=True, timeout=120)
    return p.returncode, p.stdout, p.stderr


def replay(script, *options):
    """Runs a script with --out; returns (status, {name: snapshot}, stderr, out dir)."""
    out = tempdir()
    path = os.path.join(out, "keys.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    snaps_dir = os.path.join(out, "snaps")
    status, _, err = run(["--replay", path, "--out", snaps_dir, *options])
    snaps = {}
    if os.path.isdir(snaps_dir):
        for name in os.listdir(snaps_dir):
            if name.endswith(".json"):
                with open(os.path.join(snaps_dir, name), encoding="utf-8") as f:
                    snaps[name[:-5]] = json.load(f)
    return status, snaps, err, snaps_dir


NORMAL = 0x0F  # the console's own attribute


def expected_row(*segments):
    """An 80-cell row: (column, text, attribute) segments over blanks in the
    normal attribute. Returns (cell bytes, attributes)."""
    cells = bytearray(b" " * 80)
    attrs = [NORMAL] * 80
    for col, text, attr in segments:
        b = text.encode("cp932")
        cells[col - 1:col - 1 + len(b)] = b
        attrs[col - 1:col - 1 + len(b)] = [attr] * len(b)
    return bytes(cells), attrs


def check_row(snap, row, segments, what):
    """The row's cell bytes, decoded text and every attribute."""
    cells, attrs = expected_row(*segments)
    equal(snap["sjis"][row - 1], cells.hex(), f"{what}: row {row} bytes")
    equal(snap["text"][row - 1], cells.decode("cp932"), f"{what}: row {row} text")
    equal(snap["attr"][row - 1], attrs, f"{what}: row {row} attributes")


def check_blank_rows(snap, rows, what):
    for row in rows:
        check_row(snap, row, [], what)


def cursor(snap):
    c = snap["cursor"]
    return (c["col"], c["row"], c["visible"])


# The screens of the program's entry.
GREEN, RED, YELLOW, WHITE = 2, 4, 14, 15
EDGE = "-" * 32
SIDE = "|" + " " * 30 + "|"
CREDIT = [(31, "by ", GREEN), (34, "Ｐ", RED), (36, "oribel studio", GREEN)]
TITLE_ROWS = {
    8: [(24, EDGE, WHITE)],
    9: [(24, SIDE, WHITE), (27, "肥満度チェック　", GREEN), (43, "ムニロ", YELLOW), (49, "くん", GREEN)],
    10: [(24, SIDE, WHITE)],
    11: [(24, "|    --                  --    |", WHITE)] + CREDIT,
    12: [(24, EDGE, WHITE)],
}
FAREWELL_ROWS = {
    8: [(24, EDGE, WHITE)],
    9: [(24, SIDE, WHITE), (26, "がんばってくださいね・・・", GREEN)],
    10: [(24, SIDE, WHITE)],
    11: [(24, SIDE, WHITE)] + CREDIT,
    12: [(24, EDGE, WHITE)],
}
MENU_ROWS = {
    2: [(20, "肥満度チェック　ムニローくんメニュー", GREEN)],
    4: [(30, "1  肥満度チェック開始", WHITE)],
    6: [(30, "2  終了", WHITE)],
}


def check_screen(snap, rows, what):
    """Exactly these rows, every other row blank."""
    for row in range(1, 26):
        check_row(snap, row, rows.get(row, []), what)


RISING = [[60 * k, 1000 + 400 * k] for k in range(23)] + [[1380, 0]]


def falling(start):
    return [[start + 60 * k, 10000 - 400 * k] for k in range(23)] + [[start + 1380, 0]]


def in_menu(snap):
    """The main menu is on the screen (whichever item the cursor is on)."""
    return all(snap["text"][row - 1] == expected_row(*segs)[0].decode("cp932") for row, segs in MENU_ROWS.items())
