#!/usr/bin/env bash
# The settings file in the program: the window takes its settings (the
# file's aspect, 640x480) unless --no-config or the command line says
# otherwise; a bad line is told once and the rest taken; a headless replay
# reads only a file given by --config (its GIF that of the file's 8-colour
# machine); --write-config writes what is in force.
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

# A GIF holds the machine's colours: the usual file's 8 are not taken, the
# --config file's are, as --colors 8 would give them.
printf 'DOWN RET\n' >"$work/keys.txt"
gif() { "$HIMANDO" --replay "$work/keys.txt" --gif "$work/$1.gif" "${@:2}" >/dev/null 2>&1 || die "the replay $* failed"; }
gif plain
gif none --no-config
gif asked --config "$conf"
gif eight --colors 8
cmp -s "$work/plain.gif" "$work/none.gif" || die "a headless replay took the usual settings file"
cmp -s "$work/asked.gif" "$work/eight.gif" || die "a headless replay did not take the --config file"
cmp -s "$work/plain.gif" "$work/eight.gif" && die "an 8-colour machine's GIF is the 16-colour one's"

"$HIMANDO" --write-config --mute 2>"$work/write.err" || die "--write-config failed: $(cat "$work/write.err")"
for line in 'aspect = 4:3' 'colors = 8' 'mute = yes' '# scale = N'; do
    grep -qxF "$line" "$conf" || die "--write-config wrote no '$line': $(cat "$conf")"
done
echo "PASS"
