#!/usr/bin/env bash
# The window host in hostile surroundings: a display that never answers, a
# closed standard error, an X server that goes away during the run.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
no_leak_check="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A display whose server is stopped: a line as soon as the wait starts to
# show (while himando still waits), then at the deadline one line more and
# status 2 (the automatic choice without a terminal too); SIGINT and
# SIGTERM still work.
start_xvfb
kill -STOP "$xvfb_pid"
# A stopped server takes no SIGTERM: the cleanup wakes it first.
trap 'kill -CONT "$xvfb_pid" 2>/dev/null; window_cleanup' EXIT
stopped_case() {
    local what=$1 pattern=$2
    shift 2
    local started=$SECONDS
    # Emptied here: the background job opens the file when it gets to it,
    # and the wait below must not find the case before's lines meanwhile.
    : >"$work/err"
    ASAN_OPTIONS=$no_leak_check timeout 30 "$@" </dev/null >"$work/out" 2>"$work/err" &
    local pid=$!
    for _ in $(seq 300); do
        [[ -s $work/err ]] && break
        sleep 0.01
    done
    grep -Eq '^himando: the display DISPLAY=:[0-9]+ does not answer; waiting up to 3 s for it$' "$work/err" ||
        die "$what: the wait was not told: $(cat "$work/err")"
    kill -0 "$pid" 2>/dev/null || die "$what: the wait was told only at its end"
    wait "$pid"
    local rc=$?
    [[ $rc -eq 2 ]] || die "$what: status $rc, not 2: $(cat "$work/err")"
    ((SECONDS - started < 15)) || die "$what: took $((SECONDS - started)) s"
    [[ $(wc -l <"$work/err") -eq 2 ]] || die "$what: not two lines: $(cat "$work/err")"
    tail -1 "$work/err" | grep -Eq -- "$pattern" || die "$what: '$pattern' not in $(cat "$work/err")"
    echo "ok: $what: $(tr '\n' ' ' <"$work/err")"
}
stopped_case "--window on a stopped server" 'cannot open a window \(the display DISPLAY=:[0-9]+ did not answer within 3 s\)' \
    "$HIMANDO" --window --mute
stopped_case "the automatic choice on a stopped server" \
    'did not answer within 3 s, and standard input is /dev/null and standard output a file, not a terminal; to run headless' \
    "$HIMANDO" --mute

# The same with a terminal: the line says the terminal comes next, and it
# is the only one, left on the terminal after the run.
sock="himando-hostile-$$"
tmux -L "$sock" -f /dev/null new-session -d -s t -x 160 -y 25 \
    "env LANG=C.UTF-8 TERM=tmux-256color DISPLAY=$DISPLAY ASAN_OPTIONS=$no_leak_check $HIMANDO --mute; echo status=\$?; sleep 60"
pane() { tmux -L "$sock" capture-pane -p -t t; }
for _ in $(seq 300); do pane | grep -q 'does not answer' && break; sleep 0.05; done
if ! pane | grep -Eq '^himando: the display DISPLAY=:[0-9]+ does not answer; waiting up to 3 s for it, then running in the terminal$'; then
    shown=$(pane)
    tmux -L "$sock" kill-server
    die "the terminal was not told of the wait: $shown"
fi
for _ in $(seq 300); do pane | grep -q 'ムニローくんメニュー' && break; sleep 0.05; done
tmux -L "$sock" send-keys -t t 2
for _ in $(seq 300); do pane | grep -q '^status=' && break; sleep 0.05; done
# (but the word, at 25 rows, that a taller terminal shows the gloss)
said=$(pane | grep '^himando:' | grep -vc 'shows the English gloss')
ended=$(pane | grep '^status=')
tmux -L "$sock" kill-server
[[ $ended == status=0 ]] || die "the terminal after a silent display: $ended"
[[ $said == 1 ]] || die "the terminal after a silent display: $said lines of himando's"
echo "ok: a silent display, then the terminal: one line, told at once"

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
trap window_cleanup EXIT

# Standard error closed: the screenshot's line must not go into the X
# connection (which would take descriptor 2); the window goes on.
start_xvfb
replay 'snap menu'
(cd "$work" && exec env SDL_AUDIODRIVER=dummy ASAN_OPTIONS="$no_leak_check" "$HIMANDO" --scale 1 --no-gloss 2>&-) &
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
[[ $(said) =~ ^himando:\ the\ display\ closed\ the\ connection\ \(DISPLAY=:[0-9]+\)\;\ the\ run\ ends$ ]] ||
    die "the X server gone: $(said)"
echo "ok: the X server gone: $(said)"
echo PASS
