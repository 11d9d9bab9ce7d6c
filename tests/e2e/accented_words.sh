# Word files in UTF-8 in a UTF-8 terminal: the accented words of the verse
# show as they were written, each letter in one cell, and a picked file whose
# name is accented is named in the heading as it is. Typed as the terminal
# sends it, an accented word goes into the temporary vocabulary and an
# accented name names the output file, and the saved lines are UTF-8.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menus.bash"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

DIR="$WORK/words"
make_vocabulary "$DIR"
printf 'caf\xc3\xa9\n' >"$DIR/nouns.dat"
printf 'na\xc3\xafve\n' >"$DIR/adj.dat"
printf '\xc3\xa9t\xc3\xa9\n' >"$DIR/été.dat"

start_program "$DIR"
wait_for "Use defaults"
keys O
# adjectives is the third label; the accented file sorts last: PgDn.
choose_category_by_downs 2
wait_for "Pick word file for"
wait_for "été.dat"
keys PgDn Enter
wait_for "adjectives: été.dat"
keys Escape
wait_for "Temporary vocabulary"
keys P
wait_for "Number of lines to write?"
keys -l 20
keys Enter
wait_for "Use arrows then <Enter> to select and save line"
wait_for "café"
# Each accented letter takes one column: the review's frame stays whole.
screen_text | grep -F "café" | grep -qE '^│.{70}│' || fail "a row with café does not keep the frame in column 72"
screen_text | grep -qF "Ã" && fail "a UTF-8 byte shown as a glyph of its own"
keys Escape
wait_for "Make some lines using present vocabulary"
keys O
wait_for "Enter filename"
keys -l "poème.txt"
keys Enter
wait_for "Output file for saved lines"
keys T
choose_category_by_downs 3
wait_for "Temporary vocabulary for"
keys -l "crème"
keys Enter
keys -l 100
keys PageDown
wait_gone "Temporary vocabulary for"
wait_for "general articles"
keys Escape
wait_gone "general articles"
poem_save_all 20
wait_for "Saved 20 lines to poème.txt"
[ -s "$DIR/poème.txt" ] || fail "no output file named poème.txt"
iconv -f UTF-8 -t UTF-8 "$DIR/poème.txt" >/dev/null || fail "the saved lines are not UTF-8"
grep -qF "crème" "$DIR/poème.txt" || fail "the typed crème is not in the saved lines: $(cat "$DIR/poème.txt")"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
echo "ok"
