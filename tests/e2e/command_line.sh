# The entry without the full screen: --help, --version, no terminal; and a
# screen size from the options.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

DIR=$WORK/words
make_vocabulary "$DIR"

status=0
"$VERSIFIER" --help >"$WORK/help.txt" 2>"$WORK/help.err" || status=$?
expect_eq "$status" 0 "--help status"
grep -q '^Usage: versifier' "$WORK/help.txt" || fail "--help shows no usage"
for word in Poem Options "Word files" "--print N" "--check-words" "Exit status"; do
    grep -qF -- "$word" "$WORK/help.txt" || fail "--help says nothing of $word"
done
[ -s "$WORK/help.err" ] && fail "--help wrote to standard error"

status=0
version=$("$VERSIFIER" --version) || status=$?
expect_eq "$status" 0 "--version status"
[[ "$version" == versifier\ * ]] || fail "--version printed [$version]"

# Standard input not a terminal.
status=0
(cd "$DIR" && "$VERSIFIER" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt") || status=$?
expect_eq "$status" 2 "status without a terminal"
expect_eq "$(wc -l <"$WORK/err.txt")" 1 "one line on standard error"
grep -qE '^versifier: .*; use --print N for output without a terminal$' "$WORK/err.txt" ||
    fail "message: $(cat "$WORK/err.txt")"
[ -s "$WORK/out.txt" ] && fail "wrote to standard output"

# Standard output not a terminal, standard input a terminal (in tmux).
start_program "$DIR" ">'$WORK/out2.txt' 2>'$WORK/err2.txt'"
expect_eq "$(wait_exit)" 2 "status with standard output redirected"
grep -qE '^versifier: .*; use --print N for output without a terminal$' "$WORK/err2.txt" ||
    fail "message: $(cat "$WORK/err2.txt")"
stop_program

# R=20 C:60: the menu window spans 60 columns; the 70 x 20 review window is
# cut down to the 58 x 18 that fit inside its frame, over the whole screen.
start_program "$DIR" R=20 C:60
wait_for "Use defaults"
expect_row 1 "┌$(repeat ─ 58)┐"
expect_row 2 "$(printf '│%-58s│' "Use defaults   Other Files")"
expect_row 4 "└$(repeat ─ 58)┘"
keys Enter
wait_for "Make some lines"
keys P
wait_for "Number of lines to write?"
keys 1 Enter
wait_row 20 "└$(repeat ─ 58)┘"
expect_row 1 "┌$(repeat ─ 58)┐"
expect_row 21 ""
line=$(screen_row 2)
[[ "${line:0:3}" == "│  " && "${line:3:1}" != " " ]] || fail "line not at column 4: [$line]"
keys Escape
wait_for "Make some lines"
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc"
stop_program

# B: black and white: no colour anywhere, so the light bar that is found lit
# is lit in reverse video.
start_program "$DIR" B
wait_for "Use defaults"
wait_lit 2 "Use defaults"
colours=$(tmux -L "$SOCKET" capture-pane -e -p | grep -cE $'\e\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7])(;[0-9;]*)?m' || true)
expect_eq "$colours" 0 "rows with colours in black and white"
keys Escape
wait_for "Make some lines"
wait_lit 2 "Poem"
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc"
echo "ok"
