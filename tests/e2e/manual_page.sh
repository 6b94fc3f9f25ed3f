#!/usr/bin/env bash
# The manual page as built: mandoc and groff find nothing to warn about, its
# date is a full date, and it says what a user needs (the terminal host, every
# exit status, where the replay documentation is installed), its list of
# options written from the command line's table among it.
set -uo pipefail
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
page=$HIMANDO_BUILD/generated/himando.1
[[ -f $page ]] || fail "no manual page at $page"

out=$(mandoc -Tlint -W all "$page" 2>&1) || fail "mandoc -Tlint: $out"
[[ -z $out ]] || fail "mandoc -Tlint: $out"
out=$(groff -t -man -Tutf8 -ww "$page" 2>&1 >/dev/null)
[[ -z $out ]] || fail "groff -ww: $out"
grep -Eq '^\.TH HIMANDO 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" ' "$page" || fail "the .TH date is not a full date"

text=$(groff -t -man -Tutf8 -rLL=2000n -rHY=0 -P-cbou "$page" 2>/dev/null | tr -s " ")
# Each line a phrase the rendered page must hold.
while IFS= read -r phrase; do
    [[ -z $phrase ]] && continue
    grep -qF -- "$phrase" <<<"$text" || fail "the manual page does not say: $phrase"
done <<'PHRASES'
80×25
80×24
--no-gloss
--gloss
TERM=xterm-256color
C.UTF-8
25 ms
fg
129 SIGHUP
130 SIGINT (Ctrl+C)
131 SIGQUIT, without a core file
143 SIGTERM
SIGUSR1 138
share/doc/himando/replay.md
--driver-error code
-32768 to -1
--colors 16|8, --colours 16|8
--replay script
--renderer mode
--record file
--speed x
--gif file
RECORDING AND LIVE PLAYBACK
-h, --help
--no-graphics
48000 samples a second
WHAT THE SCREENS SAY
"Obesity check, Muniro-kun: let's check!"
RETURN or an item's number starts an entry
250 cm is outside 100 to 200: refused; type the height again
unless the locale is Japanese
LC_ALL, LC_MESSAGES, LANG
PHRASES
for status in 0 1 2 3 '128 [+] N'; do
    grep -Eq "^ +$status( |$)" <<<"$text" || fail "the manual page lists no exit status $status"
done
grep -q 'in the source' <<<"$text" && fail "the manual page still points to the source"
echo "PASS"
