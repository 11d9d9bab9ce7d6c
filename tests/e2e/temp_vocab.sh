# "Temporary vocabulary": the word "zebra" with chance 100 for nouns fills
# the nouns of the saved lines (a loaded noun is left only the draw 0 of 0
# to 100).
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menus.bash"

start_on_fixture_vocabulary
keys U
wait_for "Temporary vocabulary"
keys T
choose_category_by_downs 3
wait_for "Temporary vocabulary for"
wait_for "Exit (Abandon record)"
keys -l zebra
# Alt or Ctrl+Alt with Enter, Backspace, Tab, a Ctrl+letter or é is one key
# the editor ignores: the word typed so far stays (Esc and the key would
# abandon the record).
keys M-Enter
keys M-BSpace
keys M-Tab
keys C-M-a
keys -H 1b c3 a9
keys Enter
# A chance of 101 is refused with a beep; typed over from the field's start
# it becomes 100, and PgDn stores the pair.
keys -l 101
keys Enter
keys -l 100
keys PageDown
wait_gone "Temporary vocabulary for"
wait_for "general articles"
keys Escape
wait_gone "general articles"
poem_save_all 20
# The editor shows the stored pair when it is opened again.
keys T
choose_category_by_downs 3
wait_for "Temporary vocabulary for"
screen_text | grep -qF "WORD: zebra" || fail "stored word not shown"
screen_text | grep -qF "CHANCE: 100" || fail "stored chance not shown"
keys Escape
wait_gone "Temporary vocabulary for"
wait_for "general articles"
keys Escape
wait_gone "general articles"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"

expect_mostly_word "$DIR/poem0.txt" zebra noun
echo "ok"
