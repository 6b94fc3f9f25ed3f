#!/usr/bin/env bash
# The gloss as each room shows it (tests/gloss/rooms.txt): the first lines
# of the gloss at each screen of tests/gloss/session.txt (and at the
# start-up failure of failure.txt), as the replay reaches them, as many as
# the room holds. What the rooms show is made anew from the gloss and
# compared with the table whole. The replay with --gloss says the same in
# each snapshot; without it, nothing.
set -uo pipefail
: "${HIMANDO:?HIMANDO must name the himando binary}"
: "${HIMANDO_GLOSS_DUMP:?HIMANDO_GLOSS_DUMP must name the himando_gloss_dump binary}"
: "${HIMANDO_SOURCE:?HIMANDO_SOURCE must name the source tree}"
gloss_dir=$HIMANDO_SOURCE/tests/gloss
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$HIMANDO_GLOSS_DUMP" --replay "$gloss_dir/session.txt" --out "$work/session" || fail "the gloss dump failed"
"$HIMANDO_GLOSS_DUMP" --replay "$gloss_dir/failure.txt" --out "$work/failure" --driver-error -3 ||
    fail "the gloss dump of the start-up failure failed"
mkdir "$work/dump" && cp "$work/session/"*.txt "$work/dump" && cp "$work/failure/failure.txt" "$work/dump"
mapfile -t screens < <(sed -n 's/.*snap \([a-z_]*\).*/\1/p' "$gloss_dir/session.txt")
screens+=(final failure)

{
    sed '/^$/q' "$gloss_dir/rooms.txt"  # its heading, to the first blank line
    first=true
    while IFS= read -r heading; do
        $first || echo
        first=false
        echo "$heading"
        [[ $heading =~ ^==\ [^:]*:\ ([0-9]+)\ line ]] || fail "a room without its number of lines: $heading"
        size=${BASH_REMATCH[1]}
        for screen in "${screens[@]}"; do
            echo "-- $screen"
            head -n "$size" "$work/dump/$screen.txt"
        done
    done < <(grep '^== ' "$gloss_dir/rooms.txt")
} >"$work/rooms.txt"
if ! diff -u "$gloss_dir/rooms.txt" "$work/rooms.txt" >&2; then
    cp "$work/rooms.txt" "${TMPDIR:-/tmp}/rooms.txt.new"
    fail "tests/gloss/rooms.txt is not what the gloss shows (made anew: ${TMPDIR:-/tmp}/rooms.txt.new)"
fi

# The replay's snapshots with --gloss: a "gloss" of the same lines.
"$HIMANDO" --replay "$gloss_dir/session.txt" --out "$work/replay" --gloss >/dev/null || fail "the replay failed"
for screen in "${screens[@]::${#screens[@]}-1}"; do
    /usr/bin/python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))["gloss"]))' \
        "$work/replay/$screen.json" >"$work/replay/$screen.gloss" || fail "$screen.json has no gloss"
    diff -u "$work/dump/$screen.txt" "$work/replay/$screen.gloss" >&2 ||
        fail "the replay's snapshot $screen says another gloss than the gloss dump"
done
"$HIMANDO" --replay "$gloss_dir/session.txt" --out "$work/plain" >/dev/null || fail "the replay failed"
grep -l '"gloss"' "$work/plain/"*.json && fail "without --gloss the snapshots hold a gloss"
echo PASS
