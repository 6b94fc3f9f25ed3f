#!/usr/bin/env bash
# The main menu: its rows and attributes, the cursor, and every key of the
# command-code table steering it.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from spine_lib import *

# The menu as it is first shown, waiting for its first key.
status, snaps, err, _ = replay("snap menu\n")
equal(status, 0, "keys run out: exit status")
menu, final = snaps["menu"], snaps["final"]
check_screen(menu, MENU_ROWS, "menu")
equal(cursor(menu), (30, 4, True), "cursor on item 1, a block")
equal(menu["text_attr"], GREEN, "menu leaves the text colour at 2")
equal(menu["fkey_row"], False, "function-key row hidden")
equal(menu["time_ms"], 1380, "the title stood while the jingle played")
equal(menu["keys_read"], 0, "no key taken on the title screen")
equal(menu["sound"], RISING, "rising jingle, then silence")
# Keys running out: the final snapshot is the menu, still waiting.
equal(final["state"], "waiting", "final state")
equal(final["exit_status"], None, "final exit status")
check_screen(final, MENU_ROWS, "final")

# Down and up wrap; the cursor is set again after every key.
status, snaps, _, _ = replay("DOWN snap d1 DOWN snap d2 UP snap u1 UP snap u2 DOWN DOWN DOWN snap d3\n")
for name, row, keys in (("d1", 6, 1), ("d2", 4, 2), ("u1", 6, 3), ("u2", 4, 4), ("d3", 6, 7)):
    equal(cursor(snaps[name]), (30, row, True), f"{name}: cursor")
    equal(snaps[name]["keys_read"], keys, f"{name}: keys read")
    check_screen(snaps[name], MENU_ROWS, name)

# Keys that choose nothing: digits above the item count, the digit 0, the
# keys without a use here, and key values that only look like table entries.
ignored = ("3 4 5 6 7 8 9 KP3 KP4 KP5 KP6 KP7 KP8 KP9 0 KP0 LEFT RIGHT ESC TAB HELP "
           "BS SPACE F1 F10 a z . \"A\" 0x000D 0x1D0D 0x1C00 0x4A00 0x0121 0x3D32 0x3F3F")
count = len(ignored.split())
for start_keys, row in (("", 4), ("DOWN", 6)):
    status, snaps, _, _ = replay(f"{start_keys} {ignored} snap still\n")
    still = snaps["still"]
    what = f"ignored keys on item {1 if row == 4 else 2}"
    equal(still["keys_read"], count + (1 if start_keys else 0), f"{what}: all taken")
    equal(cursor(still), (30, row, True), f"{what}: cursor")
    check_screen(still, MENU_ROWS, what)
    equal(still["sound"], RISING, f"{what}: no farewell")
    equal(status, 0, f"{what}: status")

# RETURN on item 2, digit 2 and keypad 2 from item 1 end the menu with item 2:
# the farewell follows at once.
for keys in ("DOWN RET", "UP RET", "2", "KP2", "DOWN DOWN 2", "3 UP RET"):
    status, snaps, _, _ = replay(keys + "\n")
    final = snaps["final"]
    equal((status, final["state"], final["exit_status"]), (0, "exited", 0), f"{keys}: ends the run")
    equal(final["keys_read"], len(keys.split()), f"{keys}: keys read")
    equal(final["sound"], RISING + falling(1380), f"{keys}: farewell jingle")
    check_screen(final, FAREWELL_ROWS, f"{keys}: farewell")

# RETURN on item 1, digit 1 and keypad 1 from item 2 choose item 1: no
# farewell, and the menu is not left standing on item 2 (what item 1 shows
# is the check screen's business).
for keys in ("RET", "DOWN 1", "DOWN KP1", "DOWN DOWN RET"):
    status, snaps, _, _ = replay(keys + " snap chosen\n")
    chosen = snaps["chosen"]
    equal(status, 0, f"{keys}: status")
    equal(chosen["keys_read"], len(keys.split()), f"{keys}: keys read")
    equal(chosen["sound"], RISING, f"{keys}: no farewell")
    check(not (in_menu(chosen) and cursor(chosen)[:2] == (30, 6)), f"{keys}: item 1 was chosen")
finish()
PY
