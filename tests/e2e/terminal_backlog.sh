#!/usr/bin/env bash
# A paste of megabytes into the terminal: read a batch at a time, the signals
# looked at between, so that SIGTERM sent during it ends himando (status 143)
# before the paste is through; what it did not read goes to the shell.
source "$(dirname "$0")/terminal_lib.bash"

tt_start
# After himando, its status into a file (the rest of the paste, echoed by the
# terminal until stty, can scroll a line on the screen away), and a reader
# that notes whether the paste went on.
run_line "$HIMANDO --tty --mute; echo \$? >'$tt_dir/status'; stty -icanon -echo; head -c 1000 >/dev/null && echo more >'$tt_dir/rest'; cat >/dev/null"
wait_menu
pid=$(himando_pid)
head -c 8000000 /dev/zero | tr '\0' x >"$tt_dir/paste"
tt load-buffer "$tt_dir/paste"
tt paste-buffer -t t
kill -TERM "$pid"
wait_file "$tt_dir/status"
[[ $(cat "$tt_dir/status") == 143 ]] || fail "status $(cat "$tt_dir/status") after SIGTERM, not 143"
wait_file "$tt_dir/rest"
echo "SIGTERM during a paste of 8 MB: status 143, and the rest of the paste went to the shell"
echo PASS
