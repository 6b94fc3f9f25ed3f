#!/usr/bin/env bash
# A whole check in the terminal: the same keys go to himando --tty in tmux and
# to a replay, and after each step every cell of the pane must show what the
# machine holds (characters in their PC-98 columns, colours, the charts as
# braille).
source "$(dirname "$0")/terminal_lib.bash"

# Each step: a snapshot name and the keys that lead to it.
steps=(
    "check RET"                 # the check screen with both charts
    "height_rejected RET 250 RET"  # out of range: error beep, a new entry
    "height 179 BS 0 RET"       # corrected with BACKSPACE: 170
    "weight_rejected DOWN RET 201 RET"
    "green 65 RET"              # both methods green, markers on both charts
    "red_yellow UP RET 160 RET" # again with the kept weight: Broca red, BMI yellow
    "menu 3"                    # left: the main menu
)
script=""
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    script+="$tokens snap $name"$'\n'
done
replay "$script 2"

tt_start
run_line "$HIMANDO --tty --mute; echo status=\$?"
wait_menu
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    # shellcheck disable=SC2086
    press $tokens
    shows_machine "$name"
done

# The evaluations in their colours: reverse video, a coloured background.
# A pane is read while tmux may be halfway through an update: polled.
wait_colours() {
    local row=$1 text=$2 what=$3 i
    for ((i = 0; i < 300; i++)); do
        screen_colours | sed -n "${row}p" | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    fail "$what"
}
press 1
wait_for '身長'
press RET 170 RET DOWN RET 65 RET
wait_for '3\.17'
wait_colours 5 $'\e[30m\e[42m3.17' "Broca index 3.17 not green"
wait_colours 5 $'\e[30m\e[42m63.00' "Broca standard weight 63.00 not green"
wait_colours 9 $'\e[30m\e[42m22.49' "BMI 22.49 not green"
press UP RET 160 RET
wait_for '20\.37'
wait_colours 5 $'\e[30m\e[41m20.37' "Broca index 20.37 not red"
wait_colours 9 $'\e[30m\e[43m25.39' "BMI 25.39 not yellow"

# Row 4 keeps the PC-98's columns although tmux shows "±" one column wide.
screen >"$tt_dir/plain.txt"
for text in "±" "10%" "20 %以上" "ｰ20%以下"; do
    want=$(tt_py replay-column "$tt_dir/replay/check.json" 4 "$text")
    got=$(tt_py column "$tt_dir/plain.txt" 4 "$text")
    [[ $want -gt 0 && $got == "$want" ]] || fail "row 4: '$text' at column $got, on the PC-98 at $want"
done

# Braille in both chart areas (Broca x 50-200, BMI x 250-400: columns 7-26 and 32-51, rows 14-24).
for cols in "7 26" "32 51"; do
    read -r first last <<<"$cols"
    dots=$(sed -n 14,24p "$tt_dir/plain.txt" | python3 -c "
import sys
n = 0
for line in sys.stdin:
    col = 1
    for ch in line.rstrip('\n'):
        if $first <= col <= $last and 0x2801 <= ord(ch) <= 0x28FF: n += 1
        col += 2 if ord(ch) >= 0x3000 and ord(ch) < 0xFF61 else 1
print(n)")
    [[ $dots -ge 40 ]] || fail "only $dots braille cells in columns $first-$last"
done

press 3
wait_menu
press 2
wait_for 'status=0'
echo "ok"
