#!/usr/bin/env bash
# A whole session in the window, typed on its keyboard, against the replay of
# the same keys: the title box while the rising jingle plays, the menu, the
# check screen with both markers, the farewell box while the falling jingle
# plays; then the window closes by itself with status 0. PrintScreen on the
# check screen saves exactly the replay's frame. The title and the farewell
# stand only while their jingles play (1.4 s): they are looked for among the
# pictures the window sent, which a busy machine cannot miss; the rest on
# screenshots of the window.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

replay 'snap title @700
snap menu
1 RET 170 RET DOWN RET 65 RET
snap check
3
snap menu_again
2
snap farewell @2000'

start_xvfb
record_frames
start_himando --window --scale 1
await_sent title
await_sent menu
await_frame menu
echo "the window showed the title box, then the menu"

xdo key 1 Return 1 7 0 Return Down Return 6 5 Return
await_frame check
# PrintScreen saves the screen as shown, without the cursor, in the
# current directory, and says so.
xdo key Print
await_screenshot 400
[[ -n $shot ]] || die "PrintScreen saved no himando-*.png; stderr: $(cat "$work/stderr")"
[[ $shot =~ ^himando-[0-9]{8}-[0-9]{6}\.png$ ]] || die "the screenshot is named $shot"
differ=$(compare -metric AE "$work/$shot" "$work/replay/check.png" null: 2>&1)
[[ $differ == 0 ]] || die "the screenshot differs from the replay's check frame in $differ pixels"
xdo key 3
await_frame menu_again
xdo key 2
await_sent farewell
wait_himando
[[ $status -eq 0 ]] || die "himando ended with status $status after the farewell; stderr: $(cat "$work/stderr")"
echo "PASS"
