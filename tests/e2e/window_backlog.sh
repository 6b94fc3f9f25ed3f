#!/usr/bin/env bash
# A backlog of keys in the window: thousands typed while himando is stopped
# (SIGSTOP), then continued. It takes them in time in proportion to their
# number and stays answerable: a key typed after them still acts, and a
# SIGTERM sent while keys keep coming ends it (status 143) before they stop
# coming, even when they come faster than it takes them. (SDL looks through
# the whole of Xlib's queue at each key release; handed the backlog at once,
# 16,000 keys took 26 s, deaf to signals.)
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

replay 'snap menu'
start_xvfb

# Keys the menu ignores, typed while it is stopped; then item 2 ends the run.
# (Keys that come while the keyboard's buffer is full are lost, as on the
# PC-98: item 2 is typed again until it is taken.)
start_himando --window --scale 1 --mute
await_frame menu
kill -STOP "$himando_pid"
python3 "$e2e/x_keys.py" 20000 x >/dev/null || die "cannot type the keys"
kill -CONT "$himando_pid"
for _ in $(seq 60); do
    xdo key 2
    for _ in $(seq 20); do
        kill -0 "$himando_pid" 2>/dev/null || break 2
        sleep 0.05
    done
done
wait_himando
[[ $status -eq 0 ]] || die "after 20,000 keys typed while stopped, item 2: status $status; stderr: $(cat "$work/stderr")"
echo "after 20,000 keys typed while stopped, item 2 ended the run"

# The same backlog, and more keys coming as fast as the server takes them;
# SIGTERM, sent once it runs again and 100,000 more have come, must end it
# while they still come: first on cores of its own, then on one core with
# its X server and the keys, as on a busy machine, where they come faster
# than it takes them (SDL's pump reads for as long as there is something to
# read: that one pump lasted as long as the keys came).
one_core=$(python3 -c 'import os, random; print(random.choice(sorted(os.sched_getaffinity(0))))')
for core in "" "$one_core"; do
    where=${core:+" on one core with its X server"} pin=()
    start_himando --window --scale 1 --mute
    await_frame menu
    if [[ -n $core ]]; then
        pin=(taskset -c "$core")
        for pid in "$himando_pid" "$xvfb_pid"; do
            taskset -a -p -c "$core" "$pid" >/dev/null || die "cannot keep himando and its X server on core $core"
        done
    fi
    kill -STOP "$himando_pid"
    python3 "$e2e/x_keys.py" 20000 x >/dev/null || die "cannot type the keys"
    "${pin[@]}" python3 "$e2e/x_keys.py" 10000000 x >"$work/flood.log" &
    flood_pid=$!
    kill -CONT "$himando_pid"
    for _ in $(seq 1200); do
        grep -qx 100000 "$work/flood.log" && break
        kill -0 "$flood_pid" 2>/dev/null || die "the keys stopped coming: $(cat "$work/flood.log")"
        sleep 0.05
    done
    grep -qx 100000 "$work/flood.log" || die "100,000 keys did not come within a minute"
    kill -TERM "$himando_pid"
    wait_himando
    kill -0 "$flood_pid" 2>/dev/null || die "himando ended$where (status $status) only once the keys had stopped coming"
    kill "$flood_pid"
    wait "$flood_pid" 2>/dev/null
    [[ $status -eq 143 ]] || die "SIGTERM with keys coming$where: status $status, not 143; stderr: $(cat "$work/stderr")"
    said | grep -q . && die "SIGTERM with keys coming$where: unexpected words on standard error: $(said)"
    echo "SIGTERM with keys coming$where: status 143, while they came"
done
echo PASS
