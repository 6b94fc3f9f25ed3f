#!/usr/bin/env bash
# Builds the Debian package himando_VERSION_ARCH.deb in DIR (build-deb/ by
# default) and prints its path:
#   tools/package.sh [DIR]
# The program is built as Debian builds its packages, with dpkg-buildflags'
# compiler and linker flags and every hardening feature, for /usr; CPack's
# DEB generator then packs it (cmake/package.cmake), its files dated as the
# latest changelog entry.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$top/build-deb}")
"$top/tools/deps.sh" --package

cd "$top" # dpkg-buildflags maps the paths under here to "." in the debugging information
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
"$top/tools/build.sh" --quiet "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DHIMANDO_WERROR=OFF -DHIMANDO_TESTS=OFF -DHIMANDO_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"

rm -f "$dir"/himando_*.deb
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$top/data/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
if ! (cd "$dir" && cpack -G DEB) >"$dir/package.log" 2>&1; then
    cat "$dir/package.log" >&2
    echo "himando: cpack failed (log: $dir/package.log)" >&2
    exit 1
fi
ls "$dir"/himando_*.deb
