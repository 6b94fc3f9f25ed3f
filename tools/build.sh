#!/usr/bin/env bash
# Configures (once) and builds one build folder: build.sh DIR [CMAKE OPTIONS...]
set -euo pipefail
dir=$1
shift
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
