#!/usr/bin/env bash
# A session typed in the window with --record, then closed: the replay of
# the recording holds, at every point where the session waited for a key,
# the frame the window showed (a key typed during the title's jingle and a
# height typed during the error beep among them). Then the recording played
# live in the window, four times as fast: it ends on the same frame, and the
# keyboard is the user's after it.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
rec() { python3 "$e2e/recording.py" "$@"; }

# Each step: a snapshot name, the keys for the replay, and for xdotool.
steps=(
    "check|1|1"
    "height|RET 250 RET 170 RET|Return 2 5 0 Return 1 7 0 Return"
    "weight|DOWN RET 65 RET|Down Return 6 5 Return"
    "typing|UP RET 16|Up Return 1 6"
)
script="" marks=() total=0
for s in "${steps[@]}"; do
    IFS='|' read -r name tokens typed <<<"$s"
    script+="$tokens snap $name"$'\n'
    total=$((total + $(wc -w <<<"$typed")))
    marks+=("$name=$total")
done
# what the user types after the playback: 160 cm, then back to the menu
replay "$script 0 RET 3 snap menu_after"

start_xvfb
start_himando --window --scale 1 --mute --record "$work/s.txt"
for s in "${steps[@]}"; do
    IFS='|' read -r name tokens typed <<<"$s"
    # shellcheck disable=SC2086
    xdotool key $typed
    await_frame "$name"
done
[[ -f $work/s.txt.part && ! -e $work/s.txt ]] || die "the recording is not written as s.txt.part while it goes"
python3 "$e2e/window_close.py" "$wid" || die "cannot ask the window to close"
wait_himando
[[ $status -eq 0 ]] || die "closing the window gave status $status; stderr: $(cat "$work/stderr")"
[[ -f $work/s.txt && ! -e $work/s.txt.part ]] || die "closing the window did not leave s.txt"
# Replayed, the recording gives each step's frame, and ends on the last.
rec replays "$work/s.txt" "$work/replay" "${marks[@]}" || die "the recording does not replay as typed"

# Played live, four times as fast; then the user's keys.
start_himando --window --scale 1 --mute --replay "$work/s.txt" --speed 4
await_frame typing 1 30
xdotool key 0 Return 3
await_frame menu_after
xdotool key 2
wait_himando
[[ $status -eq 0 ]] || die "the playback's session ended with status $status; stderr: $(cat "$work/stderr")"
echo "PASS"
