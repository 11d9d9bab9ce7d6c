# The screen takes the terminal's size: on an 80 x 24 terminal, without
# options, the review window (a row shorter, below the menu's help rows) and
# the temporary-vocabulary editor are whole, their bottom frame on row 24; a
# 60 x 20 terminal is told on standard error with status 2, and nothing is
# left on the terminal.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

make_vocabulary "$WORK/v"
printf 'set -g status off\nset -g escape-time 0\n' >"$WORK/tmux.conf"

# Starts the program on a terminal of $1 columns and $2 rows, its standard
# error in $WORK/err; the pane signals the channel "ended" when it is over.
start_sized() {
    rm -f "$WORK/status"
    tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x "$1" -y "$2" -c "$WORK/v" \
        "'$VERSIFIER' 2>'$WORK/err'; echo \$? >'$WORK/status'; tmux -L '$SOCKET' wait-for -S ended; sleep 30"
}
wait_ended() {
    timeout 20 tmux -L "$SOCKET" wait-for ended || fail "program did not end"
    cat "$WORK/status"
}
row() { screen_text | sed -n "$1p"; }
# Columns 1 to $2 of row $1 (characters, in the UTF-8 locale).
row_start() {
    local text
    text=$(row "$1")
    printf '%s' "${text:0:$2}"
}

start_sized 80 24
poem_from_start 20
wait_for "└$(repeat ─ 70)┘"
expect_eq "$(row 24)" "└$(repeat ─ 70)┘" "the review's bottom frame on row 24"
expect_eq "$(row_start 4 72)" "┌$(repeat ─ 70)┐" "the review's top frame on row 4"
expect_eq "$(row_start 3 1)" "│" "the menu's help row 3 in view"
keys Escape
wait_for "Temporary vocabulary"
keys T
choose_category_by_downs 3
wait_for "<Enter>       Next field"
expect_eq "$(row_start 1 3)" "┌──" "the editor's top frame on row 1"
expect_eq "$(row 18)" "├$(repeat ─ 78)┤" "form and help joined on row 18"
expect_eq "$(row 24)" "└$(repeat ─ 78)┘" "the help's bottom frame on row 24"
expect_eq "$(row_start 23 25)" "│<Enter>       Next field" "the last help line on row 23"
expect_eq "$(screen_text | grep -o 'WORD:' | wc -l)" 11 "all eleven WORD fields"
keys Escape
wait_for "general articles"
stop_program

start_sized 60 20
status=$(wait_ended)
expect_eq "$status" 2 "status on a 60 x 20 terminal"
expect_eq "$(cat "$WORK/err")" "the terminal is 60 × 20; versifier needs at least 80 × 24" "the message"
expect_eq "$(tmux_value '#{alternate_on}')" 0 "the alternate screen is left"
[ -z "$(screen_text | tr -d ' \n')" ] || fail "the picture of a 60 x 20 terminal is not blank"
echo "ok"
