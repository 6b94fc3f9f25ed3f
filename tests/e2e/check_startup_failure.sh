#!/usr/bin/env bash
# A graphics start-up failure on the check screen: two lines over the menu,
# one key, exit status 1, no farewell.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

cases = [
    (["--driver-error", "-3"], "Device driver file not found (PC98.BGI)"),
    (["--driver-error", "-5"], "Not enough memory to load driver"),
    (["--graphics-error", "-2"], "Graphics hardware not detected"),
    (["--graphics-error", "-18"], "Invalid File Version Number"),
]
for options, message in cases:
    what = " ".join(options)
    status, snaps = replay("snap menu 1 x 2 RET snap after\n", *options)
    menu, final = snaps["menu"], snaps["final"]
    equal(status, 1, f"{what}: exit status")
    equal(final["state"], "exited", f"{what}: state")
    equal(final["exit_status"], 1, f"{what}: snapshot exit status")
    equal(final["keys_read"], 2, f"{what}: keys taken (menu item, then one key)")
    equal(snaps["after"]["keys_read"], 2, f"{what}: keys taken by the end")

    # Plain output from the cursor on the menu's first item, (30, 4): the
    # message wraps at column 80 and the line end starts the next row.
    line = "Graphics error: " + message
    first, rest = line[:51], line[51:]
    equal(final.cells(4, 30, 29 + len(first)), first, f"{what}: first line")
    prompt_row = 5
    if rest:
        equal(final.cells(5, 1, len(rest)), rest, f"{what}: wrapped part")
        prompt_row = 6
    equal(final.cells(prompt_row, 1, 22), "Press any key to halt:", f"{what}: prompt")
    equal(final.cursor(), (23, prompt_row), f"{what}: cursor after the prompt")
    equal(final.attrs_of(4, 30, 29 + len(first)), {15}, f"{what}: message attribute")
    equal(final.attrs_of(prompt_row, 1, 22), {15}, f"{what}: prompt attribute")

    # Everything else is the menu as it was.
    for row in range(1, 26):
        if row == 4:
            equal(final.cells(4, 1, 29), menu.cells(4, 1, 29), f"{what}: row 4 before the message")
        elif row == 5 or row == prompt_row:
            cols = 22 if row == prompt_row else len(rest)
            equal(final.cells(row, cols + 1, 80), menu.cells(row, cols + 1, 80), f"{what}: rest of row {row}")
        else:
            equal(final.cells(row, 1, 80), menu.cells(row, 1, 80), f"{what}: row {row}")
    check("2  終了" in final.cells(6, 1, 80), f"{what}: the menu's second item is still there")

    equal(final["fkey_row"], False, f"{what}: function-key row stays hidden")
    equal(final["graphics"]["open"], False, f"{what}: graphics plane")
    equal(final["sound"], menu["sound"], f"{what}: no farewell jingle")
    check(all("がんばって" not in r for r in final["text"]), f"{what}: no farewell box")

# "Press any key": a key without a character ends it as well.
for halt_key in ["UP", "F1", "HELP"]:
    status, snaps = replay(f"1 {halt_key} 2 RET snap after\n", "--driver-error", "-3")
    equal(status, 1, f"{halt_key} at the prompt: exit status")
    equal(snaps["final"]["keys_read"], 2, f"{halt_key} at the prompt: keys taken")
    equal(snaps["final"]["state"], "exited", f"{halt_key} at the prompt: state")
finish()
PY
