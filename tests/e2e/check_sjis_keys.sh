#!/usr/bin/env bash
# Shift JIS bytes in the key stream: a lead byte is dropped, an ASCII trail
# byte is taken as the letter it is.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap fresh RET 0x0082 0x0041 170 RET snap rejected 170 0x0082 0x0041 RET snap accepted\n")
fresh, rej, acc = s["fresh"], s["rejected"], s["accepted"]

# "A170" is no number: rejected with the beep.
equal(rej.cells(4, 13, 22), "A170      ", "the letter and the digits, no lead byte")
equal(len(rej["sound"]) - len(fresh["sound"]), 4, "one error beep")
equal(panel_top(rej), INPUT_HELP_TOP, "input help stays")

# "170A" reads as 170: accepted.
equal(acc.cells(4, 13, 22), "170A      ", "the digits, then the letter")
equal(acc["sound"], rej["sound"], "no further beep")
equal(acc.cursor(), (4, 4), "back on item 1")
equal(panel_top(acc), GENERAL_HELP_TOP, "general help")
finish()
PY
