# An 8-bit terminal type (xterm-8bit: CSI is 0x9B, SS3 0x8F) in a UTF-8
# locale: the program sends it the 7-bit forms of its strings, so that the
# screens come out whole, and its 8-bit key strings move the light bar in the
# main menu and in the review.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

DIR=$WORK/words
make_vocabulary "$DIR"
VERSIFIER="env TERM=xterm-8bit $VERSIFIER"
start_program "$DIR"
wait_for "Use defaults"
keys Enter
wait_for "Make some lines using present vocabulary"
wait_lit 2 "Poem"
# Right (kcuf1=\217C) and Left (kcub1=\217D), as the type sends them.
keys -H 8f 43
wait_for "Add/Delete temporary vocabulary"
wait_lit 2 "Temporary vocabulary"
keys -H 8f 44
wait_for "Make some lines using present vocabulary"
wait_lit 2 "Poem"

keys P
wait_for "Number of lines to write?"
keys 5 Enter
wait_for "Use arrows then <Enter> to select and save line"
first=$(review_line 0 | head -n 1)
second=$(review_line 1 | head -n 1)
second_row=$((5 + $(review_line 0 | wc -l)))
wait_lit 5 "$first"
# Down (kcud1=\217B), then Up in the CSI form (\233A) the type's keys also take.
keys -H 8f 42
wait_lit "$second_row" "$second"
keys -H 9b 41
wait_lit 5 "$first"
keys A
wait_for "Saved 5 lines to poem0.txt"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
echo "ok"
