#!/usr/bin/env bash
# The title box while the rising jingle plays: every cell and attribute of
# the screen, the hidden cursor and function-key row, and timed snapshots
# taken inside the delays that span them.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
import os
from spine_lib import *

status, snaps, err, out = replay("snap start @0\nsnap title @700  # mid-jingle\nsnap last_tone @1380\n")
equal(status, 0, "exit status")
equal(err, "", "stderr")

title = snaps["title"]
check_screen(title, TITLE_ROWS, "title")
equal(title["state"], "waiting", "state")
equal(title["exit_status"], None, "exit status in the snapshot")
equal(title["time_ms"], 700, "time")
equal(title["keys_read"], 0, "keys read")
equal(cursor(title), (56, 12, False), "cursor hidden, behind row 12")
equal(title["fkey_row"], False, "function-key row hidden")
equal(title["window"], [1, 1, 80, 25], "window")
equal(title["text_attr"], WHITE, "text colour set back to 15")
equal(title["graphics"]["open"], False, "graphics plane")
equal(title["sound"], RISING[:12], "tones so far, 1000 to 5400 Hz")

# The whole box stands before the first tone's delay.
start = snaps["start"]
check_screen(start, TITLE_ROWS, "at 0 ms")
equal(start["sound"], [[0, 1000]], "first tone at 0 ms")

# At 1380 ms the last delay ends: the last tone still sounds, the cursor
# is still hidden and the menu not yet drawn.
last = snaps["last_tone"]
check_screen(last, TITLE_ROWS, "at 1380 ms")
equal(last["sound"], RISING[:23], "all 23 tones, no nosound yet")
equal(cursor(last)[2], False, "cursor still hidden")

with open(os.path.join(out, "title.gfx.png"), "rb") as f:
    png = f.read()
equal(png[:8], b"\x89PNG\r\n\x1a\n", "gfx.png signature")
equal((int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big"), png[24], png[25]),
      (640, 400, 8, 3), "gfx.png: 640x400, 8-bit palette")
finish()
PY
