#!/usr/bin/env bash
# A whole session in the window, typed on its keyboard, against the replay of
# the same keys: the title box while the rising jingle plays, the menu, the
# check screen with both markers, the farewell box while the falling jingle
# plays; then the window closes by itself with status 0. PrintScreen on the
# check screen saves exactly the replay's frame.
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
start_himando --window --scale 1

# The title stands only while the rising jingle plays (1.38 s): a slow
# machine may not catch it on a screenshot; the menu must show.
seen=$(python3 "$e2e/window_frames.py" watch "$wid" 15 "$work/watch.png" \
    "title=$work/replay/title.png,$work/replay/title.json" \
    "menu=$work/replay/menu.png,$work/replay/menu.json")
[[ $seen == *menu* ]] || die "the menu never showed (seen: '$seen')"
if [[ $seen == "title menu" ]]; then
    echo "the window showed the title box, then the menu"
else
    echo "note: the title box was not caught on screen (seen: '$seen')"
fi

xdotool key 1 Return 1 7 0 Return Down Return 6 5 Return
await_frame check
# PrintScreen saves the screen as shown, without the cursor, in the
# current directory, and says so.
xdotool key Print
await_screenshot 400
[[ -n $shot ]] || die "PrintScreen saved no himando-*.png; stderr: $(cat "$work/stderr")"
[[ $shot =~ ^himando-[0-9]{8}-[0-9]{6}\.png$ ]] || die "the screenshot is named $shot"
differ=$(compare -metric AE "$work/$shot" "$work/replay/check.png" null: 2>&1)
[[ $differ == 0 ]] || die "the screenshot differs from the replay's check frame in $differ pixels"
xdotool key 3
await_frame menu_again
xdotool key 2
await_frame farewell 1 10
wait_himando
[[ $status -eq 0 ]] || die "himando ended with status $status after the farewell; stderr: $(cat "$work/stderr")"
echo "PASS"
