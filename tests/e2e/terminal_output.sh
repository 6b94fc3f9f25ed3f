#!/usr/bin/env bash
# What himando sends to the terminal: a block cursor (DECSCUSR) where the
# program shows one and the terminal's own shape back at the end, and after
# a key only what changed, never the whole screen again.
source "$(dirname "$0")/terminal_lib.bash"

tt_start
out=$tt_dir/output
tt pipe-pane -t t -o "cat >>'$out'"
run_line "$HIMANDO --tty --mute; echo status=\$?"
wait_menu
wait_format '#{cursor_flag}' 1

# Bytes the terminal got since the mark, after a key has taken effect.
mark() { wc -c <"$out"; }
since() { tail -c +$(($1 + 1)) "$out"; }
small_update() {
    local what=$1 from=$2 limit=$3 bytes
    bytes=$(since "$from" | wc -c)
    echo "$what: $bytes bytes" >&2
    [[ $bytes -gt 0 && $bytes -le $limit ]] || fail "$what: $bytes bytes sent, expected 1 to $limit"
    if since "$from" | grep -qaF $'\e[2J'; then fail "$what: the screen was cleared"; fi
}

grep -qaF $'\e[2 q' "$out" || fail "no block cursor (ESC [ 2 SP q)"

m=$(mark)
keys Down
wait_format '#{cursor_x},#{cursor_y}' "29,5"
sleep 0.2  # nothing more is due; this only lets a stray redraw show up
small_update "moving the menu's cursor" "$m" 16

keys Up Enter
wait_for '身長'
wait_format '#{cursor_x},#{cursor_y}' "3,3"
m=$(mark)
keys Enter
wait_for '身長の入力'
m=$(mark)
keys 1
wait_for '⢸1'
sleep 0.2
small_update "one digit typed into the field" "$m" 80

keys 7 0 Enter 3
wait_menu
keys 2
wait_for '^status=0$'
last_block=$(grep -boaF $'\e[2 q' "$out" | tail -1 | cut -d: -f1)
last_default=$(grep -boaF $'\e[0 q' "$out" | tail -1 | cut -d: -f1)
[[ -n $last_default && $last_default -gt $last_block ]] || fail "the terminal's cursor shape (ESC [ 0 SP q) not given back at the end"
echo ok
