#!/usr/bin/env bash
# The window with --gloss: below the PC-98 screen a strip reads the gloss of
# each screen of a session (the lines the gloss module gives at the
# replay's snapshots), at the window's scale, and the screen above stays the
# replay's frame. A screenshot is still the PC-98's 640 x 400 alone.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
source "$HIMANDO_SOURCE/tests/e2e/steps.bash"
: "${HIMANDO_GLOSS_DUMP:?HIMANDO_GLOSS_DUMP must name the himando_gloss_dump binary}"
hex=$(sed -n 's/^HIMANDO_UNIFONT_HEX:FILEPATH=//p' "$HIMANDO_BUILD/CMakeCache.txt")
[[ -f $hex ]] || die "no Unifont .hex file in $HIMANDO_BUILD/CMakeCache.txt"

steps=(
    "check 1"
    "typing RET 17"
    "height 0 RET"
    "results DOWN RET 65 RET"
)
script="snap menu"$'\n'$(steps_script "${steps[@]}")$'\n'
replay "$script 3 snap menu_again"
"$HIMANDO_GLOSS_DUMP" --replay "$work/script.txt" --out "$work/replay" || die "the gloss dump failed"

await_gloss() {
    local name=$1 scale=${2:-1}
    python3 "$e2e/window_gloss.py" await "$wid" "$work/replay/$name.png" "$work/replay/$name.json" \
        "$work/replay/$name.txt" "$scale" 15 "$work/$name.shot.png" "$hex" "$himando_pid" ||
        die "the window did not show '$name' with its gloss"
}

start_xvfb
start_himando --window --gloss --scale 1 --mute
await_gloss menu
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    read -ra typed <<<"$tokens"
    for t in "${typed[@]}"; do
        case $t in
        RET) xdotool key Return ;;
        DOWN) xdotool key Down ;;
        *) for ((i = 0; i < ${#t}; i++)); do xdotool key "${t:i:1}"; done ;;
        esac
    done
    await_gloss "$name"
done

# F12: the PC-98's screen alone, without the strip.
xdotool key F12
await_screenshot 100
[[ -n $shot ]] || die "F12 saved no screenshot; stderr: $(cat "$work/stderr")"
[[ $(identify -format '%wx%h' "$work/$shot") == 640x400 ]] || die "the screenshot is not 640x400"
differ=$(compare -metric AE "$work/$shot" "$work/replay/results.png" null: 2>&1)
[[ $differ == 0 ]] || die "the screenshot differs from the replay's frame in $differ pixels"

# Larger: both at scale 2, centred together.
xdotool windowmove --sync "$wid" 0 0  # all of it on the screen, for the screenshots
xdotool windowsize --sync "$wid" 1400 1100
await_gloss results 2
xdotool key 3
await_gloss menu_again 2
xdotool key 2
wait_himando
[[ $status -eq 0 ]] || die "status $status; stderr: $(cat "$work/stderr")"
echo PASS
