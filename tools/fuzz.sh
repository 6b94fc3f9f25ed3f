#!/usr/bin/env bash
# Runs one fuzz target for as long as asked: tools/fuzz.sh TARGET SECONDS
# (TARGET: script, program, term_keys, text_input, options). Builds the
# targets with clang++ in build-fuzz first; new inputs that reach new code
# are kept in tests/fuzz/corpus/TARGET, a crash's input in build-fuzz.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: tools/fuzz.sh TARGET SECONDS (targets: $(cd "$top/tests/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz.cpp//' | tr '\n' ' '))" >&2
    exit 2
fi
target=$1 seconds=$2
[[ -f $top/tests/fuzz/${target}_fuzz.cpp ]] || { echo "fuzz.sh: no target '$target'" >&2; exit 2; }
"$top/tools/deps.sh" --test
CXX=clang++ "$top/tools/build.sh" --quiet "$top/build-fuzz" -DHIMANDO_FUZZ=ON -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF
args=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
[[ -f $top/tests/fuzz/$target.dict ]] && args+=(-dict="$top/tests/fuzz/$target.dict")
cd "$top/build-fuzz"
before=$(ls "$top/tests/fuzz/corpus/$target" | wc -l)
status=0
"$top/build-fuzz/tests/fuzz/fuzz_$target" "${args[@]}" "$top/tests/fuzz/corpus/$target" || status=$?
echo "fuzz.sh: corpus/$target: $before inputs before, $(ls "$top/tests/fuzz/corpus/$target" | wc -l) now" >&2
exit $status
