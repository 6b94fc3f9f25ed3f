#!/usr/bin/env bash
# Builds himando for a browser with Debian's emscripten: build-web.sh [--quiet] [OUT]
# OUT (default build-web/) then holds index.html, index.js, index.wasm and
# the icon, and beside each but the icon FILE.gz (by zopfli where Debian's
# is installed, else gzip -9) and FILE.br (where Debian's brotli is),
# nothing else: a folder for any static web server, which sends a
# compressed copy to a browser that takes it. The build
# itself goes on in build-wasm/: host-tools/ natively (the generators of the
# Shift JIS and font tables run on this machine), wasm/ by Emscripten.
# With --quiet nothing is shown unless the build fails.
set -euo pipefail
quiet=false
if [[ "${1:-}" == "--quiet" ]]; then
    quiet=true
    shift
fi
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build-web}
work=$top/build-wasm
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
# em++ runs node scripts that need Debian's node-acorn and friends.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build() {
    cmake -S "$top" -B "$work/host-tools" -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF >/dev/null
    cmake --build "$work/host-tools" -j "$jobs" --target himando_make_cp932 himando_make_font
    emcmake cmake -S "$top" -B "$work/wasm" -DCMAKE_BUILD_TYPE=Release -DHIMANDO_HOST_TOOLS_DIR="$work/host-tools" \
        >/dev/null
    cmake --build "$work/wasm" -j "$jobs"
}

command -v emcmake >/dev/null || {
    echo "himando: emcmake is missing (tools/deps.sh --web installs Debian's emscripten)" >&2
    exit 1
}
mkdir -p "$work"
if $quiet; then
    log=$work/build.log
    if ! build >"$log" 2>&1; then
        cat "$log" >&2
        echo "himando: the web build failed (log: $log)" >&2
        exit 1
    fi
else
    build
fi
mkdir -p "$out"
rm -rf "${out:?}"/*
cp "$work/wasm/index.html" "$work/wasm/index.js" "$work/wasm/index.wasm" "$work/wasm/himando.png" "$out/"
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
