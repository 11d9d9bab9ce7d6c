# "Out file" names the file the next saves go to, its prompt the file in use:
# Enter on a line of a Poem run saves that one line there, and the Poem run's
# second help line says so until the next key. Esc at the prompt keeps the
# name. --out names a file in another folder, of any length; one in a folder
# that does not exist is told on the screen and, whole, on standard error at
# the end, and no folder is made.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

start_on_fixture_vocabulary
keys Enter
wait_for "Make some lines using present vocabulary"
keys O
wait_for "Enter filename"
expect_row 2 "$(menu_row "         Enter filename [poem0.txt]")"
keys -l "mine.txt"
wait_for "Enter filename [poem0.txt]    mine.txt"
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
# The save is in the file at once, and confirmed where the help line was.
wait_for " Saved line 2 to mine.txt"
expect_row 3 "$(menu_row " Saved line 2 to mine.txt")"
expect_eq "$(sed 's/ *$//' "$DIR/mine.txt")" "$second" "the selected line saved while the review goes on"
keys Up
wait_for "'<A> ' to save all      <Esc> for more lines"
keys Escape
wait_for "Make some lines using present vocabulary"
# Esc at the prompt keeps the name, which the prompt shows.
keys O
wait_for "Enter filename [mine.txt]"
keys -l "other"
keys Escape
wait_for "Output file for saved lines"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
expect_eq "$(sed 's/ *$//' "$DIR/mine.txt")" "$second" "only that line saved"
stop_program

mkdir -p "$DIR/poems"
start_program "$DIR" --out poems/my-autumn-sonnets-of-the-year-2026.txt
wait_for "Use defaults"
keys Enter
wait_for "Make some lines using present vocabulary"
keys O
wait_for "Enter filename [poems/my-autumn-so►]"
keys Escape
wait_for "Output file for saved lines"
keys P
wait_for "Number of lines to write?"
keys 2 Enter
wait_for "Use arrows then <Enter> to select and save line"
keys A
wait_for " Saved 2 lines to poems/my-autumn-sonnets-of-the-year-2026.txt"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
expect_eq "$(wc -l <"$DIR/poems/my-autumn-sonnets-of-the-year-2026.txt")" 2 "both lines saved under --out"
stop_program

rm -f "$DIR/poem0.txt"
start_program "$DIR" --out nowhere/poem.txt "2>'$WORK/err'"
poem_from_start 2
wait_for " Can't open nowhere/poem.txt"
keys Escape
wait_for "Make some lines using present vocabulary"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
expect_eq "$(cat "$WORK/err")" "versifier: cannot save to nowhere/poem.txt: No such file or directory" \
    "the file that could not be saved to, on standard error"
[ ! -e "$DIR/nowhere" ] || fail "a folder was made for --out"
[ -e "$DIR/poem0.txt" ] && fail "poem0.txt was written too"
echo "ok"
