# An X server of the caller's own (Xvfb: no window manager, no TCP), for the
# window tests and the benchmarks. Sourced, not run; needs $work, a folder
# of the caller's, which gets the server's log (xvfb.log).
#   start_xvfb    its screen $xvfb_size (default 1600x1200); sets xvfb_pid,
#                 exports DISPLAY
#   stop_xvfb     ends it by its pid and waits for it
# The server takes the first display that is free itself (-displayfd:
# taking one is atomic, so that runs started at the same moment never meet
# on one) and writes its number once it takes connections. start_xvfb reads
# that from a pipe: it waits for the server's own word, not for a moment,
# and a server that fails to start ends the pipe at once. On a failure it
# says why on standard error and ends the script (status 1).

start_xvfb() {
    local pipe=${work:?}/xvfb.display number='' from
    rm -f "$pipe"
    mkfifo "$pipe" || {
        echo "cannot make the pipe $pipe for Xvfb" >&2
        exit 1
    }
    Xvfb -displayfd 3 -screen 0 "${xvfb_size:-1600x1200}x24" -nolisten tcp 3>"$pipe" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    # Opened after the server started, which therefore does not hold it.
    exec {from}<"$pipe"
    read -r -t 60 -u "$from" number || true
    exec {from}<&-
    rm -f "$pipe"
    if [[ ! $number =~ ^[0-9]+$ ]]; then
        echo "Xvfb did not start: $(tail -5 "$work/xvfb.log")" >&2
        stop_xvfb
        exit 1
    fi
    export DISPLAY=:$number
}

stop_xvfb() {
    [[ -n ${xvfb_pid:-} ]] || return 0
    # (continued too: a stopped server would take the signal only then)
    kill "$xvfb_pid" 2>/dev/null || true
    kill -CONT "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}
