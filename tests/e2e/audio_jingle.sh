#!/usr/bin/env bash
# The speaker on a real-time audio device (SDL's disk driver, in the window
# host): the rising jingle, the error beep of a rejected height and the
# falling jingle, each tone at its frequency, starting within one sample of
# its place (so each 60 ms jingle tone lasts 60 ms to the sample), without
# gaps. At the menu, after the jingle, the device is closed: no audio thread
# is left. Without an audio device the run goes on silently, saying so in
# one line. (The exactness of the tones on the virtual clock: audio_wav.)
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"

replay 'snap menu'
start_xvfb

record_speaker

audio_threads() {
    local comm found=
    for comm in /proc/"$himando_pid"/task/*/comm; do
        [[ $(cat "$comm" 2>/dev/null) =~ ^(SDLAudio|SDLHotplug|himando-audio) ]] && found+=" $(cat "$comm")"
    done
    echo "$found"
}

# The jingle has ended; a moment later the device rests.
await_device_rest() {
    for _ in $(seq 400); do
        [[ -z $(audio_threads) ]] && return 0
        sleep 0.05
    done
    die "at the menu, audio threads are still there:$(audio_threads)"
}

start_himando --window --scale 1
await_frame menu
await_device_rest
# Item 1, height 100 (rejected: the error beep), height 150, leave, item 2.
xdo key 1 Return 1 0 0 Return 1 5 0 Return 3 2
wait_himando
[[ $status -eq 0 ]] || die "himando ended with status $status; stderr: $(cat "$work/stderr")"
said | grep -q . && die "unexpected words on standard error: $(said)"
end_recording

rising= falling=
for ((f = 1000; f < 10000; f += 400)); do rising+="$f:60,"; done
for ((f = 10000; f > 1000; f -= 400)); do falling+="$f:60,"; done
python3 "$e2e/audio_tones.py" "$work/speaker.raw" 48000 "${rising%,}" "500:50,0:20,800:50,0:20" "${falling%,}" ||
    die "the speaker's recording is not what the program played"

# A device that takes its samples slower than real time (the disk driver
# sleeping twice its 384-sample buffer's 8 ms between requests, as a loaded
# machine's late timers pace it): the jingle at the end of the run still
# plays out whole before himando ends.
record_speaker
SDL_DISKAUDIODELAY=$((2 * 384 * 1000 / 48000)) start_himando --window --scale 1
await_frame menu
await_device_rest
xdo key 2
wait_himando
[[ $status -eq 0 ]] || die "with a slow device himando ended with status $status; stderr: $(cat "$work/stderr")"
end_recording
python3 "$e2e/audio_tones.py" "$work/speaker.raw" 48000 "${rising%,}" "${falling%,}" ||
    die "with a slow device the recording is not what the program played"

# Without a usable audio device: one line of ours, and the run goes on.
(cd "$work" && exec env SDL_AUDIODRIVER=no-such-driver ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$HIMANDO" --window --scale 1 --no-gloss >"$work/stdout" 2>"$work/stderr") &
himando_pid=$!
await_window || die "no window without an audio device; stderr: $(cat "$work/stderr")"
await_frame menu
[[ -z $(audio_threads) ]] || die "running silent, audio threads are there:$(audio_threads)"
xdo key 2
wait_himando
[[ $status -eq 0 ]] || die "without an audio device himando ended with status $status"
[[ $(said) =~ ^himando:\ no\ audio\ device\ \(.+\)\;\ running\ silent$ ]] ||
    die "without an audio device standard error says: $(said)"
echo "PASS"
