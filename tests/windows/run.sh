#!/usr/bin/env bash
# The Windows build's tests under Debian's wine, one after another:
#   tests/windows/run.sh ZIP LINUX_HIMANDO
# ZIP is the Windows build's himando-VERSION-win64.zip, whose himando.exe
# the tests run, LINUX_HIMANDO the Linux build's program its results are
# held against. The zip is unpacked, and the wine prefix made, once, here,
# for all of them (its first start takes seconds), in a folder of the run's
# own, without a display: the window's test starts wine's desktop on its own
# X server afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export HIMANDO_ZIP=$(realpath "$1") HIMANDO=$(realpath "$2")
export HIMANDO_SOURCE=${HIMANDO_SOURCE:-$(cd "$here/../.." && pwd)}
prefix_dir=$(mktemp -d)
unzip -q "$HIMANDO_ZIP" -d "$prefix_dir/unpacked"
export HIMANDO_UNPACKED=$prefix_dir/unpacked
export HIMANDO_EXE=$(echo "$prefix_dir"/unpacked/himando-*-win64/himando.exe)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix_dir"' EXIT
export WINEPREFIX=$prefix_dir/wine
# A home of the run's own: a new prefix links its user's folders (Pictures,
# where screenshots go) to the home's, which must not be the user's.
export HOME=$prefix_dir/home
mkdir -p "$HOME"
# Quiet, and without the .NET and HTML engines that a new prefix would
# offer to download.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
(unset DISPLAY WAYLAND_DISPLAY; wineboot --init >/dev/null 2>&1) || {
    echo "FAIL: wine could not make its prefix in $WINEPREFIX" >&2
    exit 1
}
wineserver -w
for t in zip replay settings window; do
    echo "== windows: $t"
    bash "$here/$t.sh"
    # Its wine server gone, with the desktop process it started on the
    # test's display (or none): the next test's first program starts them
    # anew.
    wineserver -w
done
