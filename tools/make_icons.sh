#!/usr/bin/env bash
# Renders the icon data/himando.svg at the hicolor theme's sizes into
# data/icons/SIZExSIZE.png, with rsvg-convert (Debian package librsvg2-bin).
# The PNGs are committed, so that building himando needs no SVG renderer:
# run this after changing the SVG (a test compares them with its rendering).
# The install rules take every PNG in data/icons. The Windows program's
# icon, data/windows/himando.ico, holds the same PNGs.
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
# The ICO: each size's PNG as it stands (Windows reads PNGs in an ICO
# since Vista), a directory of them first.
/usr/bin/python3 - "$top/data/icons" "$top/data/windows/himando.ico" <<'PY'
import struct, sys
sizes = [16, 24, 32, 48, 64, 128, 256]
pngs = [open(f"{sys.argv[1]}/{n}x{n}.png", "rb").read() for n in sizes]
out = struct.pack("<HHH", 0, 1, len(pngs))
offset = 6 + 16 * len(pngs)
for n, png in zip(sizes, pngs):
    out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
open(sys.argv[2], "wb").write(out + b"".join(pngs))
PY
