# The Poem run with --rhyme aabb in a real terminal: the screens as ever, and
# the lines that A saves are the rhyming lines that --print gives for the
# second the run was seeded with (the batch mode's rhymes are checked by the
# unit tests). A build without espeak-ng refuses the option with status 2.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

verse_words_or_refusal --rhyme a

start_program "$DIR" --rhyme aabb
wait_for "Use defaults"
keys Enter
wait_for "Make some lines using present vocabulary"
keys P
wait_for "Number of lines to write?"
before=$(date +%s)
keys 8 Enter
wait_for "Use arrows then <Enter> to select and save line"
after=$(date +%s)
expect_eq "$(review_line_count)" 8 "eight lines shown"
expect_row 3 "│    '<A> ' to save all      <Esc> for more lines                              │"
keys A
wait_for "Saved 8 lines to poem0.txt"
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc"

saved=$(tr -d '\r' <"$DIR/poem0.txt")
[ -n "$saved" ] || fail "nothing saved"
matched=""
for second in $(seq "$before" "$after"); do
    batch=$("$VERSIFIER" --print 8 --rhyme aabb --seed "$second" --as-saved --words "$DIR")
    if [ "$batch" = "$saved" ]; then matched=$second; fi
done
[ -n "$matched" ] || fail "the saved lines are not the rhyming lines of the run's second: $saved"
plain=$("$VERSIFIER" --print 8 --seed "$matched" --as-saved --words "$DIR")
[ "$plain" != "$saved" ] || fail "the saved lines are the lines without --rhyme"
echo "ok"
