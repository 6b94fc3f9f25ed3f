#!/usr/bin/env bash
# The screen's own pixels in real terminals under Xvfb: a whole session in
# xterm started as a VT340 (sixel) and in kitty (its graphics protocol,
# where it runs on software GL), each step's screenshot equal to the
# replay's frame for the same keys, pixel for pixel; plain xterm, which
# shows no sixel, gets cells.
source "$(dirname "$0")/window_lib.bash"
command -v xterm >/dev/null || die "xterm is missing (tools/deps.sh --test installs it)"

steps=(
    "menu"
    "check RET"
    "height_rejected RET 250 RET"
    "height 179 BS 0 RET"
    "green DOWN RET 65 RET"
    "red_yellow UP RET 160 RET"
    "left 3"
)
script=""
for s in "${steps[@]}"; do
    read -r name tokens <<<"$s"
    script+="${tokens:-} snap $name"$'\n'
done
replay "$script 2"
start_xvfb

term_pid=
stop_term() {
    [[ -n $term_pid ]] && kill "$term_pid" 2>/dev/null
    wait "$term_pid" 2>/dev/null
    term_pid=
}
trap 'stop_term; window_cleanup' EXIT

# Starts a terminal (its command line without the program) running himando
# with its present log in $work/NAME.log, its status in $work/NAME.status;
# waits for its window (sets wid).
# Xvfb turns connections away while it resets, after its last client has
# gone (the terminal before): a terminal that could not open the display is
# started again.
start_term() {
    local name=$1
    shift
    for _ in 1 2 3; do
        rm -f "$work/$name.log" "$work/$name.status"
        "$@" env HIMANDO_PRESENT_LOG="$work/$name.log" sh -c "'$HIMANDO' --tty --mute; echo \$? >'$work/$name.status'" \
            >"$work/$name.out" 2>&1 &
        term_pid=$!
        find_window "$name" && return 0
        grep -q "Can't open display" "$work/$name.out" || break
        wait "$term_pid" 2>/dev/null
    done
    die "$name: no window ($(cat "$work/$name.out"))"
}

# The terminal's window, once it is shown (kitty may make and drop another
# while it starts): sets wid; fails once the terminal has ended without one.
find_window() {
    local name=$1
    wid=
    for _ in $(seq 300); do
        wid=$(xdo search --onlyvisible --classname "himando-$name" 2>/dev/null | tail -1) || true
        [[ -n $wid ]] && return 0
        kill -0 "$term_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Waits for the present log to name the painter; the keys then go to its window.
await_painter() {
    local name=$1 painter=$2
    for _ in $(seq 300); do
        if grep -q " $painter " "$work/$name.log" 2>/dev/null; then
            find_window "$name" || die "$name: its window went"
            xdo windowfocus "$wid"
            return 0
        fi
        sleep 0.05
    done
    die "$name: the screen was not drawn by the $painter painter: $(head -3 "$work/$name.log" 2>/dev/null)"
}

press() {
    local t
    for t in "$@"; do
        case $t in
        RET) xdo key Return ;;
        BS) xdo key BackSpace ;;
        UP) xdo key Up ;;
        DOWN) xdo key Down ;;
        *) xdo type "$t" ;;
        esac
    done
}

# Waits until the terminal shows the replay's frame STEP at SCALE.
shows() {
    local name=$1 step=$2 scale=$3
    shift 3
    python3 "$e2e/terminal_pixels.py" await "$wid" "$work/replay/$step.png" "$work/replay/$step.json" "$scale" 30 \
        "$work/$name.$step.png" "$@" || die "$name: step $step at scale $scale"
}

# The session, each step's screenshot against the replay's frame; with
# RESIZE (WIDTHxHEIGHT in pixels, SCALE2), the window is then made that
# size and the last frame must come back at the new scale.
session() {
    local name=$1 scale=$2 resize=$3
    shift 3
    for s in "${steps[@]}"; do
        read -r step tokens <<<"$s"
        # shellcheck disable=SC2086
        press ${tokens:-}
        shows "$name" "$step" "$scale" "$@"
    done
    if [[ -n $resize ]]; then
        read -r size scale <<<"${resize/,/ }"
        xdo windowsize "$wid" "${size%x*}" "${size#*x}"
        shows "$name" left "$scale" "$@"
    fi
    press 2
    for _ in $(seq 300); do
        [[ -s $work/$name.status ]] && break
        sleep 0.05
    done
    [[ $(cat "$work/$name.status" 2>/dev/null) == 0 ]] || die "$name: himando did not end with status 0"
}

# xterm as a VT340 with the pixel-size queries allowed, 6x13 cells: 220x64
# cells are 1320x832 pixels, the picture at scale 2.
xterm_args=(-fn fixed -b 0 -bw 0 -geometry 220x64+0+0 -xrm 'XTerm*allowWindowOps: true')
start_term sixel xterm -name himando-sixel -ti vt340 "${xterm_args[@]}" -e
await_painter sixel sixel
# made 120x40 cells (720x520 pixels), it draws again at 1x
session sixel 2 720x520,1 --sixel
stop_term

# Plain xterm answers DA1 without sixel: cells.
start_term plain xterm -name himando-plain "${xterm_args[@]}" -e
await_painter plain cells
press 2
stop_term

# Kitty, where it starts on this X server (its GL from Mesa's software
# rasteriser).
if command -v kitty >/dev/null; then
    start_term kitty env LIBGL_ALWAYS_SOFTWARE=1 kitty --class himando-kitty --name himando-kitty \
        -o remember_window_size=no -o initial_window_width=1400 -o initial_window_height=900 \
        -o window_padding_width=0 -o placement_strategy=top-left
    await_painter kitty kitty
    scale=$(grep -m1 ' kitty ' "$work/kitty.log" | cut -d' ' -f5)
    session kitty "$scale" ""
    stop_term
fi
echo ok
