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
