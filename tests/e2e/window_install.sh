#!/usr/bin/env bash
# `cmake --install` puts the program, its manual page, the desktop entry, its
# metainfo and the icons in the usual places under the prefix, and they work
# from there.
set -uo pipefail
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
build=$(dirname "$HIMANDO")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/himando share/man/man1/himando.1 share/applications/io.github.himando.himando.desktop \
    share/metainfo/io.github.himando.himando.metainfo.xml share/icons/hicolor/scalable/apps/himando.svg \
    share/doc/himando/replay.md share/doc/himando/LICENSE share/doc/himando/NOTICE; do
    [[ -f $prefix/$f ]] || fail "$f is not installed"
done
# The Debian package's own files stay out of a plain install.
for f in share/man/man1/himando.1.gz share/doc/himando/copyright share/doc/himando/changelog.gz; do
    [[ -e $prefix/$f ]] && fail "$f is installed"
done
[[ -x $prefix/bin/himando ]] || fail "bin/himando is not executable"
# The installed program is stripped: no symbol table, no debugging sections.
if readelf -S "$prefix/bin/himando" | grep -Eq '\.symtab|\.debug_'; then
    fail "bin/himando is not stripped"
fi
# The manual page points to the replay documentation where it is installed.
grep -q 'share/doc/himando/replay\.md' "$prefix/share/man/man1/himando.1" ||
    fail "the manual page does not point to the installed replay.md"
"$prefix/bin/himando" --version | grep -q '^himando ' || fail "the installed himando does not run"
# Its window comes from the window's library where it is installed (SDL's
# dummy video driver: no display needed); 2 at the menu ends the run.
echo 2 >"$prefix/quit.txt"
out=$(SDL_VIDEODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$prefix/bin/himando" --window --mute --replay "$prefix/quit.txt" --speed 8 2>&1)
status=$?
[[ $status -eq 0 && -z $out ]] || fail "the installed himando's window: status $status: $out"
# The manual page carries the program's own version.
version=$("$prefix/bin/himando" --version | head -1)
grep -q "^\.TH HIMANDO 1 \"[0-9-]*\" \"$version\"" "$prefix/share/man/man1/himando.1" ||
    fail "the manual page does not name $version"

# The desktop entry starts the installed program in its window, with the icon.
desktop=$prefix/share/applications/io.github.himando.himando.desktop
grep -qx 'Exec=himando --window' "$desktop" || fail "the desktop entry does not start the window"
# The gloss as the locale has it, and an action each to decide it.
for option in --gloss --no-gloss; do
    grep -qx "Exec=himando --window $option" "$desktop" || fail "the desktop entry has no action with $option"
done
grep -qx 'Icon=himando' "$desktop" || fail "the desktop entry names no icon"
grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is no application"
# The icon at each of the hicolor theme's usual sizes, each in its own size.
for size in 16 22 24 32 48 64 128 256; do
    identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/himando.png" 2>/dev/null |
        grep -qx "${size}x$size" || fail "the ${size}x$size icon is not a ${size}x$size image"
done

# The manual page formats without a warning and covers the options and the
# replay script.
if command -v groff >/dev/null; then
    out=$(groff -t -man -Tutf8 -ww "$prefix/share/man/man1/himando.1" 2>&1 >/dev/null)
    [[ -z $out ]] || fail "the manual page gives warnings: $out"
fi
page=$prefix/share/man/man1/himando.1
for option in $("$HIMANDO" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -q -- "${option//-/\\\\-}" "$page" || fail "the manual page does not document $option"
done
for token in RET KPDOT 0x snap '@'; do
    grep -q -- "$token" "$page" || fail "the manual page's replay scripts lack $token"
done
echo "PASS"
