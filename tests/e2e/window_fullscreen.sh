#!/usr/bin/env bash
# Full screen hides the window's title bar: --fullscreen says in one line how
# to leave it, and the window runs as ever. Without --fullscreen nothing is said.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

start_xvfb
start_himando --window --fullscreen --mute
for _ in $(seq 100); do [[ -s $work/stderr ]] && break; sleep 0.05; done
[[ $(cat "$work/stderr") == "himando: full screen: Alt+Enter leaves it" ]] ||
    die "--fullscreen: standard error holds '$(cat "$work/stderr")'"
xdotool key 2
wait_himando
[[ $status -eq 0 ]] || die "--fullscreen: status $status"

start_himando --window --mute
xdotool key 2
wait_himando
[[ $status -eq 0 && ! -s $work/stderr ]] || die "a window, not full screen: status $status, '$(cat "$work/stderr")'"
echo PASS
