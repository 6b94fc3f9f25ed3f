#!/usr/bin/env bash
# The machine's own options in the window: an 8-colour machine shows the
# check screen as the replay's 8-colour machine does; a graphics start-up
# failure shows its message, and the key that follows ends the run with
# status 1.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
start_xvfb

"$HIMANDO" --replay - --out "$work/replay" --colors 8 >/dev/null <<<'snap menu 1 RET 170 RET DOWN RET 65 RET snap check8' ||
    die "the 8-colour replay failed"
start_himando --window --scale 1 --colors 8
await_frame menu
xdo key 1 Return 1 7 0 Return Down Return 6 5 Return
await_frame check8
kill -TERM "$himando_pid"
wait_himando

"$HIMANDO" --replay - --out "$work/replay" --graphics-error -3 >/dev/null <<<'snap menu 1 snap failed' ||
    [[ $? -eq 1 ]] || die "the failing replay did not end with status 1"
start_himando --window --scale 1 --graphics-error -3
await_frame menu
xdo key 1
await_frame failed
xdo key space
wait_himando
[[ $status -eq 1 ]] || die "after the graphics failure himando ended with status $status, not 1"
echo "PASS"
