#!/usr/bin/env bash
# A session typed in the terminal with --record, replayed: at every point
# where the session waited for a key, the replay of the recording holds the
# machine that the pane showed. Keys typed while the program is busy (the
# title's jingle, the error beep of a rejected height) are among them, and
# the session ends with Ctrl+C. Then the other ends: SIGTERM completes the
# file too, an unwritable one stops himando before it starts, and SIGKILL
# leaves FILE.part with every key.
source "$(dirname "$0")/terminal_lib.bash"
rec() { python3 "$(dirname "$0")/recording.py" "$@"; }

# How many keys the replay tokens type.
count_keys() {
    local t n=0
    for t in "$@"; do
        if [[ $t =~ ^[A-Z] ]]; then n=$((n + 1)); else n=$((n + ${#t})); fi
    done
    echo "$n"
}

# Each step: a snapshot name and the keys that lead to it.
steps=(
    "check 1"                             # typed while the title's jingle plays
    "height RET 250 RET 170 RET"          # 250 refused; 170 typed during the error beep
    "weight DOWN RET 65 RET"              # both methods green
    "typing UP RET 16"                    # halfway through a new height
)
script="" marks=() total=0
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    script+="$tokens snap $name"$'\n'
    # shellcheck disable=SC2086
    total=$((total + $(count_keys $tokens)))
    marks+=("$name=$total")
done
replay "$script"

tt_start
# The subshell's trap lets the line go on after a ^C.
run_line "(trap true INT; $HIMANDO --tty --mute --record $tt_dir/s.txt; echo status=\$?)"
wait_for 'Ｐoribel studio' "the title box"
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    # shellcheck disable=SC2086
    press $tokens
    shows_machine "$name"
done
[[ -f $tt_dir/s.txt.part && ! -e $tt_dir/s.txt ]] || fail "the recording is not written as s.txt.part while it goes"
keys C-c
wait_for '^status=130$' "the end by Ctrl+C"
[[ -f $tt_dir/s.txt && ! -e $tt_dir/s.txt.part ]] || fail "Ctrl+C did not leave s.txt (and no s.txt.part)"
# Replayed, the recording gives each step's machine, and ends on the last.
rec replays "$tt_dir/s.txt" "$tt_dir/replay" "${marks[@]}" || fail "the recording does not replay as typed"

# SIGTERM ends the session with the recording complete.
run_line "clear; $HIMANDO --tty --mute --record $tt_dir/t.txt; echo status=\$?"
wait_menu
press 1
wait_for '身長'
kill -TERM "$(himando_pid)"
wait_for '^status=143$' "the end by SIGTERM"
[[ $(rec check "$tt_dir/t.txt") == 1 && ! -e $tt_dir/t.txt.part ]] || fail "SIGTERM did not leave t.txt with its key"

# A FILE that cannot be written: one line, status 2, before anything starts.
run_line "clear; $HIMANDO --tty --record $tt_dir/none/x.txt; echo status=\$?"
wait_for '^status=2$' "the end of a run that cannot record"
# (tmux joins the line where the pane wraps it)
tt capture-pane -p -J -t t | grep -qF "himando: cannot record into '$tt_dir/none/x.txt.part': No such file or directory" ||
    fail "no word of why it cannot record"
: >"$tt_dir/t.txt.part"
# (its status line named apart: the run before also ended with status 2,
# and its line can still be on the screen before clear has run)
run_line "clear; $HIMANDO --tty --record $tt_dir/t.txt; echo part status=\$?"
wait_for '^part status=2$' "the end of a run whose FILE.part is there"
tt capture-pane -p -J -t t | grep -qF "cannot record into '$tt_dir/t.txt.part': File exists" || fail "no word of the FILE.part there"
[[ ! -s $tt_dir/t.txt.part ]] || fail "the FILE.part that was there was written into"

# SIGKILL (or a crash): FILE.part holds every key typed.
run_line "clear; $HIMANDO --tty --mute --record $tt_dir/k.txt"
wait_menu
press 1 RET 17
wait_for '17' "the typed height"
kill -KILL "$(himando_pid)"
wait_file "$tt_dir/k.txt.part"
[[ $(grep -o '+[0-9]* [^ ]*' "$tt_dir/k.txt.part" | awk '{print $2}' | tr '\n' ' ') == "1 RET 1 7 " ]] ||
    fail "k.txt.part does not hold the keys: $(cat "$tt_dir/k.txt.part")"
echo "ok"
