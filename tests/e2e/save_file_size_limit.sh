# Under a file-size limit (ulimit -f) a save into a file that has reached it
# fails like any write: the program is not ended by SIGXFSZ, " Can't write
# NAME" is shown, the file keeps what it held, and after Quit the status is 1
# and the terminal is given back whole. (A save that crosses the limit is cut
# short without the signal and cut back: tests/screens/output_file_faults_test.cpp.)
# The batch mode says "File too large" and ends with status 1.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

DIR=$WORK/words
make_vocabulary "$DIR"
# Two blocks of 1024 bytes, which the file already holds.
kept=$(head -c 2047 /dev/zero | tr '\0' k)
printf '%s\n' "$kept" >"$DIR/poem0.txt"

rm -f "$WORK/status"
printf 'set -g status off\nset -g escape-time 0\n' >"$WORK/tmux.conf"
tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$DIR" \
    "ulimit -f 2; $VERSIFIER; echo \$? >'$WORK/status'; sleep 30"
tty=$(tmux_value '#{pane_tty}')
poem_from_start 20
wait_for "Use arrows then <Enter> to select and save line"
keys Enter
wait_for " Can't write poem0.txt"
expect_row 3 "$(menu_row " Can't write poem0.txt")"
keys A
sleep 0.2
wait_for " Can't write poem0.txt"
keys Escape
wait_for "Make some lines using present vocabulary"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
expect_terminal_restored "$tty" "after Quit"
expect_eq "$(cat "$DIR/poem0.txt")" "$kept" "what the file held is kept, nothing more"

# The batch mode: its output file over the limit.
set +e
(ulimit -f 1; "$VERSIFIER" --print 1000 --seed 1 --words "$DIR" >"$WORK/batch.txt" 2>"$WORK/batch.err")
status=$?
set -e
expect_eq "$status" 1 "batch status over the limit"
expect_eq "$(cat "$WORK/batch.err")" "versifier: cannot write output: File too large" "batch message"
echo "ok"
