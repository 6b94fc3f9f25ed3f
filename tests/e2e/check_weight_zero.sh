#!/usr/bin/env bash
# Weight 0 is accepted but evaluates nothing, before and after a full check.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap fresh RET 170 RET DOWN RET 0 RET snap zero "
                   "RET 65 RET snap check RET 0 RET snap zero_again\n")
fresh, zero, chk, again = s["fresh"], s["zero"], s["check"], s["zero_again"]

equal(zero.cells(6, 13, 22), "0         ", "weight field shows 0")
equal(zero.cursor(), (4, 6), "cursor back on item 2")
equal(panel_top(zero), GENERAL_HELP_TOP, "accepted: general help")
equal(zero["sound"], fresh["sound"], "accepted: no beep")
equal(results(zero), BLANK_RESULTS, "no evaluation with weight 0")
check(zero.pixels() == fresh.pixels(), "no markers with weight 0")

expect_markers(chk, fresh, [(155, 321, 2), (355, 321, 2)], "after 65 kg")

# A weight of 0 after a check leaves results and markers as they were.
equal(again.cells(6, 13, 22), "0         ", "weight field shows 0 again")
equal(results(again), results(chk), "results kept")
check(again.pixels() == chk.pixels(), "markers kept")
equal(again["sound"], fresh["sound"], "still no beep")
finish()
PY
