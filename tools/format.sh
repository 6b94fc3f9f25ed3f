#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format (.clang-format):
#   tools/format.sh           rewrites every source file in place
#   tools/format.sh --check   changes nothing; fails naming the files that are not formatted
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' \
    'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' | while read -r f; do [[ -f $f ]] && echo "$f"; done)
if [[ "${1:-}" == "--check" ]]; then
    bad=()
    for f in "${files[@]}"; do
        clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
    done
    if [[ ${#bad[@]} -gt 0 ]]; then
        echo "not formatted (run tools/format.sh): ${bad[*]}" >&2
        exit 1
    fi
    echo "formatted: ${#files[@]} files"
else
    clang-format --style=file -i "${files[@]}"
fi
