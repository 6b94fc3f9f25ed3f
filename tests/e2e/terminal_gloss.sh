#!/usr/bin/env bash
# The gloss in the rows below the screen: for each screen of the gloss's
# session (tests/gloss/session.txt), the rows after 25 show the lines
# tests/gloss/rooms.txt gives for a terminal of that size (100x40, 80x28),
# and the screen above stays the machine's; --no-gloss leaves them blank,
# and so does a Japanese locale unless --gloss asks.
source "$(dirname "$0")/terminal_lib.bash"
source "$HIMANDO_SOURCE/tests/gloss/rooms.bash"

mapfile -t steps < <(session_steps)
script=$(sed '/@/d' "$gloss_dir/session.txt")
replay "$script"

# Polls until rows 26 on show the lines room ROOM gives for the screen NAME,
# as many as the room holds (the rows after them blank).
shows_gloss() {
    local room=$1 name=$2 size want i
    size=$(room_size "$room")
    want=$(room_lines "$room" "$name"; for ((i = $(room_lines "$room" "$name" | wc -l); i < size; i++)); do echo; done)
    for ((i = 0; i < 150; i++)); do
        [[ $(screen | sed -n "26,$((25 + size))p") == "$want" ]] && return 0
        sleep 0.1
    done
    diff <(echo "$want") <(screen | sed -n "26,$((25 + size))p") >&2
    fail "the rows below the screen do not show the gloss of '$name' for $room"
}

# Each screen of the session in a terminal of the room's size.
walk() {
    local room=$1 s name tokens
    tt resize-window -t t -x "${room%x*}" -y "${room#*x}"
    run_line "clear; $HIMANDO --tty --mute; echo status=\$?"
    shows_machine menu
    shows_gloss "$room" menu
    for s in "${steps[@]}"; do
        read -r name tokens <<<"$s"
        # shellcheck disable=SC2086
        press $tokens
        [[ $name == end ]] && break
        shows_machine "$name"
        shows_gloss "$room" "$name"
    done
    wait_for '^status=0$'
}

tt_start 100 40
tt set -t t window-size manual
walk 100x40
walk 80x28

# --no-gloss, and a Japanese locale: the rows below stay blank; --gloss
# shows them whatever the locale.
for run in "shown=false $HIMANDO --tty --mute --no-gloss" "shown=false LANG=ja_JP.UTF-8 $HIMANDO --tty --mute" \
    "shown=true LC_MESSAGES=ja_JP.UTF-8 $HIMANDO --tty --mute --gloss"; do
    read -r shown command <<<"$run"
    run_line "clear; $command; echo status=\$?"
    shows_machine menu
    if [[ $shown == shown=true ]]; then
        shows_gloss 80x28 menu
    else
        [[ -z $(screen | sed -n '26,$p' | tr -d ' \n') ]] || fail "$command: the rows below the screen are not blank"
    fi
    press 2
    wait_for '^status=0$'
done

# The start-up failure and its halt prompt.
rm -rf "$tt_dir/replay"
"$HIMANDO" --replay "$gloss_dir/failure.txt" --out "$tt_dir/replay" --driver-error -3 >/dev/null
view_dump "$gloss_dir/failure.txt" --driver-error -3
tt resize-window -t t -x 100 -y 40
run_line "clear; $HIMANDO --tty --mute --driver-error -3; echo status=\$?"
shows_machine menu
press 1
shows_machine failure
shows_gloss 100x40 failure
press RET
wait_for '^status=1$'
echo ok
