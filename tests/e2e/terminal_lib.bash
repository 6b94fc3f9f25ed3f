# Shared by the terminal_*.sh tests: a private tmux server with one 80x25
# pane running a plain shell, and ways to type into it and read it back.
# Source it; it needs HIMANDO (the binary).

set -euo pipefail

: "${HIMANDO:?HIMANDO must name the himando binary}"
command -v tmux >/dev/null || { echo "tmux is missing (tools/deps.sh --test installs it)" >&2; exit 1; }

tt_dir=$(mktemp -d)
tt_sock="himando-test-$$"
tt() { tmux -L "$tt_sock" "$@"; }
tt_cleanup() {
    tt kill-server 2>/dev/null || true
    rm -rf "$tt_dir" 2>/dev/null || true
}
trap tt_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    tt capture-pane -p -t t >&2 2>/dev/null || true
    exit 1
}

# A pane of 80x25 (or the size given) with a shell whose prompt is "$ ".
tt_start() {
    local w=${1:-80} h=${2:-25}
    cat >"$tt_dir/tmux.conf" <<EOF
set -g default-terminal tmux-256color
set -g status off
set -g escape-time 0
EOF
    cat >"$tt_dir/bashrc" <<EOF
PS1='$ '
unset PROMPT_COMMAND HISTFILE
EOF
    # a clean environment, but the sanitizers' settings of the test run
    local pass=() v
    for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [[ -n ${!v:-} ]] && pass+=("$v=${!v}")
    done
    tt -f "$tt_dir/tmux.conf" new-session -d -s t -x "$w" -y "$h" \
        "env -i PATH='$PATH' HOME='$tt_dir' LANG=C.UTF-8 TERM=tmux-256color ${pass[*]:-} bash --noprofile --rcfile '$tt_dir/bashrc' -i"
    wait_for '^\$ ?$' "the shell's prompt"
}

screen() { tt capture-pane -p -t t; }
screen_colours() { tt capture-pane -p -e -N -t t; }
# One row of the pane, counted from 1.
row() { screen | sed -n "${1}p"; }

# Polls until the screen matches the extended regex, or fails after 15 s.
wait_for() {
    local pattern=$1 what=${2:-$1} i
    for ((i = 0; i < 300; i++)); do
        if screen | grep -Eq -- "$pattern"; then return 0; fi
        sleep 0.05
    done
    fail "waited in vain for $what"
}

wait_gone() {
    local pattern=$1 what=${2:-$1} i
    for ((i = 0; i < 300; i++)); do
        if ! screen | grep -Eq -- "$pattern"; then return 0; fi
        sleep 0.05
    done
    fail "waited in vain for $what to go"
}

# Polls a tmux format (e.g. '#{alternate_on}') until it reads the value.
wait_format() {
    local format=$1 want=$2 i
    for ((i = 0; i < 300; i++)); do
        [[ $(tt display -p -t t "$format") == "$want" ]] && return 0
        sleep 0.05
    done
    fail "$format is $(tt display -p -t t "$format"), not $want"
}

# Polls until a file exists and is not empty.
wait_file() {
    local i
    for ((i = 0; i < 300; i++)); do
        [[ -s $1 ]] && return 0
        sleep 0.05
    done
    fail "no $1"
}

keys() { tt send-keys -t t "$@"; }
# A command line typed into the pane's shell.
run_line() { tt send-keys -t t -l "$1"; tt send-keys -t t Enter; }

# The pid of the himando running in the pane (a child of its shell, or
# further down).
himando_pid() {
    local pids p i
    for ((i = 0; i < 200; i++)); do
        pids=$(tt display -p -t t '#{pane_pid}')
        while [[ -n $pids ]]; do
            for p in $pids; do
                [[ $(ps -o comm= -p "$p" 2>/dev/null) == himando ]] && { echo "$p"; return 0; }
            done
            pids=$(for p in $pids; do pgrep -P "$p" || true; done)
        done
        sleep 0.05
    done
    fail "himando did not start"
}

