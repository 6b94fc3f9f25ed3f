#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) and cppcheck over the program's
# sources, as a build folder compiles them:
#   lint.sh BUILD_DIR
# Prints what they find and fails when either finds anything. The build
# folder must have been configured (its compile_commands.json) and its
# Shift JIS table made (generated/machine/cp932_table.h): a build that has
# run once has both.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: lint.sh BUILD_DIR}
db=$build/compile_commands.json
[[ -f $db ]] || {
    echo "lint: no $db (configure $build first)" >&2
    exit 1
}
for tool in clang-tidy cppcheck; do
    command -v "$tool" >/dev/null || {
        echo "lint: $tool is missing (tools/deps.sh --test installs it)" >&2
        exit 1
    }
done
jobs=${HIMANDO_JOBS:-$(nproc)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# What the build compiles of src/: each source on its own, or in a unity
# build the one file of each library that includes its sources (their
# headers parsed once, the same checks on the same code: less than half the
# time). The build without unity (./test's g++ build) is the one that shows
# that each source also compiles alone.
/usr/bin/python3 - "$db" "$top/src/" >"$out/files" <<'PY'
import json, re, sys
db, src = sys.argv[1], sys.argv[2]
def lints(path):
    if path.startswith(src):
        return True
    if re.search(r"/Unity/unity_[^/]*$", path):
        with open(path) as f:
            return any(m.group(1).startswith(src) for m in re.finditer(r'^#include "([^"]*)"', f.read(), re.M))
    return False
print("\n".join(sorted({e["file"] for e in json.load(open(db)) if lints(e["file"])})))
PY
[[ -s $out/files ]] || {
    echo "lint: $db names no file of src/" >&2
    exit 1
}

bad=0
# The compile commands copied first: the build may go on in its folder meanwhile.
cp "$db" "$out/compile_commands.json"
xargs -P "$jobs" -n 1 clang-tidy -p "$out" --quiet <"$out/files" >"$out/tidy" 2>"$out/tidy.err" || bad=1
if grep -qE '(error|warning):' "$out/tidy"; then
    grep -E '(error|warning):' "$out/tidy" | sed "s|$top/||" | sort -u >&2
    bad=1
elif [[ $bad -ne 0 ]]; then
    cat "$out/tidy" "$out/tidy.err" >&2
fi

# The web host's files too, whose headers (emscripten's) cppcheck is spared.
cppcheck --enable=warning,performance,portability --std=c++20 --quiet --error-exitcode=1 -j "$jobs" \
    -I "$top/src" -I "$build/generated" --suppress=missingIncludeSystem --suppress=missingInclude --inline-suppr \
    $(find "$top/src" -name '*.cpp' | sort) 2>"$out/cppcheck" || bad=1
if [[ -s $out/cppcheck ]]; then
    sed "s|$top/||" "$out/cppcheck" >&2
    bad=1
fi

[[ $bad -eq 0 ]] && echo "lint: clang-tidy and cppcheck find nothing"
exit $bad
