#!/usr/bin/env bash
# Item 2: the farewell box stays on the screen, the falling jingle plays, the
# cursor and the function-key row come back, and the program returns.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from spine_lib import *

status, snaps, err, _ = replay("DOWN snap farewell @2000 RET snap after\n")
equal(status, 0, "exit status")
equal(err, "", "stderr")
final = snaps["final"]
check_screen(final, FAREWELL_ROWS, "farewell")
equal(final["state"], "exited", "state")
equal(final["exit_status"], 0, "exit status in the snapshot")
equal(final["keys_read"], 2, "keys read")
equal(cursor(final), (56, 12, True), "cursor shown, behind row 12")
equal(final["fkey_row"], True, "function-key row shown again")
equal(final["text_attr"], WHITE, "text colour")
equal(final["window"], [1, 1, 80, 25], "window")
equal(final["graphics"], {"open": False, "color": final["graphics"]["color"]}, "graphics never opened")
equal(final["time_ms"], 2760, "both jingles, nothing else took time")
equal(final["sound"], RISING + falling(1380), "both jingles")

# "snap after" stands after the last key: the program ended first, so it is
# taken at the end, the same as the final one.
equal(snaps["after"]["state"], "exited", "a snapshot due at the end")
equal(snaps["after"]["text"], final["text"], "taken at the end")

# During the falling jingle the box stands and the cursor is hidden.
mid = snaps["farewell"]
check_screen(mid, FAREWELL_ROWS, "mid-jingle")
equal(cursor(mid), (56, 12, False), "cursor hidden while the jingle plays")
equal(mid["fkey_row"], False, "function-key row still hidden")
equal(mid["sound"], RISING + falling(1380)[:11], "tones up to 2000 ms")
finish()
PY
