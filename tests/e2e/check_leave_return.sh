#!/usr/bin/env bash
# Leaving the check screen and coming back starts from a blank screen.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap fresh RET 170 RET DOWN RET 65 RET snap check ESC snap esc 3 snap menu "
                   "1 snap again 2 65 RET snap weight_only DOWN RET snap menu_again 2\n")
fresh, chk, again = s["fresh"], s["check"], s["again"]

expect_markers(chk, fresh, [(155, 321, 2), (355, 321, 2)], "first visit")
same_screen(s["esc"], chk, "ESC changes nothing")
equal(s["esc"]["graphics"]["open"], True, "ESC does not leave")

menu = s["menu"]
equal(menu["graphics"]["open"], False, "graphics closed")
check("肥満度チェック開始" in menu.cells(4, 1, 80), "main menu")

# The second visit is the fresh screen again: no values, results or markers.
same_screen(again, fresh, "second visit")
equal(again.cursor(), (4, 4), "cursor on item 1")

# The height of the first visit is gone.
w = s["weight_only"]
equal(results(w), BLANK_RESULTS, "a weight alone evaluates nothing")
check(w.pixels() == fresh.pixels(), "no markers")

equal(s["menu_again"]["graphics"]["open"], False, "RETURN on item 3 leaves")
equal(status, 0, "exit status")
equal(s["final"]["state"], "exited", "program ended")
finish()
PY
