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
    # Twenty files to a clang-format, as many at once as there are cores.
    status=0
    out=$(printf '%s\0' "${files[@]}" |
        xargs -0 -n 20 -P "${HIMANDO_JOBS:-$(nproc)}" clang-format --style=file --dry-run --Werror 2>&1) || status=$?
    mapfile -t bad < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
    if [[ ${#bad[@]} -gt 0 ]]; then
        echo "not formatted (run tools/format.sh): ${bad[*]}" >&2
        exit 1
    elif [[ $status -ne 0 ]]; then
        echo "$out" >&2
        echo "format: clang-format failed" >&2
        exit 1
    fi
    echo "formatted: ${#files[@]} files"
else
    clang-format --style=file -i "${files[@]}"
fi
