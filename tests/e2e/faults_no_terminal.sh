# Without a usable terminal the program says so in one line on standard error
# and ends with status 2, sending nothing to standard output: standard input
# or output not a terminal, TERM unset or empty, a terminal type that does not
# exist.
source "$(dirname "$0")/lib/common.bash"

make_vocabulary "$WORK/v"
expected_tail="; use --print N for output without a terminal"

# Standard input not a terminal (from /dev/null, from a pipe).
for how in null pipe; do
    set +e
    if [ "$how" == null ]; then
        (cd "$WORK/v" && "$VERSIFIER" </dev/null >"$WORK/out" 2>"$WORK/err")
    else
        (cd "$WORK/v" && printf 'x\n' | "$VERSIFIER" >"$WORK/out" 2>"$WORK/err")
    fi
    status=$?
    set -e
    expect_eq "$status" 2 "status with standard input from $how"
    expect_eq "$(cat "$WORK/err")" "versifier: standard input is not a terminal$expected_tail" "message ($how)"
    expect_eq "$(wc -l <"$WORK/err")" 1 "one line on standard error ($how)"
    expect_eq "$(wc -c <"$WORK/out")" 0 "nothing on standard output ($how)"
done

# The rest runs on a real terminal, in tmux.
printf 'set -g status off\n' >"$WORK/tmux.conf"
# The pane tells the test on a tmux channel when the program has ended (a
# signal sent before the test waits is kept for it); the test waits on that
# event, for at most 20 s.
run_in_tmux() {
    rm -f "$WORK/status"
    tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$WORK/v" \
        "$1 2>'$WORK/err'; echo \$? >'$WORK/status'; tmux -L '$SOCKET' wait-for -S ended; sleep 30"
    timeout 20 tmux -L "$SOCKET" wait-for ended || fail "program did not end"
    cat "$WORK/status"
}
check_refused() {
    local status=$1 reason=$2
    expect_eq "$status" 2 "status: $reason"
    expect_eq "$(cat "$WORK/err")" "versifier: $reason$expected_tail" "message: $reason"
    expect_eq "$(tmux -L "$SOCKET" display -p '#{alternate_on}')" 0 "alternate screen: $reason"
    # Nothing reached the terminal: the pane is blank.
    [ -z "$(screen_text | tr -d ' \n')" ] || fail "the terminal was written to: $reason"
    stop_program
}
check_refused "$(run_in_tmux "env -u TERM '$VERSIFIER'")" "TERM is not set"
check_refused "$(run_in_tmux "env TERM= '$VERSIFIER'")" "TERM is not set"
check_refused "$(run_in_tmux "env TERM=no-such-terminal '$VERSIFIER'")" \
    'the terminal type "no-such-terminal" is not known'
# A terminal type that holds control bytes is echoed with them as escapes,
# and a long one cut after 60 characters: the message cannot set the
# terminal's title or fill the screen.
printf '#!/bin/sh\nTERM="$(printf "x\\033]0;t\\007")" exec "$@"\n' >"$WORK/osc_term"
chmod +x "$WORK/osc_term"
check_refused "$(run_in_tmux "'$WORK/osc_term' '$VERSIFIER'")" \
    'the terminal type "x\e]0;t\x07" is not known'
long_term=$(printf 'y%.0s' $(seq 100))
check_refused "$(run_in_tmux "env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 TERM=$long_term '$VERSIFIER'")" \
    "the terminal type \"$(printf 'y%.0s' $(seq 60))…\" is not known"
check_refused "$(run_in_tmux "'$VERSIFIER' >'$WORK/out'")" "standard output is not a terminal"
expect_eq "$(wc -c <"$WORK/out")" 0 "nothing on a standard output that is a file"
echo "ok"
