#!/usr/bin/env bash
# Values out of range: the error beep in the sound log and a new entry.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap fresh RET 100 RET snap h100 201 RET snap h201 RET snap hnone 200 RET snap h200 "
                   "DOWN RET 201 RET snap w201 200 RET snap w200 3 2\n")
fresh = s["fresh"]
start = fresh["time_ms"]
base = len(fresh["sound"])


def beeps(n):
    out = []
    for i in range(n):
        t = start + 140 * i
        out += [[t, 500], [t + 50, 0], [t + 70, 800], [t + 120, 0]]
    return out


for name, n, row, text in (("h100", 1, 4, "100"), ("h201", 2, 4, "201"), ("hnone", 3, 4, ""),
                           ("w201", 4, 6, "201")):
    snap = s[name]
    equal(snap["sound"][base:], beeps(n), f"{name}: beeps so far")
    equal(snap["time_ms"], start + 140 * n, f"{name}: clock")
    equal(panel_top(snap), INPUT_HELP_TOP, f"{name}: input help stays")
    equal(snap.cursor(), (13, row), f"{name}: a new entry in the same field")
    equal(snap.cells(row, 13, 22), (text + " " * 10)[:10], f"{name}: the rejected text stays in the field")
    equal(results(snap), BLANK_RESULTS, f"{name}: no evaluation")

for name, n, row in (("h200", 3, 4), ("w200", 4, 6)):
    snap = s[name]
    equal(snap["sound"][base:], beeps(n), f"{name}: no further beep")
    equal(panel_top(snap), GENERAL_HELP_TOP, f"{name}: general help")
    equal(snap.cursor(), (4, row), f"{name}: back on the item")
equal(results(s["w200"]), {"broca_index": "122.22", "broca_weight": "90.00 ", "bmi": "50.00", "bmi_weight": "88.00"},
      "200 cm and 200 kg evaluated")
equal(status, 0, "exit status")
finish()
PY
