#!/usr/bin/env bash
# Makes the Debian package from this build with CPack, as tools/package.sh
# does (but from this build's binary, not one built with dpkg-buildflags),
# into $HIMANDO_BUILD/package-test, for the package tests after it.
set -uo pipefail
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
out=$HIMANDO_BUILD/package-test
rm -rf "$out"
mkdir -p "$out"
"${CPACK:-cpack}" -G DEB --config "$HIMANDO_BUILD/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$out/cpack.log")"
debs=("$out"/himando_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no himando_*.deb in $out"
echo "PASS: ${debs[0]}"
