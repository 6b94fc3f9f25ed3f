#!/usr/bin/env bash
# What himando sends to the terminal: a block cursor (DECSCUSR) where the
# program shows one and the terminal's own shape back at the end, and after
# a key only what changed, never the whole screen again.
source "$(dirname "$0")/terminal_lib.bash"

# Each count of bytes starts once the pane shows the machine's screen (the
# replay's) whole: on a busy machine the last of a screen may still be on
# its way when its first text shows.
replay 'snap menu
DOWN
snap down
UP RET RET
snap field
1
snap digit'
tt_start
out=$tt_dir/output
tt pipe-pane -t t -o "cat >>'$out'"
run_line "$HIMANDO --tty --mute; echo status=\$?"
wait_menu
wait_format '#{cursor_flag}' 1

# The recording lags behind the pane. A mark is a title written into the
# pane's output (nothing changes on screen); once the recording holds it, it
# holds all that came before. Sets mark_start and mark_end (byte offsets).
pane_tty=$(tt display -p -t t '#{pane_tty}')
mark() {
    local tag=$'\e]2;'"$1"$'\a' i
    printf '%s' "$tag" >"$pane_tty"
    for ((i = 0; i < 300; i++)); do
        mark_start=$(grep -boaF -m1 "$tag" "$out" | cut -d: -f1) || true  # none yet
        mark_start=${mark_start%%$'\n'*}
        [[ -n $mark_start ]] && { mark_end=$((mark_start + ${#tag})); return 0; }
        sleep 0.05
    done
    fail "the mark '$1' never reached the recording"
}
# Bytes the terminal got from offset FROM to a new mark, once a key has taken effect.
small_update() {
    local what=$1 from=$2 limit=$3 bytes
    mark "$what"
    # the title (which holds the gloss's first line where no row is spare
    # for it) is not the screen
    head -c "$mark_start" "$out" | tail -c +$((from + 1)) |
        python3 -c 'import re, sys; sys.stdout.buffer.write(re.sub(rb"\x1b\]0;[^\x07]*\x07", b"", sys.stdin.buffer.read()))' \
            >"$tt_dir/update"
    bytes=$(wc -c <"$tt_dir/update")
    echo "$what: $bytes bytes" >&2
    [[ $bytes -gt 0 && $bytes -le $limit ]] || fail "$what: $bytes bytes sent, expected 1 to $limit"
    if grep -qaF $'\e[2J' "$tt_dir/update"; then fail "$what: the screen was cleared"; fi
}

# the block cursor follows the update that shows the cursor
for ((i = 0; i < 300; i++)); do
    grep -qaF $'\e[2 q' "$out" && break
    sleep 0.05
done
grep -qaF $'\e[2 q' "$out" || fail "no block cursor (ESC [ 2 SP q)"
shows_machine menu
mark menu
m=$mark_end

keys Down
shows_machine down
sleep 0.2  # nothing more is due; this only lets a stray redraw show up
small_update "moving the menu's cursor" "$m" 16

keys Up Enter
wait_for '身長'
wait_format '#{cursor_x},#{cursor_y}' "3,3"
keys Enter
shows_machine field
mark field
m=$mark_end
keys 1
shows_machine digit
sleep 0.2
small_update "one digit typed into the field" "$m" 80

keys 7 0 Enter 3
wait_menu
keys 2
wait_for '^status=0$'
mark end
last_block=$(grep -boaF $'\e[2 q' "$out" | tail -1 | cut -d: -f1)
last_default=$(grep -boaF $'\e[0 q' "$out" | tail -1 | cut -d: -f1)
[[ -n $last_default && $last_default -gt $last_block ]] || fail "the terminal's cursor shape (ESC [ 0 SP q) not given back at the end"
echo ok
