#!/usr/bin/env bash
# The terminal host in hostile surroundings: stopped and continued under a
# wrapper shell, terminals it cannot drive, every terminating signal.
source "$(dirname "$0")/terminal_lib.bash"

tt_start

state_of() { ps -o stat= -p "$1" 2>/dev/null | tr -d ' '; }
wait_state() {
    local pid=$1 want=$2 what=$3 i
    for ((i = 0; i < 200; i++)); do
        [[ $(state_of "$pid") =~ $want ]] && return 0
        sleep 0.05
    done
    fail "$what: himando's state is $(state_of "$pid")"
}

# ^Z and fg under a wrapper: the shell takes the terminal back before
# himando has given it back, and himando must stop once, not twice.
run_line "clear; sh -c '$HIMANDO --tty --mute; echo wrapped=\$?'"
wait_menu
pid=$(himando_pid)
for cycle in 1 2 3 4 5; do
    keys C-z
    wait_state "$pid" '^T' "cycle $cycle: ^Z"
    wait_format '#{alternate_on}' 0
    run_line fg
    wait_format '#{alternate_on}' 1
    wait_state "$pid" '^[SR]' "cycle $cycle: after fg"
    wait_menu
done
keys 2
wait_for '^wrapped=0$' "the end of the wrapped run"

# Terminals it cannot drive: one line and status 2, before anything else
# (the audio device's complaint included) and without a leak.
terminal_case() {
    local term=$1 pattern=$2
    local set="TERM=$term"
    [[ $term == unset ]] && set="-u TERM"
    run_line "clear; env $set SDL_AUDIODRIVER=none $HIMANDO --tty 2>$tt_dir/err.$term; echo status.$term=\$?"
    wait_for "^status\\.$term=[0-9]+\$" "the end with TERM=$term"
    local status
    status=$(screen | sed -n "s/^status\\.$term=\\([0-9]*\\)\$/\\1/p")
    [[ $status == 2 ]] || fail "TERM=$term: status $status, not 2: $(cat "$tt_dir/err.$term")"
    [[ $(wc -l <"$tt_dir/err.$term") == 1 ]] || fail "TERM=$term: not one line: $(cat "$tt_dir/err.$term")"
    grep -Eq "$pattern" "$tt_dir/err.$term" || fail "TERM=$term: '$pattern' not in $(cat "$tt_dir/err.$term")"
}
# Each names the fix.
fix="set TERM to the terminal's type, such as TERM=xterm-256color"
terminal_case dumb "^himando: TERM=dumb is a terminal that cannot place the cursor: $fix\$"
terminal_case nosuchterm "^himando: the terminal type TERM=nosuchterm is unknown here: $fix\$"
terminal_case unset "^himando: TERM is not set: $fix\$"
echo ok
