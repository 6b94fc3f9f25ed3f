#!/usr/bin/env bash
# Configures and builds one build folder: build.sh [--quiet] DIR [CMAKE OPTIONS...]
# With --quiet nothing is shown unless the build fails.
set -euo pipefail
quiet=false
if [[ "${1:-}" == "--quiet" ]]; then
  quiet=true
  shift
fi
dir=$1
shift
top=$(cd "$(dirname "$0")/.." && pwd)
if $quiet; then
  [[ -x "$dir/himando" ]] || echo "himando: building in $dir (the first build takes a minute)" >&2
  mkdir -p "$dir"
  log="$dir/build.log"
  if ! { cmake -S "$top" -B "$dir" "$@" && cmake --build "$dir" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "himando: the build failed (log: $log)" >&2
    exit 1
  fi
else
  cmake -S "$top" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
fi
