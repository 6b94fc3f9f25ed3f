#!/usr/bin/env bash
# The replay host in hostile surroundings: full and closed streams, scripts
# that never end or hold terminal commands, snapshots that cannot be
# written. Each case ends in one line on standard error and its status.
set -uo pipefail
: "${HIMANDO:?}"
work=$(mktemp -d)
mounted=()
cleanup() {
    local m
    for m in "${mounted[@]}"; do umount "$m" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# expect NAME STATUS PATTERN COMMAND: COMMAND (a shell line) ends with
# STATUS and standard error is empty (PATTERN "") or one line matching the
# extended regular expression PATTERN, without a control character.
expect() {
    local name=$1 want=$2 pattern=$3 command=$4
    bash -c "$command" 2>"$work/err"
    local rc=$?
    local lines
    lines=$(wc -l <"$work/err")
    if [[ $rc -ne $want ]]; then
        fail "$name: status $rc, not $want ($(head -c 300 "$work/err"))"
    elif [[ -z $pattern ]]; then
        [[ -s $work/err ]] && fail "$name: said $(head -c 300 "$work/err")"
    elif [[ $lines -ne 1 ]]; then
        fail "$name: $lines lines on standard error: $(head -c 300 "$work/err")"
    elif ! grep -Eq -- "$pattern" "$work/err"; then
        fail "$name: '$pattern' not in: $(head -c 300 "$work/err")"
    elif LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <"$work/err"); then
        fail "$name: a control byte in: $(od -c "$work/err" | head -5)"
    else
        echo "ok: $name: $(head -c 200 "$work/err")"
    fi
}

export HIMANDO
printf 'snap menu DOWN RET\n' >keys.txt
printf '\xef\xbb\xbfsnap menu\nDOWN RET\n' >bom.txt
printf 'DOWN \033]0;x\007\033[2J RET\n' >escapes.txt
head -c 1000000 /dev/zero | tr '\0' 'X' >long-token.txt
truncate -s 65M big.txt
printf 'snap %s 1\n' "$(printf 'a%.0s' {1..300})" >long-name.txt
printf '1 snap final RET\n' >final.txt
mkdir -p in-the-way/menu.json a-dir

expect "standard output full" 2 'cannot write the final snapshot to standard output: No space left on device' \
    'echo 2 | "$HIMANDO" --replay - >/dev/full'
expect "--version into a full standard output" 2 'cannot write to standard output: No space left on device' \
    '"$HIMANDO" --version >/dev/full'
expect "standard output closed" 0 '' '"$HIMANDO" --replay keys.txt >&-'
expect "standard input closed" 2 '^himando: --replay -: standard input gave no script' '"$HIMANDO" --replay - <&-'
expect "standard input at its end" 2 '^himando: --replay -: standard input gave no script' '"$HIMANDO" --replay - </dev/null'
expect "an endless script" 2 "^himando: cannot read script '/dev/zero': larger than 64 MiB$" \
    '"$HIMANDO" --replay /dev/zero'
expect "a script over the limit" 2 "^himando: cannot read script 'big.txt': larger than 64 MiB$" \
    '"$HIMANDO" --replay big.txt'
expect "a directory for a script" 2 "^himando: cannot read script 'a-dir': Is a directory$" '"$HIMANDO" --replay a-dir'
expect "terminal commands in a script" 2 "^himando: escapes.txt:1:6: unknown key '\\\\x1b\]0;x\\\\x07\\\\x1b\[2J'$" \
    '"$HIMANDO" --replay escapes.txt'
expect "a megabyte token" 2 "^himando: long-token.txt:1:1: unknown key 'X{40}…'$" '"$HIMANDO" --replay long-token.txt'
expect "a byte-order mark" 0 '' '"$HIMANDO" --replay bom.txt --out bom && [[ -s bom/menu.json ]]'
expect "snap final" 2 "^himando: final.txt:1:8: snap final: the name is taken" '"$HIMANDO" --replay final.txt'
expect "a directory in the snapshot's way" 2 '^himando: cannot write in-the-way/menu.json: Is a directory$' \
    '"$HIMANDO" --replay keys.txt --out in-the-way'
expect "a snapshot name too long" 2 '^himando: cannot write names/a{100,}.*…: File name too long$' \
    '"$HIMANDO" --replay long-name.txt --out names'

# Times that add up past what the clocks count: the issue's scripts, which
# made every due time wrap into the past and the pump spin at a full core
# for ever (undefined behaviour, which the sanitizers' build stops at). The
# same parser and player run the page's #replay=.
python3 -c "print('+4294967295 '*2200+'1')" >spin.txt
tiny="0.$(printf '0%.0s' {1..300})1"
year_past="^himando: spin.txt:1:85: pause '\+4294967295': the script's pauses add up to more than a year \(31536000000 ms\)$"
expect "pauses of 299 years, headless" 2 "$year_past" '"$HIMANDO" --replay spin.txt --out spin'
expect "pauses of 299 years into a GIF" 2 "$year_past" '"$HIMANDO" --replay spin.txt --gif spin.gif'
expect "a speed of 10^-301" 2 '^himando: --speed takes a number from 0.01 to 100 \(2, 0.5\) \(see himando --help\)$' \
    '"$HIMANDO" --replay keys.txt --gif tiny.gif --speed '"$tiny"
