# A filesystem that fills during A: on a 16 KiB tmpfs whose free room ends in
# the middle of the twenty lines, A saves the lines that fit, cuts the torn
# one back off the file and says " Can't write NAME"; with room made, A again
# goes on from the first line it did not save. The file then holds what it
# held before and each line once, whole, in order. Needs root for the mount.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/screens.bash"

if [ "$(id -u)" != 0 ]; then
    echo "skipped: mounting a small tmpfs needs root"
    exit 0
fi
DIR=$WORK/words
make_vocabulary "$DIR"
SMALL=$DIR/small
mkdir -p "$SMALL"
if ! mount -t tmpfs -o size=16k tmpfs "$SMALL" 2>/dev/null; then
    echo "skipped: this system refuses to mount a tmpfs here"
    exit 0
fi
trap 'cleanup_mount' EXIT
cleanup_mount() {
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1 || true
    umount "$SMALL" 2>/dev/null || true
    cleanup
}

# What the file held: all of one page but its last 150 bytes, so that the rest
# of the page takes a line or a few (a line of this vocabulary is shorter than
# that) and never all twenty, and the filesystem is full after them.
kept=$(head -c 3945 /dev/zero | tr '\0' k)
printf '%s\n' "$kept" >"$SMALL/poem.txt"
dd if=/dev/zero of="$SMALL/filler" bs=1k count=64 2>/dev/null || true
if printf 'x' >>"$SMALL/filler" 2>/dev/null; then fail "the tmpfs is not full"; fi

start_program "$DIR"
wait_for "Use defaults"
keys Enter
wait_for "Make some lines using present vocabulary"
keys O
wait_for "Enter filename"
keys -l "small/poem.txt"
keys Enter
wait_for "Output file for saved lines"
# The lines are random: a page with a long line cut into pieces holds fewer
# than twenty, so Poem is asked again until all twenty are on the page.
for attempt in $(seq 1 10); do
    keys P
    wait_for "Number of lines to write?"
    keys 20 Enter
    wait_for "Use arrows then <Enter> to select and save line"
    sleep 0.2
    [ "$(review_line_count)" = 20 ] && break
    keys Escape
    wait_for "Make some lines using present vocabulary"
done
expect_eq "$(review_line_count)" 20 "twenty lines on the page"
shown=$(review_pieces)

keys A
wait_for " Can't write small/poem.txt"
expect_row 3 "$(menu_row " Can't write small/poem.txt")"
partial=$(tail -n +2 "$SMALL/poem.txt" | sed 's/ *$//')
[ -n "$partial" ] || fail "no line fitted before the disk was full"
[ "$(tail -c 1 "$SMALL/poem.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "the file ends in a torn line"
expect_eq "$partial" "$(head -n "$(printf '%s\n' "$partial" | wc -l)" <<<"$shown")" "the lines that fitted, whole"
expect_eq "$(printf '%s\n' "$partial" | wc -l)" "$(tail -n +2 "$SMALL/poem.txt" | wc -l)" "no torn piece"
[ "$(printf '%s\n' "$partial" | wc -l)" -lt 20 ] || fail "every line fitted: the disk was not full"

rm -f "$SMALL/filler"
keys A
wait_for " Saved 20 lines to small/poem.txt"
expect_eq "$(head -n 1 "$SMALL/poem.txt")" "$kept" "what the file held is kept"
expect_eq "$(tail -n +2 "$SMALL/poem.txt" | sed 's/ *$//')" "$shown" "each line once, in order"
keys Q
expect_eq "$(wait_exit)" 1 "exit status after Quit"
echo "ok"
