# The Poem run with --form sonnet in a real terminal: the review's top border
# names the form, fourteen lines make one sonnet, and the lines that A saves
# are those --print gives for the second the run was seeded with (one row a
# line, no empty lines between stanzas). A build without espeak-ng refuses
# the option with status 2.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

verse_words_or_refusal --form sonnet

start_program "$DIR" --form sonnet
before=$(date +%s)
poem_from_start 14
wait_for "Use arrows then <Enter> to select and save line"
after=$(date +%s)
screen_row 4 | grep -qF "sonnet: abab cdcd efef gg, 10 syllables, iambic" ||
    fail "the review's border does not name the form: [$(screen_row 4)]"
keys A
wait_for "Saved 14 lines to poem0.txt"
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc"

saved=$(tr -d '\r' <"$DIR/poem0.txt")
expect_eq "$(printf '%s\n' "$saved" | grep -c .)" 14 "fourteen saved lines, none empty"
matched=""
for second in $(seq "$before" "$after"); do
    batch=$("$VERSIFIER" --print 14 --form sonnet --seed "$second" --as-saved --words "$DIR")
    if [ "$batch" = "$saved" ]; then matched=$second; fi
done
[ -n "$matched" ] || fail "the saved lines are not the sonnet of the run's second: $saved"
echo "ok"
