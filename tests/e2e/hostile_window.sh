#!/usr/bin/env bash
# The window host in hostile surroundings: a display that never answers, a
# closed standard error, an X server that goes away during the run.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
no_leak_check="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A display whose server is stopped: the deadline, one line, status 2 (the
# automatic choice without a terminal too); SIGINT and SIGTERM still work.
start_xvfb
kill -STOP "$xvfb_pid"
stopped_case() {
    local what=$1 pattern=$2
    shift 2
    local started=$SECONDS
    ASAN_OPTIONS=$no_leak_check timeout 30 "$@" </dev/null >"$work/out" 2>"$work/err"
    local rc=$?
    [[ $rc -eq 2 ]] || die "$what: status $rc, not 2: $(cat "$work/err")"
    ((SECONDS - started < 15)) || die "$what: took $((SECONDS - started)) s"
    [[ $(wc -l <"$work/err") -eq 1 ]] || die "$what: not one line: $(cat "$work/err")"
    grep -Eq -- "$pattern" "$work/err" || die "$what: '$pattern' not in $(cat "$work/err")"
    echo "ok: $what: $(cat "$work/err")"
}
stopped_case "--window on a stopped server" 'cannot open a window \(the display DISPLAY=:[0-9]+ did not answer within 3 s\)' \
    "$HIMANDO" --window --mute
stopped_case "the automatic choice on a stopped server" 'did not answer within 3 s, and there is no terminal here' \
    "$HIMANDO" --mute
for sig in INT TERM; do
    ASAN_OPTIONS=$no_leak_check "$HIMANDO" --window --mute </dev/null >/dev/null 2>&1 &
    pid=$!
    # Waiting for the display: its probe, a child, is asking it.
    for _ in $(seq 400); do
        probe=$(pgrep -P "$pid")
        [[ -n $probe ]] && break
        sleep 0.05
    done
    [[ -n $probe ]] || die "SIG$sig: himando never asked the display"
    kill -s "$sig" "$pid"
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; die "SIGNAL $sig did not end a run waiting for the display"; }
    wait "$pid"
    rc=$?
    [[ $rc -eq $((128 + $(kill -l "$sig"))) ]] || die "SIG$sig while waiting for the display: status $rc"
    # and the probe's child went with it
    for _ in $(seq 200); do kill -0 "$probe" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$probe" 2>/dev/null && die "SIG$sig left the display probe running"
    echo "ok: SIG$sig while waiting for the display: status $rc"
done
kill -CONT "$xvfb_pid"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=

# Standard error closed: the screenshot's line must not go into the X
# connection (which would take descriptor 2); the window goes on.
start_xvfb
replay 'snap menu'
(cd "$work" && exec env SDL_AUDIODRIVER=dummy ASAN_OPTIONS="$no_leak_check" "$HIMANDO" --scale 1 2>&-) &
himando_pid=$!
await_window || { kill -0 "$himando_pid" 2>/dev/null || wait "$himando_pid"; die "closed standard error: no window (status $?)"; }
await_frame menu  # after the title's jingle
xdo key --window "$wid" Print
for _ in $(seq 400); do compgen -G "$work/himando-*.png" >/dev/null && break; sleep 0.05; done
compgen -G "$work/himando-*.png" >/dev/null || die "closed standard error: no screenshot saved"
xdo key --window "$wid" 2
wait_himando
[[ $status -eq 0 ]] || die "closed standard error: status $status after PrintScreen and item 2"
echo "ok: closed standard error: screenshot saved, the run ended normally"

# The X server goes away during the run: one line, status 3.
start_himando --scale 1 --mute
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
wait_himando
[[ $status -eq 3 ]] || die "the X server gone: status $status, not 3: $(cat "$work/stderr")"
[[ $(cat "$work/stderr") =~ ^himando:\ the\ display\ closed\ the\ connection\ \(DISPLAY=:[0-9]+\)\;\ the\ run\ ends$ ]] ||
    die "the X server gone: $(cat "$work/stderr")"
echo "ok: the X server gone: $(cat "$work/stderr")"
echo PASS
