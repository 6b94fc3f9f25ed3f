#!/usr/bin/env bash
# Renders the icon data/himando.svg at the hicolor theme's sizes into
# data/icons/SIZExSIZE.png, with rsvg-convert (Debian package librsvg2-bin).
# The PNGs are committed, so that building himando needs no SVG renderer:
# run this after changing the SVG (a test compares them with its rendering).
# The install rules take every PNG in data/icons.
#   tools/make_icons.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
command -v rsvg-convert >/dev/null || {
    echo "himando: make_icons.sh needs rsvg-convert (apt-get install librsvg2-bin)" >&2
    exit 1
}
mkdir -p "$top/data/icons"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" "$top/data/himando.svg" -o "$top/data/icons/${size}x${size}.png"
done
