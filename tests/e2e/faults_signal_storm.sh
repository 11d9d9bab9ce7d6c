# SIGTERM at a random moment while keys are being answered, 50 times: every
# time the program dies of the signal and the terminal is given back whole —
# normal screen, cursor shown, keypad mode off, line discipline as before —
# and no escape sequence is left unfinished: text printed afterwards arrives
# as plain text in the normal colours.
source "$(dirname "$0")/lib/common.bash"

make_vocabulary "$WORK/v"


for round in $(seq 1 50); do
    rm -f "$WORK/status"
    printf 'set -g status off\nset -g escape-time 0\n' >"$WORK/tmux.conf"
    tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$WORK/v" \
        "$VERSIFIER; echo \$? >'$WORK/status'; printf 'after the signal\n'; sleep 30"
    wait_for "Use defaults"
    keys Enter
    wait_for "Make some lines"
    tty=$(tmux_value '#{pane_tty}')
    shell_pid=$(tmux_value '#{pane_pid}')
    program_pid=$(ps -o pid= --ppid "$shell_pid" | head -n 1 | tr -d ' ')
    [ -n "$program_pid" ] || fail "round $round: no program process under the pane's shell"
    # Keys that redraw much (the review window opening, its pages) and little
    # (the light bar), then the signal at a random moment among the answers.
    keys P 20 Enter PageDown Down Down PageUp Escape Right Right Left Enter 3 Enter Down Escape Right
    sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
    kill -s TERM "$program_pid"
    status=$(wait_exit)
    expect_eq "$status" 143 "round $round: exit status after SIGTERM"
    for _ in $(seq 1 200); do screen_text | grep -qF "after the signal" && break; sleep 0.05; done
    expect_terminal_restored "$tty" "in round $round"
    # The shell's text after the program: whole, and with no attribute left on.
    after=$(tmux -L "$SOCKET" capture-pane -e -p | grep -F "after the signal" || true)
    expect_eq "$after" "after the signal" "round $round: the text after the signal"
    stop_program
done
echo "ok"
