#!/usr/bin/env bash
# An 80x24 terminal, the size most terminals open at: a whole session shows
# rows 1-24 of the PC-98 screen, cell for cell, with what row 25 holds on
# the check screen (the help panel's bottom edge, in graphics) drawn in the
# lowest dots of row 24. No row is left over for the gloss.
source "$(dirname "$0")/terminal_lib.bash"
source "$(dirname "$0")/steps.bash"

steps=(
    "check 1"
    "typing RET 17"
    "height 0 RET"
    "results DOWN RET 65 RET"
    "menu_again 3"
)
script="snap menu"$'\n'$(steps_script "${steps[@]}")$'\n'
replay "$script 2"

tt_start 80 24
run_line "$HIMANDO --tty --mute; echo status=\$?"
shows_machine menu --rows=24
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    # shellcheck disable=SC2086
    press $tokens
    shows_machine "$name" --rows=24
done

# The panel's bottom edge, folded: the lowest dots of row 24 under the panel.
press 1
shows_machine check --rows=24
[[ $(row 24) == *"⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀⣸" ]] || fail "row 24 does not end in the panel's bottom edge: $(row 24)"
press 3
shows_machine menu_again --rows=24

# The farewell box stays when the program ends.
press 2
wait_for '^status=0$'
wait_for 'がんばってくださいね・・・' "the farewell box left on the terminal"
echo ok
