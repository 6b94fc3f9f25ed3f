#!/usr/bin/env bash
# The example session of docs/replay.md runs as the page says.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
import os
import re
from check_lib import *

page = open(os.path.join(os.environ["HIMANDO_SOURCE"], "docs", "replay.md"), encoding="utf-8").read()
section = page[page.index("## Example session"):]
block = re.search(r"`session.txt`:\n\n((?:    .*\n)+)", section).group(1)
script = "".join(line[4:] + "\n" for line in block.splitlines())

status, s = replay(script)
equal(status, 0, "exit status")
expected = {  # name: (time_ms, keys_read, cursor)
    "title": (700, 0, (56, 12)), "menu": (1380, 0, (30, 4)), "check": (1380, 1, (4, 4)),
    "typing": (1380, 5, (16, 4)), "result": (1380, 11, (4, 6)), "back": (1380, 12, (30, 4)),
    "final": (2760, 13, (56, 12)),
}
for name, (ms, keys, cursor) in expected.items():
    check(name in s, f"snapshot {name}")
    if name not in s:
        continue
    equal(s[name]["time_ms"], ms, f"{name}: time_ms")
    equal(s[name]["keys_read"], keys, f"{name}: keys_read")
    equal(s[name].cursor(), cursor, f"{name}: cursor")

# Every row the page shows for the check snapshot.
for m in re.finditer(r"^    row +(\d+)  (.*?)(?:   \(.*\))?$", section, re.M):
    row, text = int(m.group(1)), m.group(2)
    equal(s["check"]["text"][row - 1].rstrip(), text, f"check: row {row} as the page shows it")

equal(s["typing"].cells(4, 13, 15), "170", "typing: the digits typed")
equal(s["typing"].attrs_of(4, 13, 15), {515}, "typing: in reverse cyan")
equal(panel_top(s["typing"]), INPUT_HELP_TOP, "typing: input help")
equal(results(s["result"]), {"broca_index": "3.17  ", "broca_weight": "63.00 ", "bmi": "22.49",
                             "bmi_weight": "63.58"}, "result: the four fields")
expect_markers(s["result"], s["check"], [(155, 321, 2), (355, 321, 2)], "result")
equal(s["result"]["sound"], s["menu"]["sound"], "result: no tone during the check")
equal(len(s["title"]["sound"]), 12, "title: tones so far")
equal(s["back"]["graphics"]["open"], False, "back: graphics closed")
equal((s["final"]["state"], s["final"]["fkey_row"]), ("exited", True), "final")

# Every snapshot says its format, and its cells hold what text holds, one
# cell each: a full-width character in its first cell, "" in its second.
for name in expected:
    snap = s[name]
    equal(snap["format"], 1, f"{name}: format")
    for r in range(25):
        row = snap["cells"][r]
        equal(len(row), 80, f"{name}: cells of row {r + 1}")
        equal("".join(row), snap["text"][r], f"{name}: row {r + 1}, cells joined")
        for c, cell in enumerate(row):
            if cell == "":
                wide = c > 0 and len(row[c - 1].encode("cp932", "replace")) == 2
                check(wide, f"{name}: cell ({c + 1}, {r + 1}) empty but not after a full-width character")
equal(s["check"]["cells"][3][6:10], ["身", "", "長", ""], "check: row 4, columns 7-10 by cell")
equal(s["result"]["cells"][4][45:49], ["3", ".", "1", "7"], "result: the Broca index by cell")
finish()
PY
