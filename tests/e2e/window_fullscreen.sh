#!/usr/bin/env bash
# Full screen hides the window's title bar: --fullscreen says in one line how
# to leave it, and the window runs as ever. Without --fullscreen nothing is said.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

start_xvfb
start_himando --window --fullscreen --mute
for _ in $(seq 100); do [[ -n $(said) ]] && break; sleep 0.05; done
[[ $(said) == "himando: full screen: Alt+Enter leaves it" ]] ||
    die "--fullscreen: standard error holds '$(said)'"
xdotool key 2
wait_himando
[[ $status -eq 0 ]] || die "--fullscreen: status $status"

start_himando --window --mute
xdotool key 2
wait_himando
[[ $status -eq 0 && -z $(said) ]] || die "a window, not full screen: status $status, '$(said)'"
echo PASS
