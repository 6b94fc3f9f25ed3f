#!/usr/bin/env bash
# Builds the program alone, as ./run starts it:
#   build-run.sh [--quiet] [DIR]      (default: build-run/)
# Optimised as the suite's build is, without debugging information, each
# library compiled as one file, warnings not fatal, no tests and no
# benchmarks; DIR/himando is then the program, and what installs with it
# is built too (cmake --install DIR). ./test builds everything, warnings as
# errors, in build/.
set -euo pipefail
quiet=()
if [[ "${1:-}" == "--quiet" ]]; then
  quiet=(--quiet)
  shift
fi
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tools/build.sh" "${quiet[@]}" --target himando "${1:-$top/build-run}" -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
  -DHIMANDO_WERROR=OFF -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF
