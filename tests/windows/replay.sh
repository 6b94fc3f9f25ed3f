#!/usr/bin/env bash
# The headless replay of the Windows build gives, byte for byte, the Linux
# build's snapshots (JSON, PNG), WAV and GIF, its messages and its exit
# status: the example session of docs/replay.md (also over the files of a
# first run), a rejected entry (also from a script, and into files, named in
# Japanese), an 8-colour machine and a graphics start-up failure; an --out
# that cannot be made, and --tty, which the Windows build has not, each one
# line.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/windows/windows_lib.bash"
cd "$work"

/usr/bin/python3 - "$HIMANDO_SOURCE/docs/replay.md" >session.txt <<'PY'
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
section = page[page.index("## Example session"):]
block = re.search(r"`session.txt`:\n\n((?:    .*\n)+)", section).group(1)
sys.stdout.write("".join(line[4:] + "\n" for line in block.splitlines()))
PY
[[ -s session.txt ]] || die "no example session in docs/replay.md"
printf 'snap menu 1 RET 99 RET snap rejected DOWN RET 250 RET snap heavy 3 2\n' >rejected.txt
printf 'snap menu 1 x 2 RET snap after\n' >failure.txt

# NAME SCRIPT [OPTIONS...]: both builds, each into a folder of its own.
both() {
    local name=$1 script=$2 status_linux status_windows
    shift 2
    mkdir -p "linux/$name" "windows/$name"
    (cd "linux/$name" && "$HIMANDO" --replay "../../$script" --out snaps --wav sound.wav --gif session.gif "$@" \
        >stdout 2>stderr)
    status_linux=$?
    (cd "windows/$name" && win --replay "../../$script" --out snaps --wav sound.wav --gif session.gif "$@" \
        >stdout 2>stderr)
    status_windows=$?
    [[ $status_linux == "$status_windows" ]] ||
        die "$name: exit status $status_windows on Windows, $status_linux on Linux: $(cat "windows/$name/stderr")"
    local files
    files=$(cd "linux/$name" && find . -type f | sort)
    [[ $(cd "windows/$name" && find . -type f | sort) == "$files" ]] ||
        die "$name: the files differ: $(cd "windows/$name" && find . -type f | sort | tr '\n' ' ')"
    for f in $files; do
        cmp -s "linux/$name/$f" "windows/$name/$f" || die "$name: $f differs from the Linux build's"
    done
    echo "$name: status $status_linux, $(wc -w <<<"$files") files the same"
}
both session session.txt
both rejected rejected.txt
both colours8 session.txt --colors 8
both failure failure.txt --graphics-error -2
# A script named in Japanese: read through its wide name.
cp rejected.txt 入力.txt
both named 入力.txt
# Again into the same folders: each file replaced, as on Linux.
both session session.txt

# Snapshots, sound and GIF named in Japanese: written by their wide names.
for build in linux windows; do
    mkdir -p "$build/japanese"
    if [[ $build == linux ]]; then run=("$HIMANDO"); else run=(win); fi
    (cd "$build/japanese" && "${run[@]}" --replay ../../rejected.txt --out 画面 --wav 音.wav --gif 動き.gif) ||
        die "$build: the replay into files named in Japanese failed"
done
[[ $(cd windows/japanese && find . -type f | sort) == $(cd linux/japanese && find . -type f | sort) ]] ||
    die "files named in Japanese: $(cd windows/japanese && find . | tr '\n' ' ')"
diff -r linux/japanese windows/japanese >/dev/null || die "files named in Japanese differ from the Linux build's"
echo "japanese: the same files, by the same names"
grep -q '"exit_status": 1' windows/failure/snaps/final.json || die "the start-up failure did not end with status 1"
grep -q '\[[0-9]*, 500\]' windows/rejected/snaps/rejected.json || die "the rejected entry gave no error beep"

# NAME COMMAND...: one line on standard error and status 2, the same on
# both where the command is the same.
one_line() {
    local name=$1 status
    shift
    "$@" >/dev/null 2>"$name.err"
    status=$?
    [[ $status == 2 ]] || die "$name: exit status $status: $(cat "$name.err")"
    [[ $(wc -l <"$name.err") == 1 ]] || die "$name: not one line: $(cat "$name.err")"
}
touch a-file
one_line out.linux "$HIMANDO" --replay rejected.txt --out a-file/snaps
one_line out.windows win --replay rejected.txt --out a-file/snaps
cmp -s out.linux.err out.windows.err ||
    die "an --out that cannot be made: '$(cat out.windows.err)' on Windows, '$(cat out.linux.err)' on Linux"
one_line tty win --tty
grep -q '^himando: the terminal host is not in the Windows build' tty.err || die "--tty said: $(cat tty.err)"
echo "PASS"
