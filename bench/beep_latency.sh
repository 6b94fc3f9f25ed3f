#!/usr/bin/env bash
# Key -> first sample of the error beep, in the terminal host (tmux) and the
# window host (a private Xvfb), with SDL's disk audio driver standing in for
# a device; and the audio path's cost at the menu. Prints markdown rows.
#   bench/beep_latency.sh [HIMANDO] [BEEPS]     (HIMANDO: build/himando)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
himando=$(realpath "${1:-$top/build/himando}")
beeps=${2:-10}
[[ -x $himando ]] || { echo "no himando at $himando (build it first)" >&2; exit 2; }
for tool in tmux Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (tools/deps.sh --test installs it)" >&2; exit 2; }
done
python3 "$top/bench/beep_latency.py" "$himando" terminal "$beeps"

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
DISPLAY=:$(head -1 "$work/display") python3 "$top/bench/beep_latency.py" "$himando" window "$beeps"
