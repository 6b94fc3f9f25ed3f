#!/usr/bin/env bash
# The settings file on Windows: %APPDATA%\himando\himando.conf, written by
# --write-config as on Linux, a bad line told naming the file and the line
# while the rest is taken, and a --config file named in Japanese, found
# through the wide names of Windows.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/windows/windows_lib.bash"
cd "$work"

win --write-config --scale 3 --mute 2>stderr || die "--write-config failed: $(cat stderr)"
conf=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/himando/himando.conf' | head -1)
[[ -n $conf ]] || die "no himando.conf under %APPDATA%: $(cat stderr)"
grep -q '^himando: the settings written into C:\\users\\[^\\]*\\AppData\\Roaming\\himando\\himando.conf$' stderr ||
    die "--write-config said: $(cat stderr)"
"$HIMANDO" --config linux.conf --write-config --scale 3 --mute 2>/dev/null
cmp -s "$conf" linux.conf || die "the file written differs from the Linux build's: $(diff "$conf" linux.conf)"

printf 'scale = 5\r\nscal = 2\r\n' >"$conf"
win --write-config 2>stderr || die "--write-config failed: $(cat stderr)"
grep -q '^himando: C:\\.*\\himando.conf, line 2: no setting is named .scal.; the line is left out$' stderr ||
    die "the bad line was told so: $(cat stderr)"
grep -q '^scale = 5$' "$conf" || die "the good line was not taken: $(cat "$conf")"

printf 'colors = 8\n' >設定.conf
before=$(ls | sort)
win --config 設定.conf --write-config 2>stderr || die "--config 設定.conf --write-config failed: $(cat stderr)"
[[ $(ls | sort) == "$before" ]] || die "a file of another name was made: $(ls)"
grep -q '^colors = 8$' 設定.conf || die "設定.conf was not read and written: $(cat 設定.conf)"
echo "PASS"
