#!/usr/bin/env bash
# Configures and builds one build folder:
#   build.sh [--quiet] [--target NAME]... DIR [CMAKE OPTIONS...]
# With --quiet the build's output goes to DIR/build.log and one line counts
# its steps ("himando: building in DIR [12/40]"), redrawn in place on a
# terminal and printed every ten seconds otherwise; nothing when there is
# nothing to build; the log when the build fails. With --target only those
# targets (and what they need) are built. HIMANDO_JOBS sets the parallel
# jobs (default: every core). A new folder is made with Ninja where it is
# installed, else with Make; a folder keeps the generator it was made with.
# One build at a time in a folder: a second one waits for the first (a lock
# in DIR), then finds little or nothing left to do.
set -euo pipefail
quiet=false
target=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quiet) quiet=true; shift ;;
    --target) target+=(--target "$2"); shift 2 ;;
    *) break ;;
  esac
done
dir=$1
shift
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${HIMANDO_JOBS:-$(nproc)}

mkdir -p "$dir"
exec 9>"$dir/.build.lock"
if ! flock -n 9; then
  echo "himando: waiting for the other build in $dir to finish" >&2
  flock 9
fi

generator=()
if [[ ! -f $dir/CMakeCache.txt && -z ${CMAKE_GENERATOR:-} ]] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
# Ninja's step counter, whatever the caller's NINJA_STATUS says: the
# progress line reads it.
export NINJA_STATUS='[%f/%t] '

if ! $quiet; then
  cmake "${generator[@]}" -S "$top" -B "$dir" "$@" >/dev/null
  exec cmake --build "$dir" -j "$jobs" "${target[@]}"
fi

log=$dir/build.log
: >"$log"
status=0
cmake "${generator[@]}" -S "$top" -B "$dir" "$@" >>"$log" 2>&1 || status=$?
if [[ $status -eq 0 ]]; then
  cmake --build "$dir" -j "$jobs" "${target[@]}" 2>&1 | tee -a "$log" | "$top/tools/build_progress.sh" "himando: building in $dir" ||
    status=$?
fi
if [[ $status -ne 0 ]]; then
  cat "$log" >&2
  echo "himando: the build failed (log: $log)" >&2
  exit 1
fi
