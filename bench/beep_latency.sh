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
xvfb_pid=
# shellcheck source=tools/xvfb.bash
source "$top/tools/xvfb.bash"
trap 'stop_xvfb; rm -rf "$work"' EXIT
xvfb_size=1280x1024 start_xvfb
python3 "$top/bench/beep_latency.py" "$himando" window "$beeps"
