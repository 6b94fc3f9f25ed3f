#!/usr/bin/env bash
# The settings file in the program: the window takes its settings (the
# file's aspect, 640x480) unless --no-config or the command line says
# otherwise; a bad line is told once and the rest taken; a headless replay
# reads only a file given by --config (an 8-colour machine's GIF has the
# smaller palette); --write-config writes what is in force.
set -uo pipefail
source "$HIMANDO_SOURCE/tests/e2e/window_lib.bash"
export XDG_CONFIG_HOME=$work/config
conf=$XDG_CONFIG_HOME/himando/himando.conf
mkdir -p "$(dirname "$conf")"
printf 'aspect = 4:3\nscale = 40\ncolors = 8\n' >"$conf"

# The window's size, once it shows.
window_size() {
    import -window "$wid" "$work/shot.png"
    identify -format '%wx%h' "$work/shot.png"
}
start_xvfb
for args in "--window --scale 1=640x480" "--window --scale 1 --no-config=640x400" \
    "--window --scale 1 --aspect 16:10=640x400"; do
    expected=${args#*=}
    read -ra words <<<"${args%=*}"
    start_himando "${words[@]}"
    size=$(window_size)
    [[ $size == "$expected" ]] || die "himando ${args%=*} opened a window of $size, not $expected"
    kill -TERM "$himando_pid"
    wait_himando
done
# Told once, at the start, naming the file, the line and the setting.
start_himando --window --scale 1
kill -TERM "$himando_pid"
wait_himando
[[ $(said) == "himando: $conf, line 2: scale takes a whole number from 1 to 16, not '40'; the line is left out" ]] ||
    die "the bad line was told as: $(said)"

# The GIF's global colour table, its size in the low bits of byte 10: 32
# entries for the 16-colour machine, 16 for the 8-colour one.
table_bits() { od -An -tu1 -j10 -N1 "$1" | awk '{ print $1 % 8 }'; }
printf 'DOWN RET\n' >"$work/keys.txt"
"$HIMANDO" --replay "$work/keys.txt" --gif "$work/plain.gif" >/dev/null 2>&1 || die "the replay failed"
"$HIMANDO" --replay "$work/keys.txt" --gif "$work/asked.gif" --config "$conf" >/dev/null 2>&1 ||
    die "the replay with --config failed"
[[ $(table_bits "$work/plain.gif") == 4 ]] || die "a headless replay took the usual settings file"
[[ $(table_bits "$work/asked.gif") == 3 ]] || die "a headless replay did not take the --config file"

"$HIMANDO" --write-config --mute 2>"$work/write.err" || die "--write-config failed: $(cat "$work/write.err")"
for line in 'aspect = 4:3' 'colors = 8' 'mute = yes' '# scale = N'; do
    grep -qxF "$line" "$conf" || die "--write-config wrote no '$line': $(cat "$conf")"
done
echo "PASS"
