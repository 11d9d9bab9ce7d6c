# "Out file" names the file the next saves go to: Enter on a line of a Poem
# run saves that one line there.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

start_on_fixture_vocabulary
keys Enter
wait_for "Make some lines using present vocabulary"
keys O
wait_for "Enter filename"
expect_row 2 "$(menu_row "         Enter filename")"
keys -l "mine.txt"
wait_for "Enter filename    mine.txt"
keys Enter
wait_for "Output file for saved lines"
expect_row 2 "$(menu_row "Poem   Temporary vocabulary   Out file   Quit")"

keys P
wait_for "Number of lines to write?"
keys 3 Enter
wait_for "Use arrows then <Enter> to select and save line"
wait_lit 5 "$(review_line 0 | head -n 1)"
keys Down
second=$(review_line 1)
[ -n "$second" ] || fail "no second line shown"
# The selection, in the highlight colours, moved to the second line.
second_row=$((5 + $(review_line 0 | wc -l)))
wait_lit "$second_row" "$(printf '%s
' "$second" | head -n 1)"
expect_eq "$(lit_text 5)" "" "the first line is no longer selected"
keys Enter
# Enter leaves the screen as it is; the save is in the file at once.
for _ in $(seq 1 200); do [ -s "$DIR/mine.txt" ] && break; sleep 0.05; done
expect_eq "$(sed 's/ *$//' "$DIR/mine.txt")" "$second" "the selected line saved while the review goes on"
keys Escape
wait_for "Make some lines using present vocabulary"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
expect_eq "$(sed 's/ *$//' "$DIR/mine.txt")" "$second" "only that line saved"
[ -e "$DIR/poem0.txt" ] && fail "poem0.txt was written too"
echo "ok"
