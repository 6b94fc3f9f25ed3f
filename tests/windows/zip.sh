#!/usr/bin/env bash
# The zip: one folder of its own name holding himando.exe, README.txt (with
# Windows' line ends, for Notepad) and the licences of all that is in the
# program; himando.exe needs no DLL but Windows' own, and names its
# version.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/windows/windows_lib.bash"
folder=$(basename "$HIMANDO_ZIP" .zip)
expected="$folder/LICENSE.txt
$folder/NOTICE.txt
$folder/README.txt
$folder/himando.exe
$folder/licences/
$folder/licences/SDL2.txt
$folder/licences/gcc-runtime.txt
$folder/licences/giflib.txt
$folder/licences/libpng.txt
$folder/licences/mingw-w64.txt
$folder/licences/zlib.txt"
listed=$(unzip -Z1 "$HIMANDO_ZIP" | LC_ALL=C sort)
[[ $listed == "$expected" ]] || die "the zip holds: $(tr '\n' ' ' <<<"$listed")"
readme=$HIMANDO_UNPACKED/$folder/README.txt
[[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") ]] || die "README.txt has lines without Windows' line end"
grep -q 'Permission is granted to anyone to use this software for any purpose' "$HIMANDO_UNPACKED/$folder/licences/SDL2.txt" ||
    die "licences/SDL2.txt is not SDL's zlib licence"
grep -q 'Unifont' "$HIMANDO_UNPACKED/$folder/NOTICE.txt" || die "NOTICE.txt does not name Unifont"
grep -q 'MIT' "$HIMANDO_UNPACKED/$folder/LICENSE.txt" || die "LICENSE.txt is not the MIT licence"

# Every DLL it imports is one of Windows' own.
dlls=$(x86_64-w64-mingw32-objdump -p "$HIMANDO_EXE" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dll in $dlls; do
    case $dll in
        advapi32.dll | gdi32.dll | imm32.dll | kernel32.dll | msvcrt.dll | ole32.dll | oleaut32.dll | setupapi.dll | \
            shell32.dll | user32.dll | version.dll | winmm.dll) ;;
        *) die "himando.exe needs $dll, which is not Windows' own" ;;
    esac
done
version=$(win --version 2>&1 | head -1)
[[ $version == "himando $(sed -n 's/^project(himando VERSION \([0-9.]*\).*/\1/p' "$HIMANDO_SOURCE/CMakeLists.txt")" ]] ||
    die "himando.exe --version said: $version"
[[ $folder == "himando-${version#himando }-win64" ]] || die "the zip is named $folder for $version"
echo "PASS"
