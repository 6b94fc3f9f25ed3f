#!/usr/bin/env bash
# A weight before any height waits; the first height then evaluates at once.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap fresh 2 65 RET snap weight 1 170 RET snap both\n")
fresh, weight, both = s["fresh"], s["weight"], s["both"]

equal(weight.cells(6, 13, 22), "65        ", "weight field")
equal(results(weight), BLANK_RESULTS, "no evaluation without a height")
check(weight.pixels() == fresh.pixels(), "no markers without a height")
equal(weight.cursor(), (4, 6), "digit 2 made item 2 current")

equal(both.cells(4, 13, 22), "170       ", "height field")
equal(results(both), {"broca_index": "3.17  ", "broca_weight": "63.00 ", "bmi": "22.49", "bmi_weight": "63.58"},
      "evaluated after the height")
expect_markers(both, fresh, [(155, 321, 2), (355, 321, 2)], "after the height")
equal(both.cursor(), (4, 4), "digit 1 made item 1 current")
equal(panel_top(both), GENERAL_HELP_TOP, "general help")
finish()
PY
