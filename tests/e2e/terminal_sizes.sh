#!/usr/bin/env bash
# A terminal smaller than 80x24 shows one line in place of the screen; the
# program goes on meanwhile, and the screen comes back whole when the
# terminal is large enough again.
source "$(dirname "$0")/terminal_lib.bash"

replay "snap menu DOWN snap down 1 snap check 3 2"

tt_start 70 20
tt set -t t window-size manual
run_line "$HIMANDO --tty --mute; echo status=\$?"
wait_for '^himando needs a terminal of 80x24 or more; this one is 70x20\.$' "the size message"
[[ $(screen | grep -c .) == 1 ]] || fail "more than the one line"

tt resize-window -t t -x 80 -y 25
shows_machine menu

# smaller again: a key still moves the menu's cursor
tt resize-window -t t -x 79 -y 25
wait_for '^himando needs a terminal of 80x24 or more; this one is 79x25\.$' "the size message"
wait_format '#{cursor_flag}' 0
keys Down
tt resize-window -t t -x 80 -y 23
wait_for 'this one is 80x23\.$' "the size message for the new size"
tt resize-window -t t -x 100 -y 30
shows_machine down

# the check screen, graphics and all, survives the same
keys 1
shows_machine check
tt resize-window -t t -x 60 -y 10
wait_for 'this one is 60x10' "the size message"
tt resize-window -t t -x 80 -y 25
shows_machine check

keys 3 2
wait_for 'status=0'
echo ok
