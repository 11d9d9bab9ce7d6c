# Esc ends the review at once (no output file is made: only a save makes it)
# and Esc in the main menu ends the program with status 0.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

start_on_fixture_vocabulary
keys Escape  # Esc in the start-up menu loads the default files too
wait_for "Make some lines using present vocabulary"
keys P
wait_for "Number of lines to write?"
keys 2 Enter
wait_for "Use arrows then <Enter> to select and save line"
expect_eq "$(review_line_count)" 2 "two lines shown"
keys Escape
wait_for "Make some lines using present vocabulary"
expect_row 5 ""
[ ! -e "$DIR/poem0.txt" ] || fail "poem0.txt was made without a save"
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc"
echo "ok"
