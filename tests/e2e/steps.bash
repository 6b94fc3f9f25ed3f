# Sourced by the tests that walk a session step by step: each step is
# "NAME KEYS...", the replay keys that lead to the screen snapshot NAME.

# The replay script of the steps: each one's keys, then "snap NAME", a line each.
steps_script() {
    local s name tokens
    for s in "$@"; do
        read -r name tokens <<<"$s"
        printf '%s snap %s\n' "$tokens" "$name"
    done
}
