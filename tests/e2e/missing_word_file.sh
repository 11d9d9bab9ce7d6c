# A word file that cannot be opened ends the program during loading with
# status 1; the two messages are shown again in the shell once the terminal is
# given back, after the program's own screen is gone, and a line on standard
# error says what to do.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

DIR=$WORK/words
make_vocabulary "$DIR"
rm "$DIR/prep.dat" "$DIR/nouns.dat"  # prep.dat comes first in the load order
start_program "$DIR"

wait_for "Use defaults"
keys Enter
expect_eq "$(wait_exit)" 1 "exit status after a missing word file"
wait_for "Can't open input file! prep.dat"
wait_for " Can't open !  Start over"
screen=$(screen_text)
grep -qF "Use defaults" <<<"$screen" && fail "the program's screen was not taken away"
grep -qF "nouns.dat" <<<"$screen" && fail "a later file was named"
# The second message ends its own line in the shell.
grep -qx " Can't open !  Start over" <<<"$screen" || fail "second message not on a line of its own"
# The hint is the line right after the second message.
hint="versifier: the current directory must hold every word file (see --help)"
after=$(grep -A1 -x " Can't open !  Start over" <<<"$screen" | tail -n 1)
expect_eq "$after" "$hint" "the line after the messages"
[ -e "$DIR/poem0.txt" ] && fail "an output file was created"
echo "ok"
