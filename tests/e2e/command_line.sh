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

# -V is --version; -h is --help.
expect_eq "$("$VERSIFIER" -V)" "$version" "-V"
cmp -s <("$VERSIFIER" -h) "$WORK/help.txt" || fail "-h differs from --help"

# Every output that cannot be written is told on standard error, status 1:
# the help, the version, the batch mode's lines and the word check's report.
for args in --help -h --version -V "--print 3" "--print 3 --no-mouse" "--check-words" "--check-words --no-mouse"; do
    status=0
    (cd "$DIR" && "$VERSIFIER" $args >/dev/full 2>"$WORK/full.err") || status=$?
    expect_eq "$status" 1 "status of [$args] on a full device"
    grep -qE '^versifier: cannot write .*: No space left on device$' "$WORK/full.err" ||
        fail "message of [$args] on a full device: $(cat "$WORK/full.err")"
done
# --no-mouse changes nothing in the modes without a screen.
cmp -s <(cd "$DIR" && "$VERSIFIER" --print 40 --seed 3) <(cd "$DIR" && "$VERSIFIER" --no-mouse --print 40 --seed 3) ||
    fail "--no-mouse changed the batch mode's lines"
# Options that do not go together are named.
status=0
"$VERSIFIER" --print 3 --check-words 2>"$WORK/both.err" || status=$?
expect_eq "$status" 2 "status of --print with --check-words"
grep -qF "versifier: --print and --check-words cannot be used together; usage: versifier --print N" "$WORK/both.err" ||
    fail "message of --print with --check-words: $(cat "$WORK/both.err")"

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
tmux -L "$SOCKET" capture-pane -e -p >"$WORK/option_b.txt"
keys Escape
wait_for "Make some lines"
wait_lit 2 "Poem"
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc"
stop_program

# NO_COLOR set and not empty: the display of option B, cell for cell and
# attribute for attribute; set but empty: the colours.
export NO_COLOR=1
start_program "$DIR"
wait_for "Use defaults"
wait_lit 2 "Use defaults"
tmux -L "$SOCKET" capture-pane -e -p >"$WORK/no_color.txt"
cmp -s "$WORK/option_b.txt" "$WORK/no_color.txt" || fail "NO_COLOR differs from option B: $(diff "$WORK/option_b.txt" "$WORK/no_color.txt")"
keys Escape Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc with NO_COLOR"
stop_program
export NO_COLOR=
start_program "$DIR"
wait_for "Use defaults"
wait_lit 2 "Use defaults"
colours=$(tmux -L "$SOCKET" capture-pane -e -p | grep -cE $'\e\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7])(;[0-9;]*)?m' || true)
[ "$colours" -gt 0 ] || fail "an empty NO_COLOR took the colours away"
keys Escape Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc with an empty NO_COLOR"
unset NO_COLOR
echo "ok"
