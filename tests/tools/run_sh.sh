#!/usr/bin/env bash
# ./run: --help says what ./run takes before himando's own help, each way of
# running reaches its tool with the arguments given, and everything else
# reaches himando word for word. ./run is copied beside stand-ins of the
# tools it calls, which record their arguments (one line each, the words
# between < >), and of the program it builds. HIMANDO_SOURCE: the source
# tree.
set -euo pipefail
: "${HIMANDO_SOURCE:?HIMANDO_SOURCE must name the source tree}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

top=$work/top
mkdir -p "$top/tools" "$work/bin"
cp "$HIMANDO_SOURCE/run" "$top/run"
# A tool's stand-in: it records its name and its arguments in $work/calls.
stand_in() {
    cat >"$1" <<EOF
#!/usr/bin/env bash
{ printf '%s' "$2"; for a in "\$@"; do printf ' <%s>' "\$a"; done; echo; } >>"$work/calls"
EOF
    chmod +x "$1"
}
stand_in "$top/tools/deps.sh" deps
stand_in "$top/tools/build-web.sh" build-web
stand_in "$top/tools/package.sh" package
stand_in "$top/tools/serve_web.py" serve
stand_in "$top/tools/build-run.sh" build-run
# The build leaves in its folder a program that says what it was given.
cat >>"$top/tools/build-run.sh" <<'EOF'
dir=${*: -1}
mkdir -p "$dir"
printf '#!/usr/bin/env bash\nprintf himando; for a in "$@"; do printf " <%%s>" "$a"; done; echo\n' >"$dir/himando"
chmod +x "$dir/himando"
EOF
# ./run --web starts the server with python3.
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/python3"
chmod +x "$work/bin/python3"

# Each case: ./run's arguments (one a line), its exit status, the calls the
# tools saw, and the first and last line of what it printed.
check() {
    local args=$1 status=$2 calls=$3 first=$4 last=$5 out got=0
    local -a words=()
    [[ -n $args ]] && mapfile -t words <<<"$args"
    rm -f "$work/calls" && touch "$work/calls"
    out=$(PATH="$work/bin:$PATH" "$top/run" "${words[@]}" 2>&1) || got=$?
    local shown="./run ${words[*]}"
    [[ $got -eq $status ]] || fail "$shown: exit status $got, not $status: $out"
    [[ $(cat "$work/calls") == "${calls//TOP/$top}" ]] ||
        fail "$shown: the tools were called as"$'\n'"$(cat "$work/calls")"$'\n'"not"$'\n'"${calls//TOP/$top}"
    [[ $(head -1 <<<"$out") == "$first" ]] || fail "$shown: first printed $(head -1 <<<"$out")"
    [[ $(tail -1 <<<"$out") == "${last//TOP/$top}" ]] || fail "$shown: last printed $(tail -1 <<<"$out")"
}

program=$'deps\nbuild-run <--quiet> <TOP/build-run>'
check "" 0 "$program" "himando" "himando"
check $'--tty\n--replay\nmy keys.txt' 0 "$program" "himando <--tty> <--replay> <my keys.txt>" \
    "himando <--tty> <--replay> <my keys.txt>"
check $'--mute\n--help' 0 "$program" "himando <--mute> <--help>" "himando <--mute> <--help>"
# --help: ./run's own usage first, then himando's.
for help in --help -h; do
    check "$help" 0 "$program" "Usage: ./run [HIMANDO'S OPTIONS...]" "himando <--help>"
done
check $'--web\n--port\n8000' 0 $'deps <--web>\nbuild-web <--quiet>\nserve <TOP/build-web> <--port> <8000>' \
    "" ""
usage_end="./test builds everything and runs the whole suite; README.md says more."
check $'--web\n--help' 0 "" "Usage: ./run [HIMANDO'S OPTIONS...]" "$usage_end"
check "--package" 0 "package" "" ""
check $'--package\nout dir' 0 "package <out dir>" "" ""
check $'--package\n--help' 0 "" "Usage: ./run [HIMANDO'S OPTIONS...]" "$usage_end"
check $'--package\na\nb' 2 "" "himando: ./run --package takes one folder at most (see ./run --help)" \
    "himando: ./run --package takes one folder at most (see ./run --help)"

# The usage names every way of running that ./run takes.
usage=$(PATH="$work/bin:$PATH" "$top/run" --help)
for taken in "./run --web [--port N]" "./run --package [DIR]" "-h, --help"; do
    grep -qF -- "$taken" <<<"$usage" || fail "./run --help does not show $taken"
done
echo "PASS"
