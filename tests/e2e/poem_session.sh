# Start-up menu -> defaults -> main menu -> Poem of five lines -> A -> Quit:
# the screens at each step, exit status 1, and the saved file holding the
# lines that were shown.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

start_on_fixture_vocabulary
expect_row 1 "$MENU_TOP"
expect_row 2 "$(menu_row "Use defaults   Other Files")"
expect_row 3 "$(menu_row "Use the default word files")"
expect_row 4 "$MENU_BOTTOM"
expect_row 5 ""
wait_lit 2 "Use defaults"

keys Enter
wait_for "Make some lines using present vocabulary"
expect_row 1 "$MENU_TOP"
expect_row 2 "$(menu_row "Poem   Temporary vocabulary   Out file   Quit")"
expect_row 3 "$(menu_row "Make some lines using present vocabulary")"
expect_row 4 "$MENU_BOTTOM"
expect_row 10 ""  # "Loading vocabulary..." is gone
wait_lit 2 "Poem"

# The light bar moves with its colours: only the current caption is lit.
keys Right
wait_for "Add/Delete temporary vocabulary"
wait_lit 2 "Temporary vocabulary"
keys Left
wait_for "Make some lines using present vocabulary"
wait_lit 2 "Poem"

keys P
wait_for "Number of lines to write?"
expect_row 2 "$(menu_row " Number of lines to write? (no more than 20)")"
keys 5
wait_for "(no more than 20)  5"
keys Enter

wait_for "Use arrows then <Enter> to select and save line"
expect_row 2 "$(menu_row " Use arrows then <Enter> to select and save line")"
expect_row 3 "$(menu_row "    '<A> ' to save all      <Esc> for more lines")"
expect_row 4 "┌$(repeat ─ 70)┐───────┘"
expect_row 25 "└$(repeat ─ 70)┘"
# Five lines, each beginning at column 4 (pieces of a long one at column 6).
expect_eq "$(review_line_count)" 5 "five lines shown"
shown=$(review_pieces)
pieces=$(printf '%s\n' "$shown" | wc -l)
expect_row $((5 + pieces)) "│$(repeat ' ' 70)│"
# The first line is the selected one, in the highlight colours.
wait_lit 5 "$(review_line 0 | head -n 1)"

keys A
# Back in the menu, whose help line says what A saved until the next key.
wait_for " Saved 5 lines to poem0.txt"
expect_row 2 "$(menu_row "Poem   Temporary vocabulary   Out file   Quit")"
expect_row 3 "$(menu_row " Saved 5 lines to poem0.txt")"
expect_row 5 ""
keys Right
wait_for "Add/Delete temporary vocabulary"
keys Left
wait_for "Make some lines using present vocabulary"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"

[ -f "$DIR/poem0.txt" ] || fail "poem0.txt was not written"
saved=$(sed 's/ *$//' "$DIR/poem0.txt")
expect_eq "$saved" "$shown" "the saved lines are the lines shown"
expect_eq "$(wc -l <"$DIR/poem0.txt")" "$pieces" "one text line for each piece"
echo "ok"
