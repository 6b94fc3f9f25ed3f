#!/usr/bin/env bash
# A second height evaluates again with the kept weight and adds markers.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap fresh RET 170 RET DOWN RET 65 RET snap first UP RET 160 RET snap second "
                   "RET 170 RET snap third\n")
fresh, first, second, third = s["fresh"], s["first"], s["second"], s["third"]

expect_markers(first, fresh, [(155, 321, 2), (355, 321, 2)], "first check")

# 160 cm, 65 kg: Broca 20.37 red, BMI 25.39 yellow; the old markers stay.
equal(second.cells(4, 13, 22), "160       ", "new height in the field")
equal(results(second), {"broca_index": "20.37 ", "broca_weight": "54.00 ", "bmi": "25.39", "bmi_weight": "56.32"},
      "results with the kept weight")
equal(second.attrs_of(5, 46, 50), {0x204}, "Broca index red")
equal(second.attrs_of(9, 46, 50), {0x20E}, "BMI yellow")
equal(second.attrs_of(5, 65, 69), {0x20A}, "standard weight green")
expect_markers(second, fresh, [(155, 321, 2), (355, 321, 2), (140, 321, 4), (340, 321, 14)], "second check")
equal(second.cursor(), (4, 4), "cursor on item 1")

# The same pair again draws the same circles over the old ones.
equal(results(third), results(first), "back to the first results")
expect_markers(third, fresh, [(140, 321, 4), (340, 321, 14), (155, 321, 2), (355, 321, 2)], "third check")
finish()
PY
