#!/usr/bin/env bash
# Configures and builds one build folder:
#   build.sh [--quiet] [--target NAME] DIR [CMAKE OPTIONS...]
# With --quiet nothing is shown unless the build fails; with --target only
# that target (and what it needs) is built. HIMANDO_JOBS sets the parallel
# jobs (default: every core).
set -euo pipefail
quiet=false
target=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quiet) quiet=true; shift ;;
    --target) target=(--target "$2"); shift 2 ;;
    *) break ;;
  esac
done
dir=$1
shift
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${HIMANDO_JOBS:-$(nproc)}
if $quiet; then
  [[ -x "$dir/himando" ]] || echo "himando: building in $dir (the first build takes a minute)" >&2
  mkdir -p "$dir"
  log="$dir/build.log"
  if ! { cmake -S "$top" -B "$dir" "$@" && cmake --build "$dir" -j "$jobs" "${target[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "himando: the build failed (log: $log)" >&2
    exit 1
  fi
else
  cmake -S "$top" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" "${target[@]}"
fi
