#!/usr/bin/env bash
# The window's gloss strip. With --gloss at scale 1 a strip below the PC-98
# screen reads the gloss of each screen of the gloss's session
# (tests/gloss/session.txt: the lines the gloss module gives at the
# replay's snapshots), the screen above stays the replay's frame, and a
# screenshot is still the PC-98's 640 x 400 alone. By default, outside a
# Japanese locale, the window shows the strip and keeps the scale it has
# without it: on a 1280x1024 desktop the screen at scale 2 and the strip
# below it at 1 with the lines tests/gloss/rooms.txt gives for it; on a
# wide desktop the strip beside the screen. A Japanese locale shows none,
# unless --gloss asks.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
source "$HIMANDO_SOURCE/tests/gloss/rooms.bash"
: "${HIMANDO_GLOSS_DUMP:?HIMANDO_GLOSS_DUMP must name the himando_gloss_dump binary}"
hex=$(sed -n 's/^HIMANDO_UNIFONT_HEX:FILEPATH=//p' "$HIMANDO_BUILD/CMakeCache.txt")
[[ -f $hex ]] || die "no Unifont .hex file in $HIMANDO_BUILD/CMakeCache.txt"

mapfile -t steps < <(session_steps)
replay "$(sed '/@/d' "$gloss_dir/session.txt")"
"$HIMANDO_GLOSS_DUMP" --replay "$work/script.txt" --out "$work/gloss" || die "the gloss dump failed"
# What the window shows on a 1280x1024 desktop, screen by screen.
room=window-1280x1024
mkdir -p "$work/$room"
for s in "${steps[@]}" "menu"; do room_lines "$room" "${s%% *}" >"$work/$room/${s%% *}.txt"; done

# await_gloss NAME LAYOUT [LINES_DIR]: the window shows the replay's frame
# NAME and the strip laid out as LAYOUT (window_gloss.py) reading
# LINES_DIR/NAME.txt (by default the gloss dump's).
await_gloss() {
    local name=$1 layout=$2 lines=${3:-$work/gloss}
    python3 "$e2e/window_gloss.py" await "$wid" "$work/replay/$name.png" "$work/replay/$name.json" \
        "$lines/$name.txt" "$layout" 15 "$work/$name.shot.png" "$hex" "$himando_pid" ||
        die "the window did not show '$name' with its gloss ($layout)"
}

# Types a step's keys.
type_keys() {
    local t i
    for t in "$@"; do
        case $t in
        RET) xdo key Return ;;
        DOWN) xdo key Down ;;
        UP) xdo key Up ;;
        BS) xdo key BackSpace ;;
        *) for ((i = 0; i < ${#t}; i++)); do xdo key "${t:i:1}"; done ;;
        esac
    done
}

# quit: from the main menu, item 2, and the run ends well.
quit() {
    xdo key 2
    wait_himando
    [[ $status -eq 0 ]] || die "status $status; stderr: $(cat "$work/stderr")"
}

# An X server of its own with a screen of WIDTHxHEIGHT, the one before gone.
new_desktop() {
    stop_xvfb
    xvfb_size=$1 start_xvfb
}

unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8

# walk LAYOUT [LINES_DIR] FROM TO: types the steps from FROM to TO (their
# names), and after each looks for its screen and its gloss.
walk() {
    local layout=$1 lines=$2 from=$3 to=$4 s name tokens on=false
    for s in "${steps[@]}"; do
        read -r name tokens <<<"$s"
        [[ $name == "$from" ]] && on=true
        $on || continue
        # shellcheck disable=SC2086
        type_keys $tokens
        [[ $name == end ]] && return
        await_gloss "$name" "$layout" "$lines"
        [[ $name == "$to" ]] && return
    done
}

# --gloss at scale 1: all of the gloss below the screen, screen by screen.
new_desktop 1600x1200
start_himando --window --gloss --scale 1 --mute
await_gloss menu 1,1,16,below
walk 1,1,16,below "$work/gloss" check results

# F12: the PC-98's screen alone, without the strip.
xdo key F12
await_screenshot 100
[[ -n $shot ]] || die "F12 saved no screenshot; stderr: $(cat "$work/stderr")"
[[ $(identify -format '%wx%h' "$work/$shot") == 640x400 ]] || die "the screenshot is not 640x400"
differ=$(compare -metric AE "$work/$shot" "$work/replay/results.png" null: 2>&1)
[[ $differ == 0 ]] || die "the screenshot differs from the replay's frame in $differ pixels"

# Larger: the screen at scale 2, the strip at 1 below it (at 2 it would not
# fit), centred together; the rest of the session there.
xdo windowmove --sync "$wid" 0 0  # all of it on the screen, for the screenshots
xdo windowsize --sync "$wid" 1400 1100
await_gloss results 2,1,16,below
walk 2,1,16,below "$work/gloss" second end
wait_himando
[[ $status -eq 0 ]] || die "status $status; stderr: $(cat "$work/stderr")"

# By default, on a 1280x1024 desktop: the screen at the scale it has
# without the strip, 2, and the first lines of the gloss below it at 1.
new_desktop 1280x1024
GLOSS_AS_DEFAULT=1 start_himando --window --mute
await_gloss menu 2,1,10,below "$work/window-1280x1024"
walk 2,1,10,below "$work/window-1280x1024" check results
type_keys 3
await_gloss menu 2,1,10,below "$work/window-1280x1024"
quit

# A Japanese locale: the screen alone, unless --gloss asks.
LANG=ja_JP.UTF-8 GLOSS_AS_DEFAULT=1 start_himando --window --mute
await_frame menu 2
quit
LANG=ja_JP.UTF-8 start_himando --window --mute --gloss
await_gloss menu 2,1,10,below "$work/window-1280x1024"
quit

# A wide desktop: the strip beside the screen, both at scale 2.
new_desktop 2560x1080
GLOSS_AS_DEFAULT=1 start_himando --window --mute
await_gloss menu 2,2,16,beside
quit
echo PASS
