# The terminal shrunk to 20 x 8 and grown back on every kind of screen: the
# start-up menu, the category pick list, the file pick list, the main menu, the
# review window and the temporary-vocabulary editor. While small it shows the
# screen's top-left corner; grown back it shows the whole picture again, and
# the program goes on.
source "$(dirname "$0")/lib/common.bash"

make_vocabulary "$WORK/v"

resize() { tmux -L "$SOCKET" resize-window -t 0 -x "$1" -y "$2"; }

# The first $2 characters of the first $3 rows of $1 (rows padded to the width).
corner() {
    python3 -c '
import sys
text, cols, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
lines = (text.split("\n") + [""] * rows)[:rows]
print("\n".join(line[:cols].ljust(cols).rstrip() for line in lines))' "$1" "$2" "$3"
}

# Waits until the screen is exactly $1.
wait_screen() {
    for _ in $(seq 1 200); do
        [ "$(screen_text)" == "$1" ] && return 0
        sleep 0.05
    done
    echo "--- expected ---" >&2
    echo "$1" >&2
    fail "$2"
}

# Shrinks and regrows the terminal on the screen now shown ($1 names it).
shrink_and_grow() {
    local name=$1 whole small
    sleep 0.2
    whole=$(screen_text)
    resize 20 8
    small=$(corner "$whole" 20 8)
    wait_screen "$small" "$name: the 20 x 8 terminal does not show the top-left corner"
    resize 80 25
    wait_screen "$whole" "$name: the whole picture did not come back"
}

start_program "$WORK/v"
tmux -L "$SOCKET" set -g window-size manual
wait_for "Use defaults"
shrink_and_grow "start-up menu"

keys Right Enter
wait_for "general articles"
shrink_and_grow "category pick list"
keys Enter
wait_for "adj.dat"
shrink_and_grow "file pick list"
keys Escape
wait_for "No file selected."
keys Escape
wait_for "Make some lines"
shrink_and_grow "main menu"

keys Enter
wait_for "Number of lines"
keys 3 Enter
wait_for "<Esc> for more lines"
shrink_and_grow "review"
keys Escape
wait_for "Make some lines"

keys Right Enter
wait_for "general articles"
keys Enter
wait_for "Temporary vocabulary for"
shrink_and_grow "temporary-vocabulary editor"
keys Escape
for _ in $(seq 1 200); do screen_text | grep -qF "WORD:" || break; sleep 0.05; done
screen_text | grep -qF "WORD:" && fail "Esc did not leave the editor"
keys Escape
for _ in $(seq 1 200); do screen_text | grep -qF "general articles" || break; sleep 0.05; done
keys Escape
expect_eq "$(wait_exit)" 0 "exit status after Esc in the main menu"
echo "ok"
