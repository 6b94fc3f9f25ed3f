# Sourced by the tests that hold a host to rooms.txt: the room's lines of
# each screen, and session.txt's screens as steps.
gloss_dir=$HIMANDO_SOURCE/tests/gloss

# The lines room ROOM (its name, as after "== " in rooms.txt) shows of the
# screen NAME, one a line.
room_lines() {
    awk -v room="$1" -v screen="$2" '
        /^== / { in_room = (substr($0, 4, length(room) + 1) == room ":"); next }
        /^-- / { in_screen = in_room && substr($0, 4) == screen; next }
        /^$/ { in_screen = 0; next }
        in_screen { print }' "$gloss_dir/rooms.txt"
}

# The number of lines room ROOM shows.
room_size() { sed -n "s/^== $1: \([0-9]*\) line.*/\1/p" "$gloss_dir/rooms.txt"; }

# session.txt's untimed screens as steps, "NAME KEYS...", a line each (the
# last line's keys, which lead to no snapshot, under the name "end").
session_steps() {
    sed -e '/^#/d' -e '/@/d' "$gloss_dir/session.txt" | while IFS= read -r line; do
        if [[ $line == *"snap "* ]]; then
            echo "${line##*snap } ${line%snap *}"
        else
            echo "end $line"
        fi
    done
}
