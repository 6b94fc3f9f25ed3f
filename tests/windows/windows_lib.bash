# Shared by the Windows build's tests: himando.exe run by wine. Sourced, not
# run; needs HIMANDO_EXE, HIMANDO (the Linux build) and WINEPREFIX (made by
# run.sh).

work=$(mktemp -d)
trap '[[ -n ${KEEP_WORK:-} ]] && echo "work: $work" >&2 || rm -rf "$work"' EXIT

die() {
    echo "FAIL: $*" >&2
    exit 1
}

# The Windows build with these arguments.
win() { wine "$HIMANDO_EXE" "$@"; }
