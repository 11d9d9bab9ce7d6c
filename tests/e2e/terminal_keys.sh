# Keys a terminal sends that the program must not misread: Alt and a letter
# or a digit, the function keys, Shift+Tab, the cursor keys with Ctrl, Shift
# or Alt are extended keys the menus ignore (Alt+P and Alt+1 do not end the
# main menu as Esc and P would), so are Alt or Ctrl+Alt with Enter,
# Backspace, Tab, a Ctrl+letter and é (not Esc and the key); Ctrl+S does not
# freeze the screen, Ctrl+L draws the whole screen again, wiping what another
# program wrote to the terminal, and Alt+[ followed later by q is two keys.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

start_on_fixture_vocabulary
keys Enter
wait_for "Make some lines using present vocabulary"
menu=$(screen_text)

# Each of these, then a key the menu shows an answer to (Right moves the bar
# to "Temporary vocabulary" and Left back), so that the screen is looked at
# only after the program has read the key under test.
for key in M-p M-P M-q M-t M-o M-1 M-0 M-- M-= M-! M-Enter M-BSpace M-Tab C-M-a C-M-j C-Up C-Down C-Left C-Right C-Home C-End C-PPage C-NPage \
    S-Up S-Left M-Up F1 F5 F10 F11 F12 F13 BTab C-s C-q; do
    keys "$key" Right
    wait_for "Add/Delete temporary vocabulary"
    keys Left
    wait_for "Make some lines using present vocabulary"
    [ -s "$WORK/status" ] && fail "the program ended after $key"
    expect_eq "$(screen_text)" "$menu" "the main menu after $key"
done

# Alt+é: Esc and the two bytes of é.
keys -H 1b c3 a9
keys Right
wait_for "Add/Delete temporary vocabulary"
keys Left
wait_for "Make some lines using present vocabulary"
[ -s "$WORK/status" ] && fail "the program ended after Alt+é"
expect_eq "$(screen_text)" "$menu" "the main menu after Alt+é"

# Text written to the terminal behind the program's back stays until Ctrl+L.
tty=$(tmux -L "$SOCKET" display -p '#{pane_tty}')
printf '\033[12;20HJUNK FROM ELSEWHERE' >"$tty"
wait_for "JUNK FROM ELSEWHERE"
keys C-l
wait_gone "JUNK FROM ELSEWHERE"
expect_eq "$(screen_text)" "$menu" "the main menu after Ctrl+L"
# Ctrl+L was no key: the menu still takes the next one. Alt+[ is one key the
# menu ignores, once the Esc delay (25 ms) has passed without its next byte;
# the q typed after it is the menu's Quit, not the end of a sequence.
keys 'M-['
sleep 0.3
keys q
expect_eq "$(wait_exit)" 1 "exit status after Alt+[, then q"
echo "ok"
