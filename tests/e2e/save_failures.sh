# A save that cannot happen is in view for the whole review, naming the file:
# an output file in a missing folder, a device other than /dev/null, or a FIFO
# (with or without a reader: never a hang, nothing sent into it) puts
# " Can't open NAME" in place of the second help line, and Enter and A write
# nothing (A still ends the review).
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"
source "$(dirname "$0")/lib/menus.bash"

start_on_fixture_vocabulary

set_out_file() {
    keys O
    wait_for "Enter filename"
    keys -l "$1"
    keys Enter
    wait_for "Output file for saved lines"
}

start_review() {
    keys P
    wait_for "Number of lines to write?"
    keys 3 Enter
    wait_for "Use arrows then <Enter> to select and save line"
}

keys Enter
wait_for "Make some lines using present vocabulary"
set_out_file "none/out.txt"
start_review
expect_row 2 "$(menu_row " Use arrows then <Enter> to select and save line")"
expect_row 3 "$(menu_row " Can't open none/out.txt")"
first=$(review_line 0)
[ -n "$first" ] || fail "no first line shown"
keys Enter Down Enter
wait_for "Use arrows then <Enter> to select and save line"
sleep 0.2
expect_row 3 "$(menu_row " Can't open none/out.txt")"
expect_eq "$(review_line 0)" "$first" "the first line is not covered"
keys A
wait_for "Make some lines using present vocabulary"
[ -e "$DIR/none" ] && fail "a folder was made"

# Files that are no regular file: refused when the review opens them.
mkfifo "$DIR/fifo" "$DIR/readfifo"
cat "$DIR/readfifo" >"$WORK/read_from_fifo" &
reader=$!
for name in /dev/full fifo readfifo; do
    set_out_file "$name"
    start_review
    wait_for " Can't open $name"
    expect_row 3 "$(menu_row " Can't open $name")"
    keys Enter
    sleep 0.2
    expect_row 3 "$(menu_row " Can't open $name")"
    keys A
    wait_for "Make some lines using present vocabulary"
done
# The reader saw the FIFO opened and closed, and nothing went into it.
for _ in $(seq 1 100); do kill -0 "$reader" 2>/dev/null || break; sleep 0.05; done
kill -0 "$reader" 2>/dev/null && { kill "$reader"; fail "the FIFO's reader still waits"; }
expect_eq "$(wc -c <"$WORK/read_from_fifo")" 0 "nothing written into the FIFO"
[ -p "$DIR/fifo" ] || fail "the FIFO was replaced"

keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
echo "ok"
