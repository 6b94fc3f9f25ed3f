#!/usr/bin/env bash
# Cross-builds himando for 64-bit Windows with Debian's mingw-w64 and packs
# it, then prints the zip's path:
#   build-windows.sh [--quiet] [--werror] [--host-tools DIR] [OUT]
# OUT (default build-windows/) then holds himando-VERSION-win64.zip
# (himando.exe, README.txt, the licences). The libraries it links come from
# tools/windows-deps.sh, built once and kept outside the clone. The build
# goes on in OUT: host-tools/ natively (the generators of the Shift JIS and
# font tables run on this machine), win64/ for Windows. With --host-tools
# DIR the generators are a native build's that is there already (./test
# gives its own). With --quiet only a line counting each build's steps is
# shown (tools/build.sh), and the log when a build fails; with --werror
# warnings are errors, as in ./test.
set -euo pipefail
quiet=()
werror=OFF
host_tools=
while [[ $# -gt 0 ]]; do
    case "$1" in
        --quiet) quiet=(--quiet); shift ;;
        --werror) werror=ON; shift ;;
        --host-tools) host_tools=$(realpath "$2"); shift 2 ;;
        *) break ;;
    esac
done
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/build-windows}")

"$top/tools/deps.sh" --windows
prefix=$("$top/tools/windows-deps.sh")
if [[ -z $host_tools ]]; then
    host_tools=$out/host-tools
    "$top/tools/build.sh" "${quiet[@]}" --target himando_make_cp932 --target himando_make_font "$host_tools" \
        -DCMAKE_BUILD_TYPE=Release -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF
fi
# Each library compiled as one file, as ./run builds.
"$top/tools/build.sh" "${quiet[@]}" "$out/win64" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DCMAKE_UNITY_BUILD=ON -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF -DHIMANDO_WERROR="$werror" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DHIMANDO_WIN64_PREFIX="$prefix" \
    -DHIMANDO_WIN64_LICENCES="$prefix/licences" -DHIMANDO_HOST_TOOLS_DIR="$host_tools"

rm -f "$out"/himando-*-win64.zip
if ! (cd "$out/win64" && cpack -G ZIP -B "$out/win64/package") >"$out/win64/package.log" 2>&1; then
    cat "$out/win64/package.log" >&2
    echo "himando: cpack failed (log: $out/win64/package.log)" >&2
    exit 1
fi
mv "$out/win64/package"/himando-*-win64.zip "$out/"
ls "$out"/himando-*-win64.zip
