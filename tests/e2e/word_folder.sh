# --words DIR in the real program: the word files come from DIR, "Other Files"
# lists DIR, the saved lines land in the current directory; a bad DIR is told
# on standard error before the screen starts; and the hint after the word-file
# messages when the current directory has none.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

VOCAB=$WORK/vocabulary
make_vocabulary "$VOCAB"
printf 'zebra\n' >"$VOCAB/mynouns"
HERE=$WORK/here
mkdir -p "$HERE"
printf 'decoy\n' >"$HERE/decoy.dat"

# A folder elsewhere, beside a one-letter option.
start_program "$HERE" --words "$VOCAB" R=20
wait_for "Use defaults"
expect_row 20 ""  # R=20: the screen has 20 rows
keys O
wait_for "general articles"
keys Down Down Down Enter
wait_for "Pick word file for"
screen=$(screen_text)
grep -qF "mynouns" <<<"$screen" || fail "the word folder's file is not listed"
grep -qF "decoy.dat" <<<"$screen" && fail "the current directory is listed"
keys -l mynouns
keys Enter
wait_for "general articles"
keys Escape
wait_for "Make some lines using present vocabulary"
keys P
wait_for "Number of lines to write?"
keys 20 Enter
# On 20 rows the review window (rows 1-20) covers the menu.
wait_row 20 "└$(repeat ─ 70)┘"
keys A
wait_for " Saved 20 lines to poem0.txt"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
[ -s "$HERE/poem0.txt" ] || fail "nothing saved in the current directory"
grep -q zebra "$HERE/poem0.txt" || fail "the picked file's word is not in the lines: $(cat "$HERE/poem0.txt")"
grep -q noun "$HERE/poem0.txt" && fail "the default nouns were used"
[ -e "$VOCAB/poem0.txt" ] && fail "lines were saved in the word folder"
stop_program

# A folder that does not exist, and a plain file as the folder: one line on
# standard error and status 2 at once, without a key typed, so before the
# start-up menu (which would wait for one).
start_program "$HERE" --words "$WORK/nowhere" R=30 "2>'$WORK/err1.txt'"
expect_eq "$(wait_exit)" 2 "status for a missing word folder"
expect_eq "$(cat "$WORK/err1.txt")" "versifier: cannot use word folder $WORK/nowhere: No such file or directory" \
    "message for a missing word folder"
stop_program
start_program "$HERE" "--words=$HERE/decoy.dat" "2>'$WORK/err2.txt'"
expect_eq "$(wait_exit)" 2 "status for a word folder that is a file"
expect_eq "$(cat "$WORK/err2.txt")" "versifier: cannot use word folder $HERE/decoy.dat: Not a directory" \
    "message for a word folder that is a file"
stop_program

# No word files in the current directory: the two messages, then the hint on
# standard error (this program runs from its build tree).
start_program "$HERE" "2>'$WORK/hint.txt'"
wait_for "Use defaults"
keys Enter
wait_exit >/dev/null
wait_for " Can't open !  Start over"
expect_eq "$(cat "$WORK/hint.txt")" \
    "versifier: run it in a folder of word files, such as words/, or use --words DIR" \
    "hint after the word-file messages"
stop_program

# With --words the hint speaks of that folder.
rm "$VOCAB/art.dat"
start_program "$HERE" --words "$VOCAB" "2>'$WORK/hint2.txt'"
wait_for "Use defaults"
keys Enter
wait_exit >/dev/null
wait_for "Can't open input file! art.dat"
expect_eq "$(cat "$WORK/hint2.txt")" \
    "versifier: the word folder $VOCAB must hold every word file (see versifier --help)" \
    "hint with --words"
echo "ok"
