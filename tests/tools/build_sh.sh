#!/usr/bin/env bash
# tools/build.sh: one build at a time in a folder (a second waits for the
# first, then succeeds too), and --quiet's progress line. Most cases run it
# with a stand-in cmake on PATH that plays a build's output and records what
# it was asked; the last builds one small target for real, twice at once in
# a fresh folder. HIMANDO_SOURCE: the source tree; CXX: the compiler.
set -euo pipefail
: "${HIMANDO_SOURCE:?HIMANDO_SOURCE must name the source tree}"
build_sh=$HIMANDO_SOURCE/tools/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls until the file exists and, if given, holds a line matching the
# extended regex; the limit is only a safety net.
wait_for_file() {
    local file=$1 pattern=${2:-} i
    for ((i = 0; i < 1200; i++)); do
        if [[ -f $file ]] && { [[ -z $pattern ]] || grep -Eq -- "$pattern" "$file"; }; then return 0; fi
        sleep 0.05
    done
    fail "waited in vain for ${pattern:-a file} in $file"
}

# The stand-in: each call appends "NAME configure" or "NAME build" to
# $work/calls (NAME from FAKE_NAME); a configure waits while
# $work/hold.NAME exists; a build prints FAKE_OUTPUT and exits with
# FAKE_STATUS.
mkdir "$work/bin"
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
work=$(dirname "$(dirname "$0")")
if [[ $1 == --build ]]; then
    echo "$FAKE_NAME build" >>"$work/calls"
    printf '%b' "${FAKE_OUTPUT:-}"
    exit "${FAKE_STATUS:-0}"
fi
echo "$FAKE_NAME configure" >>"$work/calls"
while [[ -f $work/hold.$FAKE_NAME ]]; do sleep 0.05; done
EOF
chmod +x "$work/bin/cmake"
fake() { PATH="$work/bin:$PATH" FAKE_NAME=$1 "$build_sh" --quiet "$2"; }

# Two builds at once in one folder: the second says it waits and calls
# cmake only once the first is done; both succeed.
dir=$work/locked
touch "$work/hold.a"
fake a "$dir" 2>"$work/a.err" &
a=$!
wait_for_file "$work/calls" '^a configure$'
fake b "$dir" 2>"$work/b.err" &
b=$!
wait_for_file "$work/b.err" 'waiting for the other build'
grep -q '^b' "$work/calls" && fail "the second build ran cmake while the first held the folder: $(cat "$work/calls")"
rm "$work/hold.a"
wait "$a" || fail "the first build failed: $(cat "$work/a.err")"
wait "$b" || fail "the second build failed: $(cat "$work/b.err")"
[[ $(cat "$work/calls") == $'a configure\na build\nb configure\nb build' ]] ||
    fail "the builds overlapped: $(cat "$work/calls")"
grep -Fxq "himando: waiting for the other build in $dir to finish" "$work/b.err" ||
    fail "the second build's message: $(cat "$work/b.err")"
echo "ok: a second build waits for the first"

# What --quiet shows (standard error is no terminal here): a line at the
# first step and at the last, nothing for nothing to do, the log on failure.
# CASE|OUTPUT|STATUS|EXPECTED ("DIR" stands for the folder)
cases=(
    "ninja|[1/3] Building CXX a.o\n[2/3] Building CXX b.o\n[3/3] Linking CXX x\n|0|himando: building in DIR [1/3]\nhimando: building in DIR [3/3]"
    "make|[ 50%] Building CXX object a.o\n[100%] Built target x\n[100%] Linking CXX executable x\n|0|himando: building in DIR [50%]\nhimando: building in DIR [100%]"
    "one step|[1/1] Linking CXX x\n|0|himando: building in DIR [1/1]"
    "nothing to do|[0/2] Re-checking globbed directories...\nninja: no work to do.\n|0|"
    "make, nothing to do|[100%] Built target x\n|0|"
    "failure|[1/2] Building CXX a.o\nFAILED: a.o\na.cpp:1: error: oops\n|1|himando: building in DIR [1/2]\n[1/2] Building CXX a.o\nFAILED: a.o\na.cpp:1: error: oops\nhimando: the build failed (log: DIR/build.log)"
)
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r name output status expected <<<"$c"
    dir=$work/quiet$((n++))
    got_status=0
    FAKE_OUTPUT=$output FAKE_STATUS=$status fake q "$dir" 2>"$work/q.err" || got_status=$?
    expected=$(printf '%b' "${expected//DIR/$dir}")
    [[ $(cat "$work/q.err") == "$expected" ]] ||
        fail "$name: standard error was"$'\n'"$(cat "$work/q.err")"$'\n'"expected"$'\n'"$expected"
    if [[ $status -eq 0 ]]; then
        [[ $got_status -eq 0 ]] || fail "$name: status $got_status"
        [[ $(cat "$dir/build.log") == "$(printf '%b' "$output")" ]] || fail "$name: the log lacks the output"
    else
        [[ $got_status -eq 1 ]] || fail "$name: status $got_status, not 1"
    fi
done
echo "ok: --quiet's progress lines"

# For real: two builds of one small target started together in a fresh
# folder both succeed (without the lock the second's configure ran into the
# first's half-written cache).
dir=$work/real
for who in 1 2; do
    "$build_sh" --quiet --target himando_make_cp932 "$dir" -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF \
        >"$work/real$who.out" 2>&1 &
    eval "real$who=\$!"
done
wait "$real1" || fail "the first real build failed: $(cat "$work/real1.out")"
wait "$real2" || fail "the second real build failed: $(cat "$work/real2.out")"
[[ -x $dir/himando_make_cp932 ]] || fail "no himando_make_cp932 after both builds"
echo "ok: two real builds at once in a fresh folder"
