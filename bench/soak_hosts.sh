#!/usr/bin/env bash
# The window and the terminal held at the main menu: peak resident memory
# (VmHWM) and resident memory now (VmRSS) of each, a second after the menu
# appears and again after SECONDS (default 5; 60 for the full soak):
#   bench/soak_hosts.sh [SECONDS]    (HIMANDO: the binary, default build/himando)
# The window runs on an Xvfb of its own, the terminal in a tmux pane.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
hold=${1:-5}
himando=${HIMANDO:-$top/build/himando}
work=$(mktemp -d)
xvfb_pid=
sock="himando-soak-$$"
# shellcheck source=tools/xvfb.bash
source "$top/tools/xvfb.bash"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    [[ -n ${window:-} ]] && kill "$window" 2>/dev/null
    stop_xvfb
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

memory() { awk '/^VmHWM|^VmRSS/ {printf "%s %s kB  ", $1, $2}' "/proc/$1/status"; }

report() {
    local what=$1 pid=$2
    sleep 1
    local start
    start=$(memory "$pid")
    sleep "$hold"
    echo "$what: at the start: $start"
    echo "$what: after ${hold} s:  $(memory "$pid")"
}

xvfb_size=1280x1024 start_xvfb
SDL_AUDIODRIVER=dummy "$himando" --window --scale 1 2>/dev/null &
window=$!
sleep 2  # past the title jingle
report "window  " "$window"

tmux -L "$sock" new-session -d -s t -x 80 -y 25 "env TERM=tmux-256color LANG=C.UTF-8 SDL_AUDIODRIVER=dummy $himando --tty"
pane=$(tmux -L "$sock" display -p -t t '#{pane_pid}')
sleep 2
[[ $(cat "/proc/$pane/comm") == himando ]] || { echo "soak_hosts.sh: the pane does not run himando" >&2; exit 1; }
report "terminal" "$pane"