[[ -e spin || -e spin.gif || -e tiny.gif ]] && fail "a refused script or speed: something was written: $(ls)"
# Played live in a terminal (a pseudo-terminal of script(1)'s), where they spun.
for args in "--replay spin.txt" "--replay keys.txt --speed $tiny"; do
    TERM=xterm-256color script -qec "$HIMANDO --tty --mute $args" /dev/null >tty.out 2>&1 </dev/null
    status=$?
    if [[ $status -ne 2 ]] || ! grep -Eq "pauses add up to more than a year|--speed takes a number from 0.01" tty.out; then
        fail "--tty ${args:0:40}: status $status: $(head -c 300 tty.out)"
    else
        echo "ok: --tty ${args:0:40}: refused before the terminal is taken"
    fi
done

# A GIF's script whose keys take over an hour, each wait as the GIF shows it
# (10 s at most), is refused before anything is made.
for ((i = 0; i < 361; i++)); do printf '+600000 DOWN\n'; done >hour.txt
expect "a GIF over an hour" 2 "^himando: --gif: the script's keys take 3610 s \(each wait at most 10 s\), and a GIF holds 3600 s of them at most$" \
    '"$HIMANDO" --replay hour.txt --gif hour.gif --out hour'
[[ -e hour.gif || -e hour ]] && fail "a GIF over an hour: something was made: $(ls)"
sed 's/+600000/+10000/' hour.txt >half-hour.txt
expect "the same with waits of 10 s at twice the speed" 0 '' \
    '"$HIMANDO" --replay half-hour.txt --gif hour.gif --speed 2 && [[ -s hour.gif ]]'

# Another user of a shared --out folder plants symlinks where the temporary
# files would be: nothing is written through them.
mkdir -p shared
echo precious >victim
for f in menu.json menu.gfx.png menu.png final.json final.gfx.png final.png; do ln -s ../victim "shared/$f.part"; done
expect "symlinks planted at the temporary files" 0 '' '"$HIMANDO" --replay keys.txt --out shared'
[[ $(stat -c %s victim) -eq 9 ]] && grep -qx precious victim ||
    fail "planted symlinks: the file they point to was written ($(stat -c %s victim) bytes)"
python3 -c 'import json, sys; json.load(open(sys.argv[1]))' shared/menu.json 2>/dev/null ||
    fail "planted symlinks: shared/menu.json is no snapshot"
[[ -L shared/menu.json ]] && fail "planted symlinks: shared/menu.json is a symlink"

# A --wav file that fills the disk (here: the file size limit) is never left
# cut short under its name: the one from before stays, and no temporary file.
"$HIMANDO" --replay keys.txt --wav big.wav >/dev/null
cp big.wav big.wav.before
expect "a --wav file over the file size limit" 2 "^himando: cannot write --wav file 'big.wav': File too large$" \
    'trap "" XFSZ; ulimit -f 64; "$HIMANDO" --replay keys.txt --wav big.wav >/dev/null'
cmp -s big.wav big.wav.before || fail "a --wav file over the limit: big.wav is not the one from before"
expect "a new --wav file over the file size limit" 2 "^himando: cannot write --wav file 'new.wav': File too large$" \
    'trap "" XFSZ; ulimit -f 64; "$HIMANDO" --replay keys.txt --wav new.wav >/dev/null'
[[ -e new.wav ]] && fail "a new --wav file over the limit: new.wav is there, $(stat -c %s new.wav) bytes"
ls -a | grep -q '\.part$' && fail "a --wav file over the limit: a temporary file is left: $(ls -a)"

# Real full and read-only filesystems: small tmpfs mounts, where this
# machine lets us mount.
if [[ $(id -u) -eq 0 ]] && mkdir -p full && mount -t tmpfs -o size=160k tmpfs full 2>/dev/null; then
    mounted+=("$work/full")
    "$HIMANDO" --replay keys.txt --out full/snaps >/dev/null 2>&1  # the snapshots once, on an empty disk
    cp full/snaps/menu.json menu.json.before
    head -c 100000000 /dev/zero >full/filler 2>/dev/null
    expect "a full disk" 2 '^himando: cannot write full/snaps/.*: No space left on device$' \
        '"$HIMANDO" --replay keys.txt --out full/snaps'
    # the snapshot from before is untouched, and every file is whole
    cmp -s menu.json.before full/snaps/menu.json || fail "a full disk: menu.json is not the one from before"
    for f in full/snaps/*.json; do
        python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$f" 2>/dev/null || fail "a full disk: $f is cut short"
    done
    ls full/snaps | grep -q '\.part$' && fail "a full disk: a temporary file is left: $(ls full/snaps)"
    expect "a --wav file on a full disk" 2 "^himando: cannot write --wav file 'full/x.wav': No space left on device$" \
        '"$HIMANDO" --replay keys.txt --wav full/x.wav >/dev/null'
    [[ -e full/x.wav ]] && fail "a --wav file on a full disk: full/x.wav is there, $(stat -c %s full/x.wav) bytes"
    ls full | grep -q '\.part$' && fail "a --wav file on a full disk: a temporary file is left: $(ls full)"

    mkdir -p ro
    if mount -t tmpfs -o ro,size=64k tmpfs ro 2>/dev/null; then
        mounted+=("$work/ro")
        expect "a read-only filesystem" 2 "^himando: cannot (create|write into) --out directory 'ro/snaps?': Read-only file system$" \
            '"$HIMANDO" --replay keys.txt --out ro/snaps'
    fi
else
    echo "skipped: a full and a read-only filesystem (this machine does not let the test mount a tmpfs)"
fi

exit $failed
