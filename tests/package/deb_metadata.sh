#!/usr/bin/env bash
# What desktops and software centres read from the package: the AppStream
# metainfo (with its desktop entry and icons, as appstreamcli finds them in
# the unpacked tree) and the desktop entry pass their validators; the icons
# at the hicolor sizes are the SVG's rendering (tools/make_icons.sh).
set -uo pipefail
source "$(dirname "$0")/deb_lib.bash"
unpack_deb

metainfo=$root/usr/share/metainfo/io.github.himando.himando.metainfo.xml
out=$(appstreamcli validate --no-net --strict --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
out=$(appstreamcli validate-tree --no-net --strict --pedantic "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
desktop=$root/usr/share/applications/io.github.himando.himando.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"

# The metainfo says what the README and the desktop entry say.
version=$("$HIMANDO" --version | head -1)
grep -q "<release version=\"${version#himando }\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" ||
    fail "the metainfo's releases lack $version"
grep -q '<launchable type="desktop-id">io.github.himando.himando.desktop</launchable>' "$metainfo" ||
    fail "the metainfo launches no io.github.himando.himando.desktop"
grep -q 'docs/images/check-screen.png</image>' "$metainfo" || fail "the metainfo shows not the README's screenshot"

# Each committed icon is the SVG drawn at its size, within rounding.
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
for icon in "$HIMANDO_SOURCE"/data/icons/*.png; do
    size=$(basename "$icon" .png)
    rsvg-convert --width "${size%x*}" --height "${size#*x}" "$HIMANDO_SOURCE/data/himando.svg" -o "$work/$size.png" ||
        fail "rsvg-convert failed"
    error=$(compare -metric RMSE "$icon" "$work/$size.png" null: 2>&1 | sed -n 's/.*(\(.*\))/\1/p')
    awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.01) }' ||
        fail "data/icons/$size.png is not data/himando.svg's rendering (RMSE ${error:-?}): run tools/make_icons.sh"
done
echo "PASS"
