#!/usr/bin/env bash
# What the window tells its user besides the PC-98 screen, and what it costs:
# the default renderer loads no GL at all (no software rasteriser where
# there is no GPU, as under Xvfb); muted, a rejected
# height flashes the margin around the screen (and the screen itself stays
# the replay's frame); F12 saves a screenshot and the title says so for a few
# seconds; a --scale larger than the desktop is reduced, with one line.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

replay 'snap menu
1 RET 99 RET
snap rejected'
start_xvfb

# The beep shown: the presents are logged, so a flash of 0.15 s is not
# left to a screenshot's luck. (It lasts from the picture that first shows
# it, so that a program that runs late on a busy machine shows it all the
# same.)
export HIMANDO_PRESENT_LOG=$work/presents.log
start_himando --window --scale 1 --mute
if [[ -z ${HIMANDO_RENDERER:-} ]]; then
    gl=$(grep -oE '/[^ ]*lib(GL|EGL|GLX|LLVM)[^ /]*$|/[^ ]*_dri\.so$' "/proc/$himando_pid/maps" | sort -u)
    [[ -z $gl ]] || die "the default renderer loaded GL: $gl"
    echo "the default renderer loads no GL"
fi
xdo windowsize --sync "$wid" 800 500
await_frame menu
flashes_before=$(grep -c flash "$work/presents.log")
xdo key 1 Return 9 9 Return
await_frame rejected
for _ in $(seq 600); do
    tail -1 "$work/presents.log" | grep -qv flash && (($(grep -c flash "$work/presents.log") > flashes_before)) && break
    sleep 0.05
done
flashes=$(($(grep -c flash "$work/presents.log") - flashes_before))
((flashes >= 1)) || die "the rejected height was not shown by a flash; presents: $(tail -5 "$work/presents.log")"
tail -1 "$work/presents.log" | grep -q flash && die "the flash did not end"
# Afterwards the margin is black again around the replay's frame.
await_frame rejected
echo "muted beep: $flashes flashed frames, then black again"
unset HIMANDO_PRESENT_LOG

# F12: the file, the stderr line, the title, and the title back.
xdo key F12
await_screenshot 100
[[ -n $shot ]] || die "F12 saved no screenshot; stderr: $(cat "$work/stderr")"
grep -q "screenshot saved as $shot" "$work/stderr" || die "no line on stderr for $shot"
for _ in $(seq 40); do
    title=$(xdo getwindowname "$wid")
    [[ $title == himando ]] || break
    sleep 0.05
done
[[ $title == "himando - saved $shot" ]] || die "the title is '$title', not 'himando - saved $shot'"
differ=$(compare -metric AE "$work/$shot" "$work/replay/rejected.png" null: 2>&1)
[[ $differ == 0 ]] || die "the F12 screenshot differs from the replay's frame in $differ pixels"
for _ in $(seq 120); do
    [[ $(xdo getwindowname "$wid") == himando ]] && break
    sleep 0.05
done
[[ $(xdo getwindowname "$wid") == himando ]] || die "the title stays '$(xdo getwindowname "$wid")'"
echo "F12: $shot, and the title said so"
kill -TERM "$himando_pid"
wait_himando

# The X screen is 1600 x 1200: scale 2 is the largest that fits.
start_himando --window --scale 16 --mute
size=$(xdo getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[[ $size == 1280x800 ]] || die "--scale 16 on 1600x1200 gives a window of $size, not 1280x800"
grep -qx "himando: --scale 16 does not fit the desktop (1600x1200); using 2" "$work/stderr" ||
    die "no line on stderr for the reduced scale: $(cat "$work/stderr")"
await_frame menu 2
kill -TERM "$himando_pid"
wait_himando
echo "PASS"
