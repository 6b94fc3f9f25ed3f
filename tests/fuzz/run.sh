#!/usr/bin/env bash
# One fuzz target in the suite: run.sh TARGET SEEDS RUNS [DICT]. New inputs
# go to a scratch folder, so that the seeds in the repository stay as they
# are; a crash leaves its input in the test's folder and fails the test.
set -euo pipefail
target=$1 seeds=$2 runs=$3 dict=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
args=(-runs="$runs" -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
[[ -n $dict ]] && args+=(-dict="$dict")
exec "$target" "${args[@]}" "$scratch" "$seeds"
