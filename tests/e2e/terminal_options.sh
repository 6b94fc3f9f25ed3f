#!/usr/bin/env bash
# The terminal host chosen by itself, under the C locale (it takes
# C.UTF-8), with --no-graphics, on a machine with 8 colours, with sound, and
# where it cannot run.
source "$(dirname "$0")/terminal_lib.bash"

tt_start

replay "snap menu RET snap check 3 2"

# no display here (the pane's environment has no DISPLAY): the terminal
run_line "$HIMANDO --mute; echo status=\$?"
shows_machine menu
keys 2
wait_for '^status=0$'

# LC_ALL=C: the Japanese texts are still shown
run_line "clear; LC_ALL=C $HIMANDO --tty --mute; echo status=\$?"
shows_machine menu
keys Enter
shows_machine check
keys 3 2
wait_for '^status=0$'

# --no-graphics: no braille anywhere
run_line "clear; $HIMANDO --tty --mute --no-graphics; echo status=\$?"
wait_menu
keys Enter
shows_machine check --no-graphics
screen | python3 -c 'import sys; sys.exit(any(0x2800 <= ord(c) <= 0x28FF for c in sys.stdin.read()))' ||
    fail "braille with --no-graphics"
keys 3 2
wait_for '^status=0$'

# 8 colours: the same picture
replay "RET RET 170 RET DOWN RET 65 RET snap green 3 2" --colors 8
run_line "clear; $HIMANDO --tty --mute --colors 8; echo status=\$?"
wait_menu
keys Enter Enter 1 7 0 Enter Down Enter 6 5 Enter
shows_machine green --colors=8
keys 3 2
wait_for '^status=0$'

# the speaker, recorded by SDL's disk driver: the jingles are in it
run_line "clear; SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$tt_dir/speaker.raw $HIMANDO --tty; echo status=\$?"
wait_menu
keys 2
wait_for '^status=0$'
python3 - "$tt_dir/speaker.raw" <<'EOF2' || fail "no sound recorded"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
# two jingles of 1.38 s at 48000 samples a second, a square wave
loud = sum(1 for s in samples if abs(s) > 1000)
sys.exit(0 if loud > 48000 else 1)
EOF2

# no terminal, or one that cannot place the cursor: one line, exit status 2,
# saying what standard input or output is instead
run_line "clear; $HIMANDO --tty </dev/null; echo status=\$?"
wait_for '^status=2$'
wait_for '^himando: --tty: standard input is /dev/null, not a terminal$'
# (each run's status under its own name: until the clear, the pane still
# shows the last one)
run_line "clear; $HIMANDO --tty | cat; echo status.pipe=\${PIPESTATUS[0]}"
wait_for '^status\.pipe=2$'
wait_for '^himando: --tty: standard output is a pipe, not a terminal$'
# without --tty (and no display here), as "./run | tee log" would
run_line "clear; $HIMANDO --mute 2>$tt_dir/err | tee $tt_dir/log; echo status.tee=\${PIPESTATUS[0]}"
wait_for '^status\.tee=2$'
[[ $(cat "$tt_dir/err") == "himando: no display, and standard output is a pipe, not a terminal; to run headless use --replay SCRIPT (see --help)" ]] ||
    fail "piped without a display: $(cat "$tt_dir/err")"
run_line "clear; TERM=dumb $HIMANDO --tty 2>$tt_dir/err; echo status.dumb=\$?"
wait_for '^status\.dumb=2$'
[[ $(cat "$tt_dir/err") == "himando: TERM=dumb is a terminal that cannot place the cursor: set TERM to the terminal's type, such as TERM=xterm-256color" ]] ||
    fail "TERM=dumb: $(cat "$tt_dir/err")"
echo ok
