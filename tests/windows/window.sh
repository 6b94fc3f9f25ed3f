#!/usr/bin/env bash
# The Windows build's window under wine, on an X server of the test's own:
# after a session's keys it shows the replay's frames pixel for pixel, F12
# saves the replay's frame into the user's Pictures folder, and item 2 of
# the menu ends it with status 0. The session, recorded with --record, plays
# back live in the window to its end, and headless to the same screens.
# Ctrl+C ends a run with status 130 and its recording whole. Wine's desktop process is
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
start_himando --window --scale 1 --record "$work/session.txt"
await_frame menu
xdo key 1 Return 1 7 0 Return Down Return 6 5 Return
await_frame check
xdo key F12
pictures=$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -name Pictures | head -1)
[[ -n $pictures ]] || die "the wine prefix has no Pictures folder"
for _ in $(seq 400); do
    shot=$(cd "$pictures" && ls himando-*.png 2>/dev/null | head -1)
    [[ -n $shot ]] && grep -q "screenshot saved as C:\\\\users\\\\.*\\\\Pictures\\\\$shot\$" "$work/stderr" && break
    sleep 0.05
done
[[ -n $shot ]] || die "F12 saved nothing into $pictures; stderr: $(cat "$work/stderr")"
differ=$(compare -metric AE "$pictures/$shot" "$work/replay/check.png" null: 2>&1)
[[ $differ == 0 ]] || die "the screenshot differs from the replay's check frame in $differ pixels"
xdo key 3
await_frame menu_again
xdo key 2
wait_himando
[[ $status -eq 0 ]] || die "himando.exe ended with status $status after item 2; stderr: $(cat "$work/stderr")"
[[ -f $work/session.txt && ! -e $work/session.txt.part ]] || die "--record left no session.txt: $(ls "$work")"
wine "$HIMANDO_EXE" --replay "$work/session.txt" --out "$work/recorded" || die "the recording did not replay"
grep -q '"state": "exited", "exit_status": 0' "$work/recorded/final.json" ||
    die "the recording's replay did not end as the session did: $(head -c 300 "$work/recorded/final.json")"
cmp -s "$work/recorded/final.png" "$work/replay/final.png" || die "the recording's replay ends on another screen"

# Live, eight times as fast: the program ends by the script's last key.
start_himando --replay "$work/session.txt" --window --speed 8 --scale 1
wait_himando
[[ $status -eq 0 ]] || die "the live playback ended with status $status; stderr: $(cat "$work/stderr")"

# Ctrl+C (wine hands a SIGINT to the program as the console's Ctrl+C): the
# run ends with status 130, as on Linux, its recording renamed whole.
start_himando --window --scale 1 --record "$work/cut.txt"
await_frame menu
xdo key 1
for _ in $(seq 400); do
    grep -q '1' "$work/cut.txt.part" 2>/dev/null && break
    sleep 0.05
done
grep -q '1' "$work/cut.txt.part" || die "the key typed was not recorded"
kill -INT "$himando_pid"
wait_himando
[[ $status -eq 130 ]] || die "Ctrl+C ended the window with status $status; stderr: $(cat "$work/stderr")"
[[ -f $work/cut.txt && ! -e $work/cut.txt.part ]] || die "Ctrl+C left the recording as: $(ls "$work")"
grep -q '^snap end$' "$work/cut.txt" || die "the recording cut by Ctrl+C has no end: $(cat "$work/cut.txt")"
# Wine's desktop process and server gone before the X server they use.
wineserver -w
echo "PASS"
