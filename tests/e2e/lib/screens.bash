# Screen checks for the end-to-end tests of the program's own screens
# (sourced after common.bash).

# One row (1-based) of the pane as capture-pane shows it, trailing blanks dropped.
screen_row() { screen_text | sed -n "${1}p" | sed 's/ *$//'; }

# The row must read exactly so (trailing blanks are not compared).
expect_row() {
    local row=$1 want=$2
    local got
    got=$(screen_row "$row")
    [ "$got" == "${want%"${want##*[! ]}"}" ] || fail "row $row: expected [$want], got [$got]"
}

# A line of n copies of a string.
repeat() {
    local s=$1 n=$2 out=""
    for ((i = 0; i < n; i++)); do out+=$s; done
    printf '%s' "$out"
}

# The frame rows of the menu window (rows 1 and 4, columns 1-80).
MENU_TOP="┌$(repeat ─ 78)┐"
MENU_BOTTOM="└$(repeat ─ 78)┘"

# A menu row: the text between the two side bars, padded to 78 columns.
menu_row() { printf '│%-78s│' "$1"; }

# The review window's interior rows (screen rows 5-24) as "L text" for a row
# that begins a line (its piece 0, at column 4) and "C text" for a row that
# continues it (pieces 1 and 2, at column 6); empty rows dropped.
review_rows() {
    screen_text | sed -n '5,24p' | sed 's/^│//; s/│.*$//; s/ *$//' |
        sed -n 's/^  \([^ ].*\)$/L \1/p; s/^    \([^ ].*\)$/C \1/p'
}

# Every piece shown, one a row, in order.
review_pieces() { review_rows | cut -c 3-; }

# How many lines are shown.
review_line_count() { review_rows | grep -c '^L' || true; }

# The pieces of line n (0-based among those shown), one a row.
review_line() {
    review_rows | awk -v want="$1" '/^L/ { n++ } n - 1 == want { print substr($0, 3) }'
}

# Waits (up to 10 s) until the row reads exactly so.
wait_row() {
    local row=$1 want=$2
    want=${want%"${want##*[! ]}"}
    for _ in $(seq 1 200); do
        [ "$(screen_row "$row")" == "$want" ] && return 0
        sleep 0.05
    done
    fail "row $row never showed [$want]"
}

# The characters of row $1 (1-based) shown in the highlight colours (black on
# light grey, or reverse video), trailing blanks dropped, read from the pane
# with its colours (capture-pane -e): the light bar of a menu, the selected
# line of the review.
lit_text() {
    tmux -L "$SOCKET" capture-pane -e -p | python3 -c '
import re, sys
want = int(sys.argv[1])
fg, bg, rev, out = None, None, False, ""
for number, line in enumerate(sys.stdin.read().split("\n"), start=1):
    for m in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
        if m.group(2) is None:
            codes = [int(c) if c else 0 for c in m.group(1).split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0: fg, bg, rev = None, None, False
                elif c == 7: rev = True
                elif c == 27: rev = False
                elif 30 <= c <= 37 or 90 <= c <= 97: fg = c
                elif c == 39: fg = None
                elif 40 <= c <= 47 or 100 <= c <= 107: bg = c
                elif c == 49: bg = None
                elif c in (38, 48): i += 2
                i += 1
        elif number == want and ((bg == 47 and fg in (30, 90)) or rev):
            out += m.group(2)
print(out.rstrip(" "))' "$1"
}

# Waits (up to 10 s) until the highlighted text of row $1 reads $2.
wait_lit() {
    local row=$1 want=$2
    for _ in $(seq 1 200); do
        [ "$(lit_text "$row")" == "$want" ] && return 0
        sleep 0.05
    done
    fail "row $row never showed [$want] in the highlight colours (shows [$(lit_text "$row")])"
}
