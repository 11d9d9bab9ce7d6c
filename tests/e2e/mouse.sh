# The mouse in a real terminal: reports sent as input (SGR sequences typed with
# send-keys -l) choose "Use defaults" and "Poem", a click selects the second
# line of the review and a double click saves it; the saved file holds that
# line. The program asks tmux for press, release and SGR reports and turns them
# off at exit. With --no-mouse it asks for none and the same bytes do nothing.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

# A press and a release of the left button at a cell (1-based column, row).
click_bytes() { printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "$1" "$2"; }
click() { keys -l "$(click_bytes "$1" "$2")"; }
double_click() { keys -l "$(click_bytes "$1" "$2")$(click_bytes "$1" "$2")"; }
# Whether the line at a screen row is lit: its text drawn black on white.
lit() { tmux -L "$SOCKET" capture-pane -p -e -S "$(($1 - 1))" -E "$(($1 - 1))" | grep -q $'  \033\\[30m\033\\[47m'; }
pane_flag() { tmux -L "$SOCKET" display -p "#{$1}"; }

start_on_fixture_vocabulary
expect_eq "$(pane_flag mouse_standard_flag)" 1 "press and release reports asked for"
expect_eq "$(pane_flag mouse_sgr_flag)" 1 "the SGR encoding asked for"

click 3 2  # "Use defaults"
wait_for "Make some lines using present vocabulary"
# On the same cell within 400 ms it would be the second press of a double
# click, which a menu passes over.
sleep 0.5
click 3 2  # "Poem"
wait_for "Number of lines to write?"
keys 3 Enter
wait_for "Use arrows then <Enter> to select and save line"
expect_eq "$(review_line_count)" 3 "three lines shown"

# The screen row where the second line begins.
row=$((4 + $(review_rows | grep -n '^L' | sed -n '2s/:.*//p')))
second=$(review_line 1)
lit "$row" && fail "the second line is lit before the click"
click 10 "$row"
# The light bar moved there.
for _ in $(seq 1 100); do
    lit "$row" && break
    sleep 0.05
done
lit "$row" || fail "the clicked line is not lit"
lit 5 && fail "the first line is still lit"
[ ! -s "$DIR/poem0.txt" ] || fail "a single click saved a line"
double_click 10 "$row"
for _ in $(seq 1 100); do
    [ -s "$DIR/poem0.txt" ] && break
    sleep 0.05
done
keys Escape
wait_for "Make some lines using present vocabulary"
click 44 2  # "Quit"
expect_eq "$(wait_exit)" 1 "exit status after Quit"
saved=$(sed 's/ *$//' "$DIR/poem0.txt")
expect_eq "$saved" "$second" "the double-clicked line is saved, once"
expect_eq "$(pane_flag mouse_standard_flag)$(pane_flag mouse_sgr_flag)" 00 "reports turned off at exit"
stop_program

# --no-mouse: no reports asked for, and the same bytes do nothing at all.
start_program "$DIR" --no-mouse
wait_for "Use defaults"
expect_eq "$(pane_flag mouse_standard_flag)$(pane_flag mouse_sgr_flag)" 00 "no reports asked for"
before=$(screen_text)
click 3 2
sleep 0.5
expect_eq "$(screen_text)" "$before" "a click on \"Use defaults\" with --no-mouse"
keys Enter
wait_for "Make some lines using present vocabulary"
before=$(screen_text)
click 3 2
double_click 10 6
sleep 0.5
expect_eq "$(screen_text)" "$before" "a click on \"Poem\" with --no-mouse"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
echo "ok"
