#!/usr/bin/env bash
# The floors of the source tree: each includes only what lies below it.
#   machine                       the standard library and itself
#   platform                      + machine
#   render                        + machine, libpng
#   shell, input, check (program) the platform's headers, each other, the standard library; the
#                                 machine's key values and Shift JIS only as the platform offers them
#   host/core                     + machine, platform, the program's entry; the system's C headers;
#                                 no SDL, curses, X11 or emscripten
#   host/audio                    + host/core, machine; SDL
#   host/replay                   + host/core, machine, render, giflib
#   host/window                   + host/core, host/audio, machine, render; SDL, X11
#   host/terminal                 + host/core, host/audio, machine; curses
#   host/web                      + host/core, machine, render; emscripten
#   app                           + host/core and each host's entry header
# A host never includes another host. Fails naming every include that breaks this.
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
posix='^(fcntl|getopt|langinfo|poll|pthread|signal|unistd)\.h$|^sys/[a-z]+\.h$'
own='[a-z_0-9]+\.h'  # a header of the folder's own, by its bare name
allowed machine "^(machine/)?$own\$" "$std"
allowed platform "^((machine|platform)/)?$own\$" "$std"
allowed render "^((machine|render)/)?$own\$" "$std|^png\.h$"
for program in shell input check; do
    allowed "$program" '^(platform/(console|graphics|keys|sjis_text)\.h|(shell|input|check)/[a-z_0-9]+\.h)$' "$std"
done

below="machine/$own|platform/$own"
allowed host/core "^($own|host/core/$own|$below|shell/shell\.h)\$" "$std|$posix"
allowed host/audio "^($own|host/(core|audio)/$own|machine/$own)\$" "$std|$posix|^SDL(_[a-z]+)?\.h$"
allowed host/replay "^($own|host/(core|replay)/$own|machine/$own|render/$own)\$" "$std|$posix|^gif_lib\.h$"
allowed host/window "^($own|host/(core|audio|window)/$own|machine/$own|render/$own)\$" "$std|$posix|^SDL(_[a-z]+)?\.h$|^X11/[A-Za-z]+\.h$"
allowed host/terminal "^($own|host/(core|audio|terminal)/$own|machine/$own)\$" "$std|$posix|^(curses|term)\.h$"
allowed host/web "^($own|host/(core|web)/$own|machine/$own|render/$own)\$" "$std|$posix|^emscripten(\.h|/eventloop\.h)$"
allowed app "^($own|app/$own|host/core/$own|host/(replay|window|terminal)/[a-z]+_host\.h)\$" "$std|$posix"

[[ $bad -eq 0 ]] && echo "PASS"
exit $bad
