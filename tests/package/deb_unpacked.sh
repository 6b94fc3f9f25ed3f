#!/usr/bin/env bash
# The package, unpacked into a temporary folder: its control fields, where
# its files are, and the unpacked program and manual page work: --version,
# the example session of docs/replay.md, man -l.
set -uo pipefail
source "$(dirname "$0")/deb_lib.bash"
unpack_deb

field() { dpkg-deb --field "$deb" "$1"; }
version=$("$HIMANDO" --version | head -1)
[[ $(field Package) == himando ]] || fail "Package: $(field Package)"
[[ "himando $(field Version)" == "$version" ]] || fail "Version: $(field Version), the program says $version"
[[ $(field Architecture) == $(dpkg --print-architecture) ]] || fail "Architecture: $(field Architecture)"
[[ $(field Section) == science ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ $(field Description | wc -l) -ge 4 ]] || fail "no long description: $(field Description)"
grep -q 'English gloss' <<<"$(field Description)" || fail "the long description does not tell of the gloss"
# Depends comes from the libraries the binary needs (dpkg-shlibdeps).
depends=$(field Depends | tr ',' '\n' | awk '{ print $1 }')
for library in libc6 libsdl2-2.0-0 libncursesw6 libpng16-16 libstdc++6; do
    grep -qxF "$library" <<<"$depends" || fail "Depends lacks $library: $(field Depends)"
done

doc=$root/usr/share/doc/himando
for f in usr/bin/himando usr/share/man/man1/himando.1.gz usr/share/doc/himando/copyright \
    usr/share/doc/himando/changelog.gz usr/share/doc/himando/replay.md usr/share/doc/himando/NOTICE \
    usr/share/applications/io.github.himando.himando.desktop \
    usr/share/metainfo/io.github.himando.himando.metainfo.xml usr/share/icons/hicolor/scalable/apps/himando.svg; do
    [[ -f $root/$f ]] || fail "the package lacks /$f"
done
# the icon at the hicolor sizes (lintian checks that each is of its folder's size)
for size in 16 22 24 32 48 64 128 256; do
    [[ -f $root/usr/share/icons/hicolor/${size}x$size/apps/himando.png ]] || fail "the package has no ${size}x$size icon"
done
# The plain install's copies are left out: Debian's copyright file stands for LICENSE.
for f in usr/share/man/man1/himando.1 usr/share/doc/himando/LICENSE; do
    [[ -e $root/$f ]] && fail "the package holds /$f"
done
grep -q '^License: Expat$' "$doc/copyright" && grep -q '^License: GPL-2+$' "$doc/copyright" ||
    fail "the copyright file names not both licences"
zcat "$doc/changelog.gz" | head -1 | grep -q "^himando (${version#himando }) " ||
    fail "the changelog's latest entry is not $version"

# The unpacked program runs, headless through the example session too.
program=$root/usr/bin/himando
[[ $("$program" --version | head -1) == "$version" ]] || fail "the unpacked himando --version: $("$program" --version)"
HIMANDO=$program bash "$HIMANDO_SOURCE/tests/e2e/check_example_session.sh" ||
    fail "the unpacked himando fails the example session"

# Its manual page, read by man from the package's file.
page=$(MANWIDTH=80 man -l -P cat "$root/usr/share/man/man1/himando.1.gz" 2>&1) || fail "man -l: $page"
grep -q "himando - an obesity checker" <<<"$page" || fail "man -l shows no NAME: $page"
grep -q "^EXIT STATUSES" <<<"$page" || fail "man -l shows no exit statuses"
grep -q "${version#himando }" <<<"$page" || fail "the manual page does not name $version"
echo "PASS"
