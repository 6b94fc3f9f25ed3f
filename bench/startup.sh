#!/usr/bin/env bash
# Start-up and exit: himando against trivial programs measured the same way
# in the same run, as ratios. Prints markdown rows:
#   bench/startup.sh [BUILD_DIR] [ROUNDS] [-- HIMANDO_ARGS...]
# (default: build, 31 rounds; HIMANDO_ARGS are added to each terminal run's
# command line, e.g. -- --tty-graphics sixel; STARTUP_HIMANDO=FILE measures that
# himando instead of BUILD_DIR's, e.g. a build from before a change).
#
# - The terminal: himando --tty against bench/reference_terminal (curses: a
#   line of text and a cell), each on a pseudo-terminal of
#   bench/pty_startup, which answers DA1 at once as plain xterm does and
#   nothing else: start to the last byte of the first screen, and exit,
#   from Ctrl+C sent once that screen is there (during himando's title
#   jingle) to the end of the process. In three audio states, set up for
#   ALSA (which SDL falls back to where no sound server runs, as here): an
#   audio device (ALSA's null device), none (ALSA's default names a card
#   that is not there, as on a machine without a sound card), and --mute.
#   The exits with a device and without one are also measured against
#   reference_terminal --audio, which first opens the device through SDL as
#   himando does: what SDL's libraries and threads cost any program that
#   sounds at its end, when the process is taken down.
# - The window: himando --window --scale 1 against bench/reference_window
#   (SDL's window surface, with SDL_FRAMEBUFFER_ACCELERATION=0, as himando
#   draws; with SDL's default it makes its surface twice and is slower), on
#   an Xvfb of this script's own, without a window manager, each started by
#   bench/x_startup: start to the window's mapping, and to its first whole
#   frame (the window's damage reports covering all of it), with the audio
#   device.
# The programs take turns round by round; the ratio of the medians is the
# figure.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" 2>/dev/null && pwd || echo "${1:-$top/build}")
rounds=${2:-31}
shift $(($# < 2 ? $# : 2))
[[ ${1:-} == -- ]] && shift
args=("$@")
himando=${STARTUP_HIMANDO:-$build/himando}
for program in "$himando" "$build"/bench/{reference_window,reference_terminal,pty_startup,x_startup}; do
    [[ -x $program ]] || {
        echo "startup: no $program (build the benchmarks first; tools/deps.sh --test installs what they need)" >&2
        exit 2
    }
done
command -v Xvfb >/dev/null || {
    echo "startup: Xvfb is missing (tools/deps.sh --test installs it)" >&2
    exit 2
}

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    stop_xvfb
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tools/xvfb.bash
source "$top/tools/xvfb.bash"

# ALSA's configuration with the default device replaced.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/device.conf"
printf 'pcm.!default { type hw card 99 }\nctl.!default { type hw card 99 }\n' >"$work/no-device.conf"
alsa=/usr/share/alsa/alsa.conf
audio_env() {
    case $1 in
    device) echo "ALSA_CONFIG_PATH=$alsa:$work/device.conf" ;;
    none) echo "ALSA_CONFIG_PATH=$alsa:$work/no-device.conf" ;;
    mute) echo "ALSA_CONFIG_PATH=$alsa:$work/no-device.conf" ;;
    esac
}

for audio in device none mute; do
    mute=() sounding=()
    if [[ $audio == mute ]]; then
        mute=(--mute)
    else
        sounding=("reference-audio-tty-$audio=$build/bench/reference_terminal --audio")
    fi
    # shellcheck disable=SC2046
    env LANG=C.UTF-8 $(audio_env "$audio") "$build/bench/pty_startup" --rounds "$rounds" \
        "tty-$audio=$himando --tty ${mute[*]} ${args[*]}" "reference-tty-$audio=$build/bench/reference_terminal" \
        "${sounding[@]}" >>"$work/samples" || exit 1
done

start_xvfb
# shellcheck disable=SC2046
env $(audio_env device) "$build/bench/x_startup" --rounds "$rounds" \
    "window=$himando --window --scale 1" "reference-window=$build/bench/reference_window" \
    >>"$work/samples" || exit 1

/usr/bin/python3 - "$work/samples" <<'PY'
import statistics
import sys

samples = {}
for line in open(sys.argv[1]):
    label, first, second, *_ = line.split() + ["-"]
    samples.setdefault(label, []).append((first, second))


def median(label, column):
    values = [float(s[column]) / 1000 for s in samples.get(label, []) if s[column] != "-"]
    return (statistics.median(values), len(values)) if values else (None, 0)


def row(name, label, column, ref_name, reference="reference-"):
    mine, n = median(label, column)
    theirs, m = median(reference + label, column)
    if mine is None or theirs is None:
        print(f"| {name} | not seen |")
        return
    missed = len(samples[label]) - n
    note = f"; {missed} round(s) not seen" if missed else ""
    print(f"| {name} | {mine:.2f} ms against {theirs:.2f} ms for {ref_name} = {mine / theirs:.2f}× "
          f"(medians of {n}{note}) |")


states = {"device": "with an audio device", "none": "without an audio device", "mute": "with --mute"}
for state, words in states.items():
    row(f"terminal: start → first screen, {words}", f"tty-{state}", 0, "a trivial curses program")
    row(f"terminal: exit (Ctrl+C at the first screen), {words}", f"tty-{state}", 1, "a trivial curses program")
    if state != "mute":
        row(f"terminal: exit (Ctrl+C at the first screen), {words}", f"tty-{state}", 1,
            "a trivial curses program that sounds through SDL", "reference-audio-")
row("window: start → mapped", "window", 0, "a trivial SDL window")
row("window: start → first frame", "window", 1, "a trivial SDL window")
PY
