#!/usr/bin/env bash
# tests/layers.sh against a copy of the source tree with includes planted
# that break HACKING.md's table of floors, a folder in no row, and a row
# whose folder is gone: it fails naming each of them, and nothing else.
# HIMANDO_SOURCE: the source tree.
set -uo pipefail
: "${HIMANDO_SOURCE:?HIMANDO_SOURCE must name the source tree}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cp -r "$HIMANDO_SOURCE/src" "$work/src"
# shellcheck disable=SC2016 # the table's backticks
sed 's/^| `app` |/| `ghost` | a floor that is gone | `machine` |\n&/' "$HIMANDO_SOURCE/HACKING.md" >"$work/HACKING.md"

plant() { printf '#include %s\n' "${@:2}" >"$work/src/$1"; }
plant host/terminal/planted.cpp '"host/window/screen.h"' '"screen.h"' '"cell_view.h"' '<unistd.h>' '<curses.h>'
plant check/planted.cpp '<SDL.h>' '"platform/binding.h"' '"platform/console.h"' '"input/input.h"' '<cstdio>'
plant gloss/planted.h '"host/core/options.h"' '"check/layout.h"' '<unistd.h>'
plant machine/planted.h '"platform/console.h"' '<poll.h>'
plant app/planted.cpp '"host/window/screen.h"' '"host/window/window_host.h"'
mkdir "$work/src/extra" && plant extra/x.h '<cstdint>'

out=$(bash "$HIMANDO_SOURCE/tests/layers.sh" "$work/src" "$work/HACKING.md" 2>&1) && fail "layers.sh passed: $out"
expected="$work/HACKING.md names the floor ghost, which $work/src lacks
extra/x.h: its folder extra is in no row of $work/HACKING.md's floors
machine/planted.h: machine may not include platform/console.h
machine/planted.h: machine may not include poll.h
check/planted.cpp: check may not include SDL.h
check/planted.cpp: check may not include platform/binding.h
gloss/planted.h: gloss may not include host/core/options.h
gloss/planted.h: gloss may not include unistd.h
host/terminal/planted.cpp: host/terminal may not include host/window/screen.h
host/terminal/planted.cpp: host/terminal may not include screen.h
app/planted.cpp: app may not include host/window/screen.h"
diff <(sort <<<"$expected") <(sort <<<"$out") >&2 || fail "layers.sh did not name exactly the planted faults"

# The tree as it is keeps to the table.
bash "$HIMANDO_SOURCE/tests/layers.sh" "$HIMANDO_SOURCE/src" >/dev/null || fail "the source tree breaks its floors"
echo PASS
