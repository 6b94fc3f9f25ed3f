# For the package tests: fail, the package that deb_build.sh made, and that
# package unpacked into a temporary folder (never installed).
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
debs=("$HIMANDO_BUILD"/package-test/himando_*.deb)
[[ -f ${debs[0]} ]] || fail "no package in $HIMANDO_BUILD/package-test (the test package.deb makes it)"
deb=${debs[0]}
unpack_deb() {
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x $deb failed"
}
