# --words DIR in the real program: the word files come from DIR, "Other Files"
# lists DIR, the saved lines land in the current directory; a bad DIR is told
# on standard error before the screen starts; and the hint after the word-file
# messages when the current directory has none.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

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

# No word files in the current directory nor in any folder the search looks
# in: where it looked and how to name a folder, on standard error, status 1,
# before the screen starts.
start_program "$HERE" "2>'$WORK/hint.txt'"
expect_eq "$(wait_exit)" 1 "status when no word files are found"
expect_eq "$(cat "$WORK/hint.txt")" \
    "versifier: no word files in the current directory, nor in $XDG_DATA_HOME/versifier/words, nor in $XDG_DATA_DIRS/versifier/words
versifier: use --words DIR to name a folder of word files (see versifier --help)" \
    "message when no word files are found"
stop_program

# A folder of no word files given with --words: status 2 before the screen.
mkdir -p "$WORK/empty"
start_program "$HERE" --words "$WORK/empty" "2>'$WORK/err3.txt'"
expect_eq "$(wait_exit)" 2 "status for a word folder without word files"
expect_eq "$(cat "$WORK/err3.txt")" "versifier: cannot use word folder $WORK/empty: it holds none of the word files" \
    "message for a word folder without word files"
stop_program

# The user's word folder is found without --words; "Other Files" lists it and
# the lines are saved in the current directory.
mkdir -p "$XDG_DATA_HOME/versifier"
cp -r "$VOCAB" "$XDG_DATA_HOME/versifier/words"
start_program "$HERE" "2>'$WORK/err4.txt'"
wait_for "Use defaults"
keys O
wait_for "general articles"
keys Down Down Down Enter
wait_for "Pick word file for"
grep -qF "mynouns" <<<"$(screen_text)" || fail "the user's word folder is not listed"
keys -l mynouns
keys Enter
wait_for "general articles"
keys Escape
poem_save_all_to 3 poem0.txt
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc"
grep -q zebra "$HERE/poem0.txt" || fail "the user's folder's file was not used: $(cat "$HERE/poem0.txt")"
[ -e "$XDG_DATA_HOME/versifier/words/poem0.txt" ] && fail "lines were saved in the word folder"
stop_program
rm -rf "$XDG_DATA_HOME"

# With --words the hint speaks of that folder.
rm "$VOCAB/art.dat"
start_program "$HERE" --words "$VOCAB" "2>'$WORK/hint2.txt'"
wait_for "Use defaults"
keys Enter
wait_exit >/dev/null
wait_for "Can't open input file! art.dat"
expect_eq "$(cat "$WORK/hint2.txt")" \
    "versifier: the word folder $VOCAB must hold every word file (see --help)" \
    "hint with --words"
echo "ok"
