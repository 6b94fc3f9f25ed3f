#!/usr/bin/env bash
# Builds himando for a browser with Debian's emscripten:
#   build-web.sh [--quiet] [--host-tools DIR] [OUT]
# OUT (default build-web/) then holds index.html, boot.js, index.js,
# index.wasm, the title box's picture title.png and the icon, and beside each but the PNGs
# FILE.gz (by zopfli where Debian's is installed, else gzip -9) and FILE.br
# (where Debian's brotli is), nothing else: a folder for any static web
# server, which sends a compressed copy to a browser that takes it. The
# build itself goes on in build-wasm/: host-tools/ natively (the generators
# of the Shift JIS and font tables, and of what the page takes from the C++,
# run on this machine), wasm/ by Emscripten. With
# --host-tools DIR these are a native build's that is there already
# (./test gives its own). With --quiet only a line counting each build's
# steps is shown (tools/build.sh), and the log when a build fails.
set -euo pipefail
quiet=()
host_tools=
while [[ $# -gt 0 ]]; do
    case "$1" in
        --quiet) quiet=(--quiet); shift ;;
        --host-tools) host_tools=$(realpath "$2"); shift 2 ;;
        *) break ;;
    esac
done
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build-web}
work=$top/build-wasm
export HIMANDO_JOBS=${HIMANDO_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
# em++ runs node scripts that need Debian's node-acorn and friends.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

command -v em-config >/dev/null || {
    echo "himando: em-config is missing (tools/deps.sh --web installs Debian's emscripten)" >&2
    exit 1
}
# One web build at a time: a second waits, then finds the page built.
mkdir -p "$work"
exec 8>"$work/.build-web.lock"
if ! flock -n 8; then
    echo "himando: waiting for the other web build to finish" >&2
    flock 8
fi
if [[ -z $host_tools ]]; then
    host_tools=$work/host-tools
    "$top/tools/build.sh" "${quiet[@]}" --target himando_make_cp932 --target himando_make_font \
        --target himando_make_page_files "$host_tools" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF
fi
# Each library compiled as one file (half em++'s time); Emscripten's
# toolchain file is what emcmake would add, without its line on standard
# error.
"$top/tools/build.sh" "${quiet[@]}" "$work/wasm" -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
    -DHIMANDO_HOST_TOOLS_DIR="$host_tools" \
    "-DCMAKE_TOOLCHAIN_FILE=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
mkdir -p "$out"
rm -rf "${out:?}"/*
cp "$work/wasm/index.html" "$work/wasm/boot.js" "$work/wasm/index.js" "$work/wasm/index.wasm" \
    "$work/wasm/title.png" "$work/wasm/himando.png" "$out/"
# Compressed once here at the highest levels, instead of by the server at
# each request: gzip by zopfli where Debian's is installed (the same format,
# a twentieth smaller than gzip -9). The PNG is compressed already.
for f in "$out"/*.html "$out"/*.js "$out"/*.wasm; do
    if command -v zopfli >/dev/null; then
        zopfli --i15 "$f"
    else
        gzip -9 -n -k "$f"
    fi
    if command -v brotli >/dev/null; then
        brotli -q 11 -k "$f"
    fi
done
