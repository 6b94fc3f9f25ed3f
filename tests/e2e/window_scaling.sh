#!/usr/bin/env bash
# The window's picture: --scale 2 doubles every pixel; a resized window keeps
# the largest whole scale that fits, centred on black; --aspect 4:3 shows
# the 640 x 400 screen as 640 x 480.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

replay 'snap menu'
start_xvfb

start_himando --window --scale 2
await_frame menu 2
# Scale 1 in a window of 1000 x 700, scale 2 in one of 1400 x 900.
xdo windowsize --sync "$wid" 1000 700
await_frame menu 1
xdo windowsize --sync "$wid" 1400 900
await_frame menu 2
kill -TERM "$himando_pid"
wait_himando

start_himando --window --scale 1 --aspect 4:3
# Squeezed back to 640 x 400 it is the menu, up to the smoothing of the
# stretch (the title comes first: wait for the menu).
for _ in $(seq 60); do
    import -window "$wid" "$work/aspect.png"
    size=$(identify -format '%wx%h' "$work/aspect.png")
    [[ $size == 640x480 ]] || die "--aspect 4:3 gives a window of $size, not 640x480"
    convert "$work/aspect.png" -resize '640x400!' "$work/aspect-400.png"
    error=$(compare -metric RMSE "$work/aspect-400.png" "$work/replay/menu.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    python3 -c "import sys; sys.exit(0 if float('$error') < 0.05 else 1)" && break
    sleep 0.25
done
echo "--aspect 4:3 squeezed back: RMSE $error against the menu"
python3 -c "import sys; sys.exit(0 if float('$error') < 0.05 else 1)" ||
    die "--aspect 4:3 does not show the menu (RMSE $error against the replay)"
kill -TERM "$himando_pid"
wait_himando
echo "PASS"
