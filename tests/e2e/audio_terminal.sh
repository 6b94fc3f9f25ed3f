#!/usr/bin/env bash
# The speaker in the terminal host. Its first screen never waits for the
# audio device: a device that opens only after the title is on the screen
# (SDL's disk driver writing into a pipe that no one reads yet) still plays
# the title's jingle whole from its first tone, late, and nothing is said
# of it. SDL is loaded when the speaker first needs the device, never with
# --mute (as the process's memory map shows).
# shellcheck source=tests/e2e/terminal_lib.bash
source "$(dirname "$0")/terminal_lib.bash"
e2e=$(cd "$(dirname "$0")" && pwd)

tt_start
fifo=$tt_dir/audio.raw
mkfifo "$fifo"
run_line "clear; SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$fifo $HIMANDO --tty 2>$tt_dir/err; echo status=\$?"
# The title (or already the menu): the device is still waiting for a reader.
wait_for '肥満度チェック' "the first screen"
pid=$(himando_pid)
cat "$fifo" >"$tt_dir/speaker.raw" &
reader=$!
# Held open for writing from here on, so that the reader sees the end only
# when the test lets go (the device opens and closes again for each sound).
exec 3>"$fifo"
wait_menu
grep -q 'libSDL2' "/proc/$pid/maps" || fail "the speaker sounded without SDL loaded?"
keys 2
wait_for '^status=0$' "the end of the run"
# The reader ends once the last writer, the device's or ours, has let go.
exec 3>&-
wait "$reader"
# (but the word, at 25 rows, that a taller terminal shows the gloss)
grep -v 'shows the English gloss' "$tt_dir/err" >"$tt_dir/err.said" || true
[[ -s $tt_dir/err.said ]] && fail "standard error says: $(cat "$tt_dir/err.said")"
rising='' falling=''
for ((f = 1000; f < 10000; f += 400)); do rising+="$f:60,"; done
for ((f = 10000; f > 1000; f -= 400)); do falling+="$f:60,"; done
python3 "$e2e/audio_tones.py" "$tt_dir/speaker.raw" 48000 "${rising%,}" "${falling%,}" ||
    fail "the jingles of a device that opened late are not what the program played"
echo "a device that opened after the first screen: both jingles whole, nothing said"

run_line "clear; $HIMANDO --tty --mute; echo status=\$?"
wait_menu
pid=$(himando_pid)
sdl=$(grep -o '/[^ ]*libSDL2[^ ]*$' "/proc/$pid/maps" | sort -u || true)
[[ -z $sdl ]] || fail "--mute loaded SDL: $sdl"
keys 2
wait_for '^status=0$' "the end of the muted run"
echo "muted: no SDL loaded"
echo PASS
