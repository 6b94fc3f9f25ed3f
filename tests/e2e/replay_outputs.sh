#!/usr/bin/env bash
# Where the headless replay's outputs go. A --gif, --wav or --out file that
# names a FIFO or a device is written into, and stays a FIFO or a device
# (as root, a rename would replace /dev/null itself); a directory is
# refused before anything runs. A run ended by SIGINT, SIGTERM or SIGHUP
# leaves no part file, and one left by another run is no obstacle. The
# final snapshot goes to standard output unless a GIF or a WAV file is
# what was asked for.
set -uo pipefail
: "${HIMANDO:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# "ok: WHAT" when no failure came since the count was mark.
ok_since() {
    [[ $failures -eq $1 ]] && echo "ok: $2"
}
# No part file anywhere under the folder.
no_parts() {
    local left
    left=$(find "$1" -name '*.part')
    [[ -z $left ]] || fail "$2: part files left: $left"
}

printf 'snap menu DOWN RET\n' >keys.txt

# --- Into a FIFO, a device, /dev/null ---
mkdir -p outputs/out
mkfifo outputs/fifo outputs/out/final.json
if mknod outputs/null c 1 3 2>/dev/null; then
    devices=(outputs/null /dev/null)
else
    echo "skipped: a device made by mknod (this machine does not let the test make one)"
    devices=(/dev/null)
fi
# option, the FIFO it writes into, what the file starts with
for row in "--gif outputs/fifo GIF89a" "--wav outputs/fifo RIFF" "--out outputs/out {\"format\""; do
    read -r option target magic <<<"$row"
    mark=$failures
    fifo=$target
    [[ $option == --out ]] && fifo=$target/final.json
    cat "$fifo" >outputs/got &
    reader=$!
    "$HIMANDO" --replay keys.txt "$option" "$target" >/dev/null 2>outputs/err
    status=$?
    [[ $status -eq 0 && ! -s outputs/err ]] || fail "$option into a FIFO: status $status, $(head -c 300 outputs/err)"
    if [[ ! -p $fifo ]]; then
        # Replaced: its reader waits for a writer that never came.
        fail "$option into a FIFO: $fifo is no longer a FIFO ($(stat -c %F "$fifo"))"
        kill "$reader"
        mkfifo "$fifo.new" && mv "$fifo.new" "$fifo"
    fi
    wait "$reader"
    [[ $(head -c ${#magic} outputs/got) == "$magic" ]] ||
        fail "$option into a FIFO: what came through it starts '$(head -c 16 outputs/got | od -c | head -1)'"
    [[ $option == --gif ]] && (($(stat -c %s outputs/got) < 3000)) && fail "--gif into a FIFO: only $(stat -c %s outputs/got) bytes"
    for device in "${devices[@]}"; do
        [[ $option == --out ]] && continue
        "$HIMANDO" --replay keys.txt "$option" "$device" >/dev/null 2>outputs/err
        status=$?
        [[ $status -eq 0 && ! -s outputs/err ]] || fail "$option $device: status $status, $(head -c 300 outputs/err)"
        [[ -c $device ]] || fail "$option $device: no longer a device ($(stat -c %F "$device"))"
    done
    ok_since "$mark" "$option into a FIFO and ${devices[*]}"
done
no_parts outputs "FIFOs and devices"
[[ -c /dev/null ]] || fail "/dev/null is no longer a device"

# --- A directory: one line before anything runs ---
mkdir -p folder
mark=$failures
for option in --gif --wav; do
    "$HIMANDO" --replay keys.txt --out ran "$option" folder >/dev/null 2>err
    status=$?
    [[ $status -eq 2 ]] || fail "$option folder: status $status"
    grep -Eqx "himando: cannot (create|write) $option file 'folder': Is a directory" err ||
        fail "$option folder: said $(head -c 300 err)"
    [[ -e ran ]] && fail "$option folder: the run went on (ran/ was written)"
done
[[ -z $(ls -A folder) ]] || fail "a folder for a file: something was written into it: $(ls -A folder)"
ok_since "$mark" "a directory for --gif or --wav is refused before the run"

# --- Signals: the part files go ---
# The run waits at its first snapshot, a FIFO no one reads, with its GIF and
# WAV files begun; job control keeps SIGINT from being ignored in the
# background.
set -m
for sig in INT TERM HUP; do
    mark=$failures
    rm -rf sig && mkdir -p sig/out && mkfifo sig/out/menu.json
    (cd sig && exec "$HIMANDO" --replay ../keys.txt --gif g.gif --wav w.wav --out out) &
    pid=$!
    until compgen -G 'sig/g.gif.*.part' >/dev/null && compgen -G 'sig/w.wav.*.part' >/dev/null; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -"$sig" "$pid"
    wait "$pid"
    status=$?
    want=$((128 + $(kill -l "$sig")))
    [[ $status -eq $want ]] || fail "SIG$sig: status $status, not $want"
    no_parts sig "SIG$sig"
    [[ -e sig/g.gif || -e sig/w.wav ]] && fail "SIG$sig: an unfinished file took its name: $(ls sig)"
    ok_since "$mark" "SIG$sig: status $status, no part file left"
done
set +m

# A part file another run left under the old fixed name is no obstacle.
echo "left" >old.gif.part
"$HIMANDO" --replay keys.txt --gif old.gif >/dev/null 2>err || fail "a part file left by another run: $(cat err)"
[[ $(cat old.gif.part) == left && $(head -c 6 old.gif) == GIF89a ]] ||
    fail "a part file left by another run: old.gif.part or old.gif is not what it should be"

# --- Standard output: the final snapshot, unless a GIF or WAV is made ---
# options, whether the final snapshot comes on standard output
mark=$failures
for row in ":yes" "--gif s.gif:no" "--wav s.wav:no" "--gif s.gif --wav s.wav:no" "--gif s.gif --out -:yes" \
    "--wav s.wav --out -:yes" "--out -:yes"; do
    options=${row%:*} want=${row##*:}
    # shellcheck disable=SC2086
    "$HIMANDO" --replay keys.txt $options >stdout 2>err || fail "$options: status $?: $(cat err)"
    if [[ $want == yes ]]; then
        python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["name"] == "final"' stdout 2>/dev/null ||
            fail "'$options': no final snapshot on standard output ($(head -c 80 stdout))"
    else
        [[ -s stdout ]] && fail "'$options': standard output holds $(stat -c %s stdout) bytes"
    fi
done
[[ -e ./- ]] && fail "--out - made a folder named -"
ok_since "$mark" "standard output holds the final snapshot unless a GIF or a WAV file is asked for"

[[ $failures -eq 0 ]]
