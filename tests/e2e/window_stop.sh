#!/usr/bin/env bash
# Ending a run from outside the program: closing the window (also in the
# middle of the title jingle and of the error beep) gives status 0, SIGTERM
# 143, SIGINT 130, each without a word on standard error. --mute opens no
# audio device at all. Another program destroying the window, or killing its
# connection to the X server, ends the run with one line and status 3.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

replay 'snap menu'
start_xvfb

expect_end() {
    local what=$1 want=$2
    wait_himando
    [[ $status -eq $want ]] || die "$what: status $status, not $want; stderr: $(cat "$work/stderr")"
    grep -q . "$work/stderr" && die "$what: unexpected words on standard error: $(cat "$work/stderr")"
    echo "$what: status $status"
}

start_himando --window --scale 1
python3 "$e2e/window_close.py" "$wid" || die "cannot ask the window to close"
expect_end "closed during the title" 0

start_himando --window --scale 1
await_frame menu
xdo key 1 Return 9 9 Return
python3 "$e2e/window_close.py" "$wid" || die "cannot ask the window to close"
expect_end "closed during the error beep" 0

for case in "TERM 143" "INT 130"; do
    set -- $case
    start_himando --window --scale 1
    await_frame menu
    kill -"$1" "$himando_pid"
    expect_end "SIG$1 at the menu" "$2"
done

rm -f "$work/audio.raw"
start_himando --window --scale 1 --mute
await_frame menu
python3 "$e2e/window_close.py" "$wid" || die "cannot ask the window to close"
expect_end "closed at the menu, muted" 0
[[ -e $work/audio.raw ]] && die "--mute still opened the audio device"

# How another program ends it: destroys the window, or kills the window's
# client (its connection to the X server).
gone_case() {
    local how=$1 what=$2 pattern=$3
    start_himando --window --scale 1 --mute
    await_frame menu
    case $how in
    destroy) python3 "$e2e/window_close.py" "$wid" destroy ;;
    kill) xdo windowkill "$wid" ;;
    esac || die "$what: cannot do it; himando's stderr: $(cat "$work/stderr")"
    wait_himando
    [[ $status -eq 3 ]] || die "$what: status $status, not 3; stderr: $(cat "$work/stderr")"
    [[ $(cat "$work/stderr") =~ ^himando:\ $pattern\ \(DISPLAY=:[0-9]+\)\;\ the\ run\ ends$ ]] ||
        die "$what: standard error says: $(cat "$work/stderr")"
    echo "$what: status 3, $(cat "$work/stderr")"
}
gone_case destroy "the window destroyed by another program" "the window was destroyed by another program"
gone_case kill "its connection killed by another program" "the display closed the connection"
echo "PASS"
