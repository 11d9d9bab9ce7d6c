# "Other Files" in the start-up menu: nouns get the file "mynouns", whose one
# word fills every noun of the saved lines.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menus.bash"

DIR="$WORK/words"
make_vocabulary "$DIR"
printf 'zebra\n' >"$DIR/mynouns"

start_program "$DIR"
wait_for "Use defaults"
keys O
# general nouns is the fourth label of the category list.
choose_category_by_downs 3
wait_for "Pick word file for"
wait_for "mynouns"
keys -l mynouns
keys Enter
# The file window closes, the heading says which file nouns now use, and the
# category list is shown again.
wait_for "nouns: mynouns"
wait_for "general articles"
keys Escape
wait_for "Temporary vocabulary"
poem_save_all 20
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"

expect_saved_word "$DIR/poem0.txt" zebra noun
# The other categories kept their own files.
saved_words "$DIR/poem0.txt" | grep -qE '^(the|a|we|she|them|act|objv|is|adj|adv|in)' ||
    fail "no word of another category in: $(cat "$DIR/poem0.txt")"
echo "ok"
