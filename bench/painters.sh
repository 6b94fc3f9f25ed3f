#!/usr/bin/env bash
# The terminal's painters against each other, on pseudo-terminals that answer
# the start's question at once as plain xterm (cells), xterm as a VT340
# (sixel) and kitty do (bench/pty_painters.cpp), in turn, round by round:
# the median time from exec to the first frame, its ratio to the cell
# painter's, and the bytes a digit typed into the height's field costs.
#   bench/painters.sh [BUILD_DIR] [ROUNDS] [SIZE]
# SIZE: COLSxROWS,WIDTHxHEIGHT of the terminal (default 220x64,1320x832, where
# the picture is shown at 2x; 120x40,720x520 shows it at 1x).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
rounds=${2:-15}
size=${3:-220x64,1320x832}
"$build/bench/pty_painters" --rounds "$rounds" --size "$size" "$build/himando" | /usr/bin/python3 -c '
import statistics, sys
first, digit = {}, {}
for line in sys.stdin:
    name, us, bytes_ = line.split()
    first.setdefault(name, []).append(float(us))
    digit.setdefault(name, []).append(int(bytes_))
cells = statistics.median(first["cells"])
print("| painter | first frame | ratio to cells | bytes a digit costs |")
print("|---|---|---|---|")
for name in ("cells", "sixel", "kitty"):
    f = statistics.median(first[name])
    print(f"| {name} | {f / 1000:.1f} ms | {f / cells:.2f} | {statistics.median(digit[name]):.0f} |")
' 
