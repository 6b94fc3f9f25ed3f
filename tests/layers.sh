#!/usr/bin/env bash
# The floors of the source tree: each includes only what lies below it.
#   machine                      the standard library and itself
#   platform                     + machine
#   render                       + machine, libpng
#   app, input, check (program)  the platform's headers, each other, the standard library
#   host                         anything
# Fails naming every include that breaks this.
set -uo pipefail
src=${1:?usage: layers.sh SRC_DIR}
bad=0

# allowed FLOOR REGEX-OF-QUOTED-INCLUDES REGEX-OF-ANGLE-INCLUDES
allowed() {
    local floor=$1 quoted=$2 angle=$3 file line inc
    while IFS= read -r file; do
        while IFS= read -r line; do
            if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
                inc=${BASH_REMATCH[1]}
                [[ $inc =~ $quoted ]] && continue
            elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
                inc=${BASH_REMATCH[1]}
                [[ $inc =~ $angle ]] && continue
            else
                continue
            fi
            echo "${file#"$src"/}: $floor may not include $inc" >&2
            bad=1
        done <"$file"
    done < <(find "$src/$floor" -name '*.h' -o -name '*.cpp' | sort)
}

std='^[a-z_0-9]+$'  # the C++ standard library's headers have no extension
allowed machine '^(machine/)?[a-z_0-9]+\.h$' "$std"
allowed platform '^((machine|platform)/)?[a-z_0-9]+\.h$' "$std"
allowed render '^((machine|render)/)?[a-z_0-9]+\.h$' "$std|^png\.h$"
for program in app input check; do
    allowed "$program" '^(platform/(console|graphics|sjis_text)\.h|(app|input|check)/[a-z_0-9]+\.h)$' "$std"
done

[[ $bad -eq 0 ]] && echo "PASS"
exit $bad
