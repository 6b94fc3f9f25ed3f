#!/usr/bin/env bash
# Running silent, the terminal shows each sound as the terminal's bell: the
# title's jingle and the error beep of a rejected height ring it once each
# (not once a tone); with a device that sounds (SDL's disk driver) it never
# rings. tmux's alert-bell hook counts the bells.
source "$(dirname "$0")/terminal_lib.bash"

tt_start
tt set-hook -g alert-bell "run-shell 'echo bell >>$tt_dir/bells'"
bells() { [[ -f $tt_dir/bells ]] && wc -l <"$tt_dir/bells" || echo 0; }
wait_bells() {
    local i
    for ((i = 0; i < 100; i++)); do
        (($(bells) >= $1)) && return 0
        sleep 0.05
    done
    fail "$2: $(bells) bells, not $1"
}

run_line "clear; $HIMANDO --tty --mute; echo status=\$?"
wait_menu
wait_bells 1 "the muted title jingle"
sleep 0.3 # a beep within 0.1 s of the jingle's end would be part of it
keys 1 Enter 9 9 Enter
wait_bells 2 "the muted error beep"
sleep 0.5
(($(bells) == 2)) || fail "a beep rang the bell $(($(bells) - 1)) times"
keys 1 7 0 Enter 3 2
wait_for '^status=0$'
echo "muted: the jingle and the error beep rang the bell once each"

rm -f "$tt_dir/bells"
run_line "clear; SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null $HIMANDO --tty; echo status=\$?"
wait_menu
keys 1 Enter 9 9 Enter 1 7 0 Enter 3 2
wait_for '^status=0$'
(($(bells) == 0)) || fail "with a sounding device the bell rang $(bells) times"
echo "PASS"
