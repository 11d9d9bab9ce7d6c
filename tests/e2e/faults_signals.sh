# SIGTERM, SIGHUP, SIGQUIT (Ctrl+\\) and SIGUSR1 during the review: the program dies of the signal, the
# terminal is given back (normal screen, cursor shown, keypad and line
# discipline as before) and every line saved before the signal is in the file.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

make_vocabulary "$WORK/v"

for signal in TERM HUP QUIT USR1; do
    rm -f "$WORK/v/poem0.txt"
    start_program "$WORK/v"
    wait_for "Use defaults"
    keys Enter
    wait_for "Make some lines"
    keys Enter
    wait_for "Number of lines"
    keys 3 Enter
    wait_for "<Esc> for more lines"
    [ "$(tmux_value '#{alternate_on}')" == 1 ] || fail "the program does not run on the alternate screen"
    shown=$(screen_text)
    # A line longer than 65 characters is saved as two or three text lines.
    saved_rows=$(( $(review_line 0 | wc -l) + $(review_line 1 | wc -l) ))
    keys Enter Down Enter
    for _ in $(seq 1 200); do
        [ -f "$WORK/v/poem0.txt" ] && [ "$(wc -l <"$WORK/v/poem0.txt")" -eq "$saved_rows" ] && break
        sleep 0.05
    done
    [ "$(wc -l <"$WORK/v/poem0.txt")" -eq "$saved_rows" ] || fail "two saves did not reach the file before the signal"

    tty=$(tmux_value '#{pane_tty}')
    raw=$(stty -F "$tty" -a)
    grep -qE '(^|[[:space:]])-icanon([[:space:]]|$)' <<<"$raw" || fail "the program does not run the terminal raw: $raw"
    shell_pid=$(tmux_value '#{pane_pid}')
    program_pid=$(ps -o pid= --ppid "$shell_pid" | head -n 1 | tr -d ' ')
    [ -n "$program_pid" ] || fail "no program process under the pane's shell"
    kill -s "$signal" "$program_pid"
    status=$(wait_exit)
    expected=$((128 + $(kill -l "$signal")))
    expect_eq "$status" "$expected" "exit status after SIG$signal"

    expect_terminal_restored "$tty" "after SIG$signal"

    # The file holds exactly the two lines saved, each piece shown on the screen.
    while IFS= read -r line; do
        grep -qF -- "$line" <<<"$shown" || fail "saved line [$line] was not on the screen"
    done <"$WORK/v/poem0.txt"
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1 || true
done
echo "ok"
