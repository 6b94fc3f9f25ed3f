#!/usr/bin/env bash
# Every way out gives the terminal back as it was: the same stty modes, the
# alternate screen left, the cursor shown, the keypad out of application
# mode, the title as it was (80x25 has no row for the gloss, whose first line
# is the title meanwhile). Also a crash (SIGSEGV and the like, from the state
# saved at the start), and across a stop (SIGTSTP) and fg.
source "$(dirname "$0")/terminal_lib.bash"

tt_start
# a crash's core file would be left in the test's folder
run_line "ulimit -c 0"
n=0

# A cleared pane, so that nothing of an earlier run is read as this one's.
clear_pane() {
    run_line clear
    local i
    for ((i = 0; i < 300; i++)); do
        [[ $(screen | grep -c .) == 1 && $(row 1) =~ ^\$\ ?$ ]] && return 0
        sleep 0.05
    done
    fail "the pane was not cleared"
}

# Runs himando in the pane between two stty -g; then $how ends it. Checks
# the exit status and the terminal's state afterwards. The subshell's trap
# lets the line go on after a ^C (himando itself gets SIGINT's default).
way_out() {
    local how=$1 want_status=$2 args=${3:-}
    n=$((n + 1))
    clear_pane
    local title
    title=$(tt display -p -t t '#{pane_title}')
    run_line "(trap true INT; stty -g >$tt_dir/before$n; $HIMANDO --tty --mute $args; echo status$n=\$?; stty -g >$tt_dir/after$n)"
    wait_format '#{alternate_on}' 1
    wait_menu
    wait_format '#{pane_title}' 'Main menu: "Obesity check: Muniro-kun'"'"'s menu". On item 1: start the check.'
    wait_format '#{keypad_flag}' 1
    case $how in
    normal) keys 2 ;;
    graphics-error)
        keys 1
        wait_for 'Press any key to halt:' "the graphics error"
        wait_for 'Graphics error: Graphics hardware not detected' "the graphics error"
        keys x
        ;;
    ^C) keys C-c ;;
    *) kill -s "$how" "$(himando_pid)" ;;
    esac
    wait_for "^status$n=[0-9]+\$" "the end after $how"
    local status
    status=$(screen | sed -n "s/^status$n=\([0-9]*\)\$/\1/p")
    [[ $status == "$want_status" ]] || fail "$how: exit status $status, not $want_status"
    wait_file "$tt_dir/after$n"
    cmp -s "$tt_dir/before$n" "$tt_dir/after$n" || fail "$how: stty modes changed: $(cat "$tt_dir/before$n") -> $(cat "$tt_dir/after$n")"
    [[ $(tt display -p -t t '#{alternate_on} #{cursor_flag} #{keypad_flag}') == "0 1 0" ]] ||
        fail "$how: alternate screen, cursor, keypad: $(tt display -p -t t '#{alternate_on} #{cursor_flag} #{keypad_flag}'), not 0 1 0"
    wait_format '#{pane_title}' "$title"
}

way_out normal 0
# the farewell box stays, as on MS-DOS, with the prompt right below it
screen >"$tt_dir/after.txt"
python3 - "$tt_dir/after.txt" <<'EOF' || fail "the farewell box is not left on the terminal"
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
box = [
    "                       --------------------------------",
    "                       | がんばってくださいね・・・   |",
    "                       |                              |",
    "                       |      by Ｐoribel studio      |",
    "                       --------------------------------",
    "status1=0",
]
for i in range(len(lines) - len(box) + 1):
    if lines[i:i + len(box)] == box:
        sys.exit(0)
sys.exit(1)
EOF
# said once, on leaving: a taller terminal shows the gloss
[[ $(grep -c 'a terminal of 26 rows or more shows the English gloss' "$tt_dir/after.txt") == 1 ]] ||
    fail "no word that a taller terminal shows the gloss"

way_out graphics-error 1 "--graphics-error -2"
# the error lines stay on the terminal too
wait_for '^Press any key to halt:' "the error lines left behind"

way_out ^C 130
way_out INT 130
way_out TERM 143
way_out HUP 129
way_out QUIT 131
# and every other signal whose default ends the process
way_out USR1 138
way_out USR2 140
way_out ALRM 142
way_out PIPE 141
way_out XCPU 152
# a crash: the terminal given back from what was saved at the start, then
# the same signal ends it (as a shell reports it: 128 + the signal)
way_out ABRT 134
way_out SEGV 139
way_out BUS 135
way_out FPE 136
way_out ILL 132

# Stopped and continued: the terminal is the shell's while stopped, and the
# screen comes back whole.
clear_pane
run_line "stty -g >$tt_dir/before_stop; $HIMANDO --tty --mute"
wait_format '#{alternate_on}' 1
wait_menu
pid=$(himando_pid)
keys Down
# Down taken before the stop: a key still waiting in the terminal would be
# read by the shell once the job stopped.
wait_format '#{cursor_x},#{cursor_y}' "29,5"
kill -s TSTP "$pid"
wait_for 'Stopped' "the shell's word that the job stopped"
wait_format '#{alternate_on} #{cursor_flag} #{keypad_flag}' "0 1 0"
run_line "stty -g >$tt_dir/while_stopped"
wait_file "$tt_dir/while_stopped"
cmp -s "$tt_dir/before_stop" "$tt_dir/while_stopped" || fail "stty modes changed while stopped"
run_line "fg"
wait_menu
wait_format '#{alternate_on} #{keypad_flag}' "1 1"
wait_format '#{cursor_x},#{cursor_y}' "29,5"  # still on item 2
keys KP2
wait_for 'がんばってくださいね' "the farewell box"
wait_format '#{alternate_on} #{cursor_flag} #{keypad_flag}' "0 1 0"
run_line "echo status_stop=\$?; stty -g >$tt_dir/after_stop"
wait_for '^status_stop=0$'
wait_file "$tt_dir/after_stop"
cmp -s "$tt_dir/before_stop" "$tt_dir/after_stop" || fail "stty modes changed after the stop"
echo ok
