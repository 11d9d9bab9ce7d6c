# A save that cannot happen is in view for the whole review: an output file in
# a missing folder puts " Can't open poem0 file" in place of the second help
# line, Enter and A write nothing (A still ends the review); /dev/full puts
# " Can't write poem0 file" there at the first failed save.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

start_on_fixture_vocabulary

set_out_file() {
    keys O
    wait_for "Enter filename"
    keys -l "$1"
    keys Enter
    wait_for "Output file for saved lines"
}

start_review() {
    keys P
    wait_for "Number of lines to write?"
    keys 3 Enter
    wait_for "Use arrows then <Enter> to select and save line"
}

keys Enter
wait_for "Make some lines using present vocabulary"
set_out_file "none/out.txt"
start_review
expect_row 2 "$(menu_row " Use arrows then <Enter> to select and save line")"
expect_row 3 "$(menu_row " Can't open poem0 file")"
first=$(review_line 0)
[ -n "$first" ] || fail "no first line shown"
keys Enter Down Enter
wait_for "Use arrows then <Enter> to select and save line"
sleep 0.2
expect_row 3 "$(menu_row " Can't open poem0 file")"
expect_eq "$(review_line 0)" "$first" "the first line is not covered"
keys A
wait_for "Make some lines using present vocabulary"
[ -e "$DIR/none" ] && fail "a folder was made"

set_out_file "/dev/full"
start_review
expect_row 3 "$(menu_row "    '<A> ' to save all      <Esc> for more lines")"
keys Enter
wait_for " Can't write poem0 file"
expect_row 3 "$(menu_row " Can't write poem0 file")"
keys A Down
sleep 0.2
# A that failed did not end the review; the message stays in its row.
wait_for "Use arrows then <Enter> to select and save line"
expect_row 3 "$(menu_row " Can't write poem0 file")"
keys Escape
wait_for "Make some lines using present vocabulary"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
echo "ok"
