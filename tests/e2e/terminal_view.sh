#!/usr/bin/env bash
# The terminal's cell view (text cells in ANSI colours, the graphics as
# braille) of a few screens, against fixed expectations in
# tests/e2e/terminal_view/: the menu without graphics, the check screen after
# 170 cm and 65 kg (both ratings green, the markers over the limit lines) as
# 25 and as 24 rows show it, and 160 cm on a machine of 8 colours.
set -euo pipefail
: "${HIMANDO_TERMINAL_VIEW_DUMP:?HIMANDO_TERMINAL_VIEW_DUMP must name tests/terminal_view_dump.cpp}"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' 'snap menu RET RET 170 RET DOWN RET 65 RET snap green 3 2' >"$work/16.txt"
printf '%s\n' 'RET RET 160 RET DOWN RET 65 RET snap eight 3 2' >"$work/8.txt"
"$HIMANDO_TERMINAL_VIEW_DUMP" --replay "$work/16.txt" --out "$work"
"$HIMANDO_TERMINAL_VIEW_DUMP" --replay "$work/8.txt" --out "$work" --colors 8
python3 "$here/terminal_view.py" "$work" "$here/terminal_view" "$@"
