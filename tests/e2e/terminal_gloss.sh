#!/usr/bin/env bash
# The gloss in the rows below the screen: for each screen of a session, the
# rows after 25 show the gloss's lines (as many as there are rows), the
# screen above stays the machine's; --no-gloss leaves them blank. The lines
# expected come from the gloss module itself, at the replay's snapshots
# (himando_gloss_dump).
source "$(dirname "$0")/terminal_lib.bash"
source "$(dirname "$0")/steps.bash"
: "${HIMANDO_GLOSS_DUMP:?HIMANDO_GLOSS_DUMP must name the himando_gloss_dump binary}"

# Each step: a snapshot name and the keys that lead to it.
steps=(
    "check 1"
    "typing RET 17"
    "height 0 RET"
    "rejected DOWN RET 250 RET"
    "results BS 65 RET"
    "second UP RET 160 RET"
    "menu_again 3"
)
script="snap menu"$'\n'$(steps_script "${steps[@]}")$'\n'
replay "$script 2"
"$HIMANDO_GLOSS_DUMP" --replay "$tt_dir/replay.txt" --out "$tt_dir/replay" || fail "the gloss dump failed"

# Polls until rows 26 to the pane's last show the gloss NAME.txt holds,
# line for line (the rows after its last line blank).
shows_gloss() {
    local name=$1 rows=$2 want i
    want=$(head -n "$rows" "$tt_dir/replay/$name.txt"; for ((i = $(wc -l <"$tt_dir/replay/$name.txt"); i < rows; i++)); do echo; done)
    for ((i = 0; i < 150; i++)); do
        [[ $(screen | sed -n "26,$((25 + rows))p") == "$want" ]] && return 0
        sleep 0.1
    done
    diff <(echo "$want") <(screen | sed -n "26,$((25 + rows))p") >&2
    fail "the rows below the screen do not show the gloss '$name'"
}

tt_start 80 32
run_line "$HIMANDO --tty --mute; echo status=\$?"
shows_machine menu
shows_gloss menu 7
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    # shellcheck disable=SC2086
    press $tokens
    shows_machine "$name"
    shows_gloss "$name" 7
done
# Fewer rows: the first lines only.
tt set -t t window-size manual
tt resize-window -t t -x 80 -y 27
shows_machine menu_again
shows_gloss menu_again 2
press 2
wait_for '^status=0$'
grep -q Check "$tt_dir/replay/results.txt" || fail "the dump has no gloss of the results"

# --no-gloss: the rows below stay blank.
tt resize-window -t t -x 80 -y 32
run_line "clear; $HIMANDO --tty --mute --no-gloss; echo status=\$?"
shows_machine menu
[[ -z $(screen | sed -n '26,$p' | tr -d ' \n') ]] || fail "--no-gloss: the rows below the screen are not blank"
press 2
wait_for '^status=0$'

# The start-up failure and its halt prompt.
printf 'snap menu 1 snap failure\n' >"$tt_dir/failure.txt"
rm -rf "$tt_dir/replay"
"$HIMANDO" --replay "$tt_dir/failure.txt" --out "$tt_dir/replay" --driver-error -3 >/dev/null
"$HIMANDO_GLOSS_DUMP" --replay "$tt_dir/failure.txt" --out "$tt_dir/replay" --driver-error -3 ||
    fail "the gloss dump failed"
run_line "clear; $HIMANDO --tty --mute --driver-error -3; echo status=\$?"
shows_machine menu
press 1
shows_machine failure
shows_gloss failure 7
press RET
wait_for '^status=1$'
echo ok
