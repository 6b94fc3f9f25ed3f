#!/usr/bin/env bash
# An audio device that opens but fails every write (SDL's disk driver writing
# into /dev/full: SDL reports it stopped, as it does an unplugged one): the
# run goes on silent and says so once, not at every tone of the jingles and
# the beep, although the default device is tried again and again.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

# start_himando points SDL's disk driver at audio.raw.
ln -s /dev/full "$work/audio.raw"
replay 'snap menu'
start_xvfb
start_himando --window --scale 1
await_frame menu
# Item 1, height 100 (rejected: the error beep), height 150, leave, item 2
# (the farewell jingle).
xdotool key 1 Return 1 0 0 Return 1 5 0 Return 3 2
wait_himando
[[ $status -eq 0 ]] || die "himando ended with status $status; stderr: $(cat "$work/stderr")"
gone='himando: audio device gone (unplugged); running silent until one comes back'
[[ $(said) == "$gone" ]] ||
    die "standard error is not the one line '$gone' but $(wc -l <"$work/stderr") lines: $(sort "$work/stderr" | uniq -c | head -5)"
echo "PASS"
