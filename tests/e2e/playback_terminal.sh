#!/usr/bin/env bash
# A script played live in the terminal: the menu, then the check screen with
# the results, at the script's own pace; after its last key the keyboard is
# the user's. The same four times as fast, and a script without times at
# the reading pace. (How fast is the player's own affair, tested on a fake
# clock; here only the order of the screens and the end.)
source "$(dirname "$0")/terminal_lib.bash"

# As a recording has it: each key after the milliseconds since the one before.
cat >"$tt_dir/s.txt" <<'SCRIPT'
+3000 1
+800 RET +150 1 +150 7 +150 0
+800 RET
+600 DOWN +300 RET +150 6 +150 5
+800 RET
snap end
SCRIPT
printf '1 RET 170 RET DOWN RET 65 RET\n' >"$tt_dir/untimed.txt"

tt_start
for how in "s.txt" "s.txt --speed 4" "untimed.txt"; do
    run_line "clear; $HIMANDO --tty --mute --replay $tt_dir/$how; echo status=\$?"
    # the first key comes 3 s in (0.75 s at four times the speed): after the title
    [[ $how == "s.txt" ]] && wait_menu
    wait_for '身長' "the check screen ($how)"
    wait_for '3\.17' "the Broca index ($how)"
    wait_for '22\.49' "the BMI ($how)"
    # the user's keys, once the script's are all typed
    press 3
    wait_menu
    press 2
    wait_for '^status=0$' "the end ($how)"
done

# Standard input is the terminal's keyboard: no script from it.
run_line "clear; echo 1 | $HIMANDO --tty --replay - </dev/tty; echo status=\$?"
wait_for '^status=2$' "the refusal of --replay - in the terminal"
tt capture-pane -p -J -t t | grep -qF "himando: --replay - cannot play in the terminal" || fail "no word of why"
echo "ok"
