#!/usr/bin/env bash
# Prints himando's figures as one markdown table (docs/figures.md):
#   bench/figures.sh [BUILD_DIR]       (default: build; built first if missing)
#
# - At rest at the menu, for each host and presenting path, with the
#   speaker muted, with no audio device (ALSA told to open one that is not
#   there) and with SDL's disk driver standing in for a device: CPU % of one
#   core, threads, wake-ups a second and peak memory, read from /proc over
#   FIGURES_SECONDS (default 20): utime + stime, Threads:, the voluntary and
#   involuntary context switches of all its threads, VmHWM.
# - Key to screen: bench/key_latency.sh's rows, the window (each renderer)
#   and the terminal against a trivial SDL window and a trivial curses
#   program measured the same way in the same run (keys injected and answers
#   seen by one resident process: XTest and XDamage, a pseudo-terminal).
# - Composing the check screen: whole, one changed cell, against a memcpy of
#   the same 640 x 400 x 3 bytes in the same run (Google Benchmark), and the
#   whole scripted session.
# - bench/beep_latency.sh's rows, when it is there.
# Needs Xvfb, xdotool, tmux (tools/deps.sh --test installs them).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" 2>/dev/null && pwd || echo "${1:-$top/build}")
seconds=${FIGURES_SECONDS:-20}
himando=$build/himando
bench=$build/bench/himando_bench
for program in "$himando" "$bench" "$build"/bench/{reference_window,reference_terminal,x_key_latency,pty_key_latency}; do
    if [[ ! -x $program ]]; then
        "$top/tools/build.sh" --quiet "$build" || exit 1
        break
    fi
done
for tool in Xvfb xdotool tmux; do
    command -v "$tool" >/dev/null || {
        echo "figures: $tool is missing (tools/deps.sh --test installs it)" >&2
        exit 1
    }
done

work=$(mktemp -d)
xvfb_pid=
run_pid=
tmux_socket=himando-figures-$$
cleanup() {
    [[ -n $run_pid ]] && kill "$run_pid" 2>/dev/null
    tmux -L "$tmux_socket" kill-server 2>/dev/null
    stop_xvfb
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tools/xvfb.bash
source "$top/tools/xvfb.bash"
start_xvfb

ticks=$(getconf CLK_TCK)
printf 'set -g default-terminal tmux-256color\nset -g status off\nset -g escape-time 0\n' >"$work/tmux.conf"
tm() { tmux -L "$tmux_socket" -f "$work/tmux.conf" "$@"; }
row() { printf '| %s | %s |\n' "$1" "$2"; }

# CPU ticks, and context switches of all threads, of process $1.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n + 0}'
}
status_field() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"; }

# Measures process $1 at rest for $seconds; prints "cpu% threads wakeups/s MiB".
at_rest() {
    local pid=$1 t0 s0 t1 s1
    t0=$(cpu_ticks "$pid")
    s0=$(switches "$pid")
    sleep "$seconds"
    t1=$(cpu_ticks "$pid")
    s1=$(switches "$pid")
    [[ -n $t0 && -n $t1 ]] || {
        echo "ended"
        return
    }
    awk -v dt=$((t1 - t0)) -v hz="$ticks" -v s="$seconds" -v ds=$((s1 - s0)) \
        -v th="$(status_field "$pid" Threads)" -v hwm="$(status_field "$pid" VmHWM)" \
        'BEGIN {printf "%.2f %% CPU, %d threads, %.1f wake-ups/s, %.1f MiB", 100 * dt / hz / s, th, ds / s, hwm / 1024}'
}

# The audio set-ups: muted, no device, SDL's disk driver.
audio_env() {
    case $1 in
    muted) echo "" ;;
    none) echo "SDL_AUDIODRIVER=alsa AUDIODEV=himando-no-such-device" ;;
    disk) echo "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null" ;;
    esac
}
audio_args() { [[ $1 == muted ]] && echo --mute; }

window_at_rest() {
    local renderer=$1 audio=$2
    # shellcheck disable=SC2046
    env $(audio_env "$audio") "$himando" --window --scale 1 --renderer "$renderer" $(audio_args "$audio") \
        >/dev/null 2>"$work/stderr" &
    run_pid=$!
    sleep 4 # the title's jingle, then the menu
    row "window ($renderer), at the menu, $audio" "$(at_rest "$run_pid")"
    kill "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
    run_pid=
}

terminal_at_rest() {
    local audio=$1
    tm kill-server 2>/dev/null
    tm new-session -d -x 80 -y 25 "exec env LANG=C.UTF-8 $(audio_env "$audio") $himando --tty $(audio_args "$audio") 2>/dev/null"
    sleep 4
    local pid
    pid=$(tm list-panes -F '#{pane_pid}' | head -1)
    row "terminal (tmux), at the menu, $audio" "$(at_rest "$pid")"
    tm kill-server 2>/dev/null
}

echo "| figure | value |"
echo "|---|---|"
for renderer in software gpu; do
    for audio in muted none disk; do
        window_at_rest "$renderer" "$audio"
    done
done
for audio in muted none disk; do
    terminal_at_rest "$audio"
done
bash "$top/bench/key_latency.sh" "$build" | grep '^|'

"$bench" --benchmark_filter='Compose|Memcpy|WholeSession' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/bench.json" 2>/dev/null
/usr/bin/python3 - "$work/bench.json" <<'EOF'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
def us(name):
    b = runs["BM_" + name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
copy = us("MemcpyFrame")
for name, what in [("ComposeCheckScreen", "compose the check screen, whole frame"),
                   ("ComposeOneChangedCell", "compose after one changed cell"),
                   ("ComposeNothingChanged", "compose when nothing changed (a cursor blink)")]:
    t = us(name)
    shown = f"{t * 1000:.0f} ns" if t < 1 else f"{t:.1f} µs"
    print(f"| {what} | {shown} = {t / copy:.3f} × memcpy of the frame |")
print(f"| memcpy of 640×400×3 bytes | {copy:.1f} µs |")
print(f"| whole scripted session (virtual clock) | {us('WholeSession'):.0f} µs |")
EOF

if [[ -f $top/bench/beep_latency.sh ]]; then
    bash "$top/bench/beep_latency.sh" "$himando" | grep '^|' | grep -v -e '^| figure' -e '^|---'
fi
