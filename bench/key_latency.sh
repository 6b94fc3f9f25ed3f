#!/usr/bin/env bash
# Key -> screen: himando's window (both renderers) and terminal, each against
# a trivial program measured the same way in the same run. Prints markdown
# rows (docs/figures.md):
#   bench/key_latency.sh [BUILD_DIR] [KEYS]     (default: build, 100 keys)
#
# The keys come from one process that stays for the whole run, and the
# answer is seen by that same process, so nothing is started inside a timed
# span:
# - windows, on an Xvfb of this script's own, side by side: himando
#   --renderer software and gpu, and bench/reference_window (a window that
#   repaints one cell on each key, through the window surface, and with
#   --gpu through SDL's renderer). bench/x_key_latency sends each key by
#   XTest and takes the window's XDamage reports: from just before the key
#   to the last drawing of the answer into the window (then reads the
#   window's pixels back to tell that they changed).
# - terminals: himando --tty and bench/reference_terminal (curses; a key
#   changes one cell), each on a pseudo-terminal of bench/pty_key_latency,
#   which writes the key's bytes: from just before the write to the last byte
#   of the answer read.
# Down and Up in turn, at the menu, one key for each of a pair in turn: the
# ratio of himando's median to its reference's is the figure. On a shared
# machine many keys meet a busy core (with 40 keys the medians moved by half
# from run to run), hence 100.
# KEY_LATENCY_SAMPLES=FILE keeps each key's times ("LABEL FIRST_US
# COMPLETE_US CHANGED", bench/key_rounds.h).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" 2>/dev/null && pwd || echo "${1:-$top/build}")
keys=${2:-100}
himando=$build/himando
for program in himando bench/reference_window bench/reference_terminal bench/x_key_latency bench/pty_key_latency; do
    [[ -x $build/$program ]] || {
        echo "key_latency: no $build/$program (build the benchmarks first; tools/deps.sh --test installs what they need)" >&2
        exit 2
    }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || {
        echo "key_latency: $tool is missing (tools/deps.sh --test installs it)" >&2
        exit 2
    }
done

work=$(mktemp -d)
xvfb_pid=
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    stop_xvfb
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tools/xvfb.bash
source "$top/tools/xvfb.bash"
start_xvfb

# Starts a window at X,Y and adds "LABEL=WINDOW_ID" to the injector's targets.
targets=()
window() {
    local label=$1 x=$2 y=$3
    shift 3
    "$@" >/dev/null 2>"$work/$label.stderr" &
    pids+=($!)
    local wid
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$!" | head -1)
    [[ -n $wid ]] || {
        echo "key_latency: $label shows no window: $(head -3 "$work/$label.stderr")" >&2
        exit 1
    }
    xdotool windowmove --sync "$wid" "$x" "$y"
    targets+=("$label=$wid")
}

window software 0 0 "$himando" --window --scale 1 --mute --renderer software
window reference-software 700 0 "$build/bench/reference_window"
window gpu 0 500 "$himando" --window --scale 1 --mute --renderer gpu
window reference-gpu 700 500 "$build/bench/reference_window" --gpu
sleep 4 # past himando's title and its jingle, to the menu
# Each renderer with its reference, key by key in turn.
"$build/bench/x_key_latency" --keys "$keys" "${targets[0]}" "${targets[1]}" >"$work/samples" || exit 1
"$build/bench/x_key_latency" --keys "$keys" "${targets[2]}" "${targets[3]}" >>"$work/samples" || exit 1

LANG=C.UTF-8 "$build/bench/pty_key_latency" --keys "$keys" "tty=$himando --tty --mute" \
    "reference-tty=$build/bench/reference_terminal" >>"$work/samples" || exit 1

[[ -n ${KEY_LATENCY_SAMPLES:-} ]] && cp "$work/samples" "$KEY_LATENCY_SAMPLES"
/usr/bin/python3 - "$work/samples" <<'EOF'
import statistics, sys

samples = {}
for line in open(sys.argv[1]):
    label, first, complete, changed = line.split()
    samples.setdefault(label, []).append(None if complete == "-" or changed != "1" else float(complete) / 1000)

def figures(label):
    got = [v for v in samples.get(label, []) if v is not None]
    missed = len(samples.get(label, [])) - len(got)
    if not got:
        return None, "no change seen"
    text = f"median {statistics.median(got):.2f} ms, max {max(got):.2f} ms ({len(got)} keys)"
    if missed:
        text += f"; {missed} key(s) without a change seen"
    return (statistics.median(got), max(got)), text

for label, ref, name, ref_name in [
    ("software", "reference-software", "window (software)", "a trivial SDL window (window surface)"),
    ("gpu", "reference-gpu", "window (gpu)", "a trivial SDL window (SDL's renderer)"),
    ("tty", "reference-tty", "terminal (pty)", "a trivial curses program"),
]:
    mine, text = figures(label)
    theirs, ref_text = figures(ref)
    if mine and theirs:
        text += f" = {mine[0] / theirs[0]:.2f} × the reference's median, {mine[1] / theirs[1]:.2f} × its max"
    print(f"| key → screen, {name} | {text} |")
    print(f"| key → screen, reference: {ref_name} | {ref_text} |")
EOF
