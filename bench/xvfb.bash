# Sourced by the benchmarks: an X server of their own on a free display,
# without a window manager (Xvfb, 1600x1200, its log in $work/xvfb.log).
# Sets xvfb_pid and exports DISPLAY; the caller ends it.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [[ -s $work/display ]] && break
        sleep 0.05
    done
    DISPLAY=:$(head -1 "$work/display")
    export DISPLAY
}
