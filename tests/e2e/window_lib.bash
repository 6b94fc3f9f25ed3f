# Shared by the window tests: an X server of their own (Xvfb), himando in a
# window on it, screenshots compared with the replay's frames. Sourced, not
# run; needs HIMANDO and HIMANDO_SOURCE.

e2e=$HIMANDO_SOURCE/tests/e2e
work=$(mktemp -d)
xvfb_pid=
himando_pid=
# start_xvfb: an X server on a free display, without a window manager
# shellcheck source=tools/xvfb.bash
source "$HIMANDO_SOURCE/tools/xvfb.bash"

window_cleanup() {
    [[ -n $himando_pid ]] && kill "$himando_pid" 2>/dev/null
    stop_xvfb
    wait 2>/dev/null
    [[ -n ${KEEP_WORK:-} ]] && echo "work: $work" >&2 || rm -rf "$work"
}
trap window_cleanup EXIT

die() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xdotool import convert python3; do
    command -v "$tool" >/dev/null || die "$tool is missing (tools/deps.sh --test installs it)"
done

# xdotool, tried again when the X server turned its connection away (Xvfb
# does so now and then while connections come and go; xdotool did nothing
# then); any other failure is the command's.
xdo() {
    local attempt
    for attempt in 1 2 3; do
        xdotool "$@" 2>"$work/xdo.err" && return 0
        grep -q "Can't open display" "$work/xdo.err" || break
    done
    cat "$work/xdo.err" >&2
    return 1
}

# Starts himando with the given arguments in the background, sound going into
# $work/audio.raw, and waits for its window: sets himando_pid and wid. With
# HIMANDO_RENDERER set, the window draws through that renderer (the tests run
# once for each).
# Under the sanitizers the leak check is off for the window's process: the
# desktop's libraries (libdbus, Mesa's GL driver, unloaded before the report
# and so unnamed in it) keep allocations until exit; the unit tests check our
# own code for leaks.
# Outside a Japanese locale the window shows the gloss strip by default: the
# tests not about the gloss ask for none (unless they ask either way, or
# set GLOSS_AS_DEFAULT to see the default), so that the window holds the
# screen alone whatever locale they run in.
start_himando() {
    local gloss=(--no-gloss) a
    for a in "$@"; do [[ $a == --gloss || $a == --no-gloss ]] && gloss=(); done
    [[ -n ${GLOSS_AS_DEFAULT:-} ]] && gloss=()
    if [[ -n ${HIMANDO_FRAME_DIR:-} ]]; then
        rm -rf "$HIMANDO_FRAME_DIR"
        mkdir -p "$HIMANDO_FRAME_DIR"
        frames_seen=0
    fi
    (cd "$work" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$HIMANDO" "$@" "${gloss[@]}" ${HIMANDO_RENDERER:+--renderer "$HIMANDO_RENDERER"} >"$work/stdout" 2>"$work/stderr") &
    himando_pid=$!
    await_window || die "no window named himando appeared; stderr: $(cat "$work/stderr")"
}

# Records the speaker of the next runs into $work/speaker.raw (call after
# start_xvfb). The device is opened afresh for each sequence of tones, and
# the disk driver starts its file again each time: it writes into a pipe
# that one reader copies out, and that the test holds open for writing
# meanwhile (opened after the X server started, which must not hold it), so
# that the reader sees its end only when the test lets go of it, having
# copied everything. end_recording lets go and waits for the reader.
record_speaker() {
    rm -f "$work/audio.raw" "$work/speaker.raw"
    mkfifo "$work/audio.raw"
    cat "$work/audio.raw" >"$work/speaker.raw" &
    reader_pid=$!
    exec 3>"$work/audio.raw"
}
end_recording() {
    exec 3>&-
    for _ in $(seq 600); do
        kill -0 "$reader_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$reader_pid" 2>/dev/null && die "the recording's reader never saw the end of the pipe"
    wait "$reader_pid"
}

# Waits for himando's window to show and takes the keyboard's focus to it;
# sets wid. A search that meets a window going away (SDL makes its window
# again for the GPU renderer) fails with an X error, and is made again. (One
# search waits on one connection: an X server that many connections come to
# and go from at once turns one away now and then, himando's too.)
await_window() {
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^himando$' 2>/dev/null | head -1)
        [[ -n $wid ]] && timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null && return 0
        kill -0 "$himando_pid" 2>/dev/null || break
    done
    wid=
    return 1
}

# What himando said on standard error (or in FILE), less the line a display
# slow to answer brings (a busy machine's Xvfb can take longer than the
# quarter of a second himando waits before saying so): that line is true,
# and no fault.
said() {
    grep -Ev '^himando: the display DISPLAY=:[0-9]+ does not answer; waiting up to 3 s for it$' "${1:-$work/stderr}"
}

# Waits for himando to end; sets status.
wait_himando() {
    local deadline=$((SECONDS + 30))
    while kill -0 "$himando_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || die "himando did not end"
        sleep 0.05
    done
    wait "$himando_pid"
    status=$?
    himando_pid=
}

# The replay of the same keys: writes $work/replay/NAME.{png,json}.
replay() {
    printf '%s\n' "$1" >"$work/script.txt"
    "$HIMANDO" --replay "$work/script.txt" --out "$work/replay" || die "the replay failed"
}

# Waits until the window shows the replay's frame NAME (up to the cursor cell
# when the cursor is shown there), scaled by SCALE; gives up after SECONDS.
await_frame() {
    local name=$1 scale=${2:-1} limit=${3:-15}
    python3 "$e2e/window_frames.py" await "$wid" "$work/replay/$name.png" "$work/replay/$name.json" "$scale" \
        "$limit" "$work/$name.shot.png" $himando_pid || die "the window did not show the replay's '$name' frame"
}

# The pictures the window sends, each written as a file: a screen that
# stands too short a time to be caught on a screenshot (the farewell box
# while its jingle plays) is looked for among them. Export before
# start_himando.
record_frames() {
    export HIMANDO_FRAME_DIR=$work/frames
}
frames_seen=0

# Waits until a picture the window sent, after the one the last call found,
# shows the replay's frame NAME (the cursor's cell left out when the frame
# has the cursor); gives up once himando has ended, or after SECONDS.
await_sent() {
    local name=$1 limit=${2:-60} found
    found=$(python3 "$e2e/window_frames.py" sent "$HIMANDO_FRAME_DIR" "$work/replay/$name.png" \
        "$work/replay/$name.json" "$frames_seen" "$limit" $himando_pid) ||
        die "the window sent no picture of the replay's '$name' frame"
    frames_seen=$found
}

# Waits for the screenshot a key saved in $work and the stderr line naming
# it; sets shot to its name (empty when none came within TRIES x 50 ms).
await_screenshot() {
    local tries=$1
    shot=
    for _ in $(seq "$tries"); do
        shot=$(cd "$work" && ls himando-*.png 2>/dev/null | head -1)
        [[ -n $shot ]] && grep -q "screenshot saved as $shot" "$work/stderr" && return 0
        sleep 0.05
    done
}