# The main menu, once the title jingle is over.
wait_menu() {
    wait_for '肥満度チェック　ムニローくんメニュー' "the main menu"
    wait_for '1  肥満度チェック開始' "menu item 1"
}

# Text of one row of a replay snapshot (a --replay run's final screen) as
# the PC-98 columns have it: "col:text" for the text starting at col.
replay_column_of() {
    local json=$1 row=$2 needle=$3
    python3 - "$json" "$row" "$needle" <<'EOF'
import json, sys
snap = json.load(open(sys.argv[1]))
row = bytes.fromhex(snap["sjis"][int(sys.argv[2]) - 1])
needle = sys.argv[3].encode("cp932")
i = row.find(needle)
print(i + 1 if i >= 0 else 0)
EOF
}

# The display column (from 1) at which text begins in a row of the pane, as
# tmux lays it out (wide characters two columns, the rest one).
pane_column_of() {
    local line=$1 needle=$2
    python3 - "$line" "$needle" <<'EOF'
import sys, unicodedata
line, needle = sys.argv[1], sys.argv[2]
i = line.find(needle)
if i < 0:
    print(0)
else:
    print(1 + sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line[:i]))
EOF
}

tt_py() { python3 "$(dirname "${BASH_SOURCE[0]}")/terminal_screen.py" "$@"; }

# Runs a replay script (given as text) into $tt_dir/replay, with the
# terminal's cell view at each snapshot beside it (view_dump); extra
# arguments go to himando.
replay() {
    local script=$1
    shift
    printf '%s\n' "$script" >"$tt_dir/replay.txt"
    rm -rf "$tt_dir/replay"
    "$HIMANDO" --replay "$tt_dir/replay.txt" --out "$tt_dir/replay" "$@" >/dev/null
    view_dump "$tt_dir/replay.txt" "$@"
}

# What the terminal's cell view holds at each snapshot of SCRIPT (a file),
# as NAME.view.json in $tt_dir/replay; extra arguments as for himando.
view_dump() {
    local script=$1
    shift
    : "${HIMANDO_TERMINAL_VIEW_DUMP:?HIMANDO_TERMINAL_VIEW_DUMP must name the dump of the cell view (tests/terminal_view_dump.cpp)}"
    "$HIMANDO_TERMINAL_VIEW_DUMP" --replay "$script" --out "$tt_dir/replay" "$@" || fail "the cell view's dump failed"
}

# Replay key tokens as tmux key names, sent to the pane.
press() {
    local t k=()
    for t in "$@"; do
        case $t in
        RET) k+=(Enter) ;;
        BS) k+=(BSpace) ;;
        TAB) k+=(Tab) ;;
        ESC) k+=(Escape) ;;
        SPACE) k+=(Space) ;;
        UP) k+=(Up) ;;
        DOWN) k+=(Down) ;;
        LEFT) k+=(Left) ;;
        RIGHT) k+=(Right) ;;
        HELP) k+=(End) ;;
        KP[0-9]) k+=("$t") ;;
        F[0-9] | F10) k+=("$t") ;;
        *) local i; for ((i = 0; i < ${#t}; i++)); do k+=("${t:i:1}"); done ;;
        esac
    done
    keys "${k[@]}"
}

# Polls until the pane shows what replay snapshot NAME holds, cell by cell,
# and its cursor (see terminal_screen.py); extra arguments go to the
# comparison.
shows_machine() {
    local name=$1 i cursor
    shift
    for ((i = 0; i < 150; i++)); do
        cursor=$(tt display -p -t t '#{cursor_x},#{cursor_y},#{cursor_flag}')
        screen_colours >"$tt_dir/pane.txt"
        if tt_py compare "$tt_dir/replay/$name.json" "$tt_dir/pane.txt" --cursor="$cursor" "$@" >"$tt_dir/diff.txt"; then
            return 0
        fi
        sleep 0.1
    done
    cat "$tt_dir/diff.txt" >&2
    fail "the pane does not show the machine's screen '$name'"
}
