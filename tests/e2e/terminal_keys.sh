#!/usr/bin/env bash
# The terminal's keys as PC-98 keys: the keypad in application mode (its
# digits choose menu items, its Enter is RETURN), a lone Esc, BACKSPACE as
# ^? and ^H, capitals, a Japanese character as its Shift JIS bytes, and the
# keys without a meaning here. Each step is checked against a replay of the
# same PC-98 keys.
source "$(dirname "$0")/terminal_lib.bash"

# Each step: a snapshot name, the PC-98 keys as replay tokens, and the keys
# as tmux sends them.
steps=(
    "menu||"  # the first menu, nothing sent
    "check|KP1|KP1"
    "back|KP3|KP3"
    "again|UP DOWN DOWN KP1|Up Down Down KP1"
    "ignored|TAB HELP F1 F10 LEFT RIGHT ESC|Tab End F1 F10 Left Right Escape"
    "typing|RET 1789 BS BS|Enter 1 7 8 9 BSpace C-h"
    "letters|\"K\" 0x0083 0x0041|K ア"
    "entered|BS BS 0 RET|BSpace BSpace 0 Enter"  # 170: the K and the A of ア (83 41) taken and removed
    "menu_again|3|3"
)
script=""
for s in "${steps[@]}"; do
    IFS='|' read -r name tokens _ <<<"$s"
    [[ $name == menu ]] && { script+="snap menu"$'\n'; continue; }
    script+="$tokens snap $name"$'\n'
done
# Esc right before a digit is a key of its own and the digit still counts:
# ESC 2 ends the run from the menu.
replay "$script ESC 2"

tt_start
run_line "$HIMANDO --tty --mute; echo status=\$?"
for s in "${steps[@]}"; do
    IFS='|' read -r name _ tmux_keys <<<"$s"
    if [[ -n $tmux_keys ]]; then
        if [[ $tmux_keys == *ア* ]]; then
            keys K
            keys -l ア
        else
            # shellcheck disable=SC2086
            keys $tmux_keys
        fi
    fi
    shows_machine "$name"
done
keys Escape 2
wait_for 'status=0'

# The keypad's Enter is RETURN.
run_line "$HIMANDO --tty --mute; echo status=\$?"
wait_menu
keys Down KPEnter
wait_for 'status=0'
echo ok
