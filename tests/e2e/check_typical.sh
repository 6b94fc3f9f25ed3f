#!/usr/bin/env bash
# The typical check: 170 cm, then 65 kg, then back to the menu and out.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap fresh RET snap typing 170 RET snap height DOWN RET 65 RET snap check 3 snap menu 2\n")
equal(status, 0, "exit status")
fresh = s["fresh"]

# RETURN on item 1: the input help, the field in reverse cyan at (13, 4).
equal(panel_top(s["typing"]), INPUT_HELP_TOP, "input help while typing")
equal(s["typing"].cursor(), (13, 4), "cursor in the height field")

# The height alone: shown in the field, no evaluation, the general help back.
h = s["height"]
equal(h.cells(4, 13, 22), "170       ", "height field")
equal(h.attrs_of(4, 13, 22), {15}, "height field attribute")
equal(h.cursor(), (4, 4), "cursor back on item 1")
equal(panel_top(h), GENERAL_HELP_TOP, "general help after the height")
equal(results(h), BLANK_RESULTS, "no results yet")
check(h.pixels() == fresh.pixels(), "no markers yet")

# Both values: the four results and a green marker on each chart.
c = s["check"]
equal(c.cells(6, 13, 22), "65        ", "weight field")
equal(results(c), {"broca_index": "3.17  ", "broca_weight": "63.00 ", "bmi": "22.49", "bmi_weight": "63.58"},
      "results")
GREEN = 0x20A
for (row, first, last), name in ((( 5, 46, 49), "broca index"), ((5, 65, 69), "broca weight"),
                                 ((9, 46, 50), "bmi"), ((9, 65, 69), "bmi weight")):
    equal(c.attrs_of(row, first, last), {GREEN}, f"{name} attribute")
equal(c.attrs_of(5, 50, 51), {15}, "blanks after the Broca index")
equal(c.cells(5, 52, 52), "%", "percent sign after the Broca index")
equal(c.attr(70, 5), 15, "blank after the Broca standard weight")
equal(c.cursor(), (4, 6), "cursor back on item 2")
equal(panel_top(c), GENERAL_HELP_TOP, "general help after the weight")
equal(c["text_attr"], 15, "text attribute")
expect_markers(c, fresh, [(155, 321, 2), (355, 321, 2)], "typical check")
check(not c["sound"][len(fresh["sound"]):], "no beep")

# Leaving: the graphics plane closed and the main menu again.
m = s["menu"]
equal(m["graphics"]["open"], False, "graphics closed on the menu")
check("肥満度チェック開始" in m.cells(4, 1, 80), "main menu shown")
equal(m["cursor"]["visible"], True, "cursor shown on the menu")
equal(s["final"]["state"], "exited", "program ended")
check(any("がんばって" in r for r in s["final"]["text"]), "farewell box")
finish()
PY
