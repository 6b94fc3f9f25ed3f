#!/usr/bin/env bash
# The Windows build's window under wine, on an X server of the test's own:
# after a session's keys it shows the replay's frames pixel for pixel, and
# item 2 of the menu ends it with status 0. Wine's desktop process is
# started by this test's first wine program, on its display: no other wine
# program of the prefix runs meanwhile (run.sh runs the tests one by one).
set -uo pipefail
wrapper=$(mktemp)
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$HIMANDO_EXE" >"$wrapper"
chmod +x "$wrapper"
export HIMANDO=$wrapper
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
trap 'rm -f "$wrapper"; window_cleanup' EXIT

start_xvfb
replay 'snap menu
1 RET 170 RET DOWN RET 65 RET
snap check
3
snap menu_again
2'
start_himando --window --scale 1
await_frame menu
xdo key 1 Return 1 7 0 Return Down Return 6 5 Return
await_frame check
xdo key 3
await_frame menu_again
xdo key 2
wait_himando
[[ $status -eq 0 ]] || die "himando.exe ended with status $status after item 2; stderr: $(cat "$work/stderr")"
# Wine's desktop process and server gone before the X server they use.
wineserver -w
echo "PASS"
