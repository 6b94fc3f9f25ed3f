#!/usr/bin/env bash
# Choosing the window: without a host option himando opens the window when a
# display answers; --window without a display fails in one line with status
# 2, and so does the automatic choice with neither a display nor a terminal.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

one_line_failure() {
    local what=$1 want=$2
    shift 2
    # (no leak check under the sanitizers: libdbus keeps a buffer till exit)
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" </dev/null >"$work/out" 2>"$work/err"
    local rc=$?
    [[ $rc -eq 2 ]] || die "$what: status $rc, not 2"
    [[ $(said "$work/err" | wc -l) -eq 1 ]] || die "$what: not one line on standard error: $(cat "$work/err")"
    grep -q -- "$want" "$work/err" || die "$what: '$want' not in: $(cat "$work/err")"
    [[ -s $work/out ]] && die "$what: output on standard output: $(cat "$work/out")"
    echo "$what: $(cat "$work/err")"
}

one_line_failure "--window without DISPLAY" "cannot open a window.*--tty" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$HIMANDO" --window
one_line_failure "--window on a display nobody serves" "cannot open a window.*--replay" \
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 "$HIMANDO" --window
one_line_failure "no display, no terminal" "--replay" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$HIMANDO"

replay 'snap menu'
start_xvfb
start_himando --scale 1
await_frame menu
kill -TERM "$himando_pid"
wait_himando
[[ $status -eq 143 ]] || die "the window chosen by itself ended with status $status"
echo "PASS"
