# Steps through the program's menus for the end-to-end tests; source after
# common.bash (and screens.bash for poem_save_all_to). Every step waits for
# the screen the program shows while it waits for the next key, so no key
# reaches a menu that would discard it.

# Waits (up to 10 s) until the screen no longer shows the text.
wait_gone() {
    local text=$1
    for _ in $(seq 1 200); do
        if ! screen_text | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    fail "screen still shows: $text"
}

# Chooses the category with this pick-list label by pressing Down, from the
# category list's first row.
choose_category_by_downs() {
    local downs=$1
    wait_for "general articles"
    for _ in $(seq 1 "$downs"); do keys Down; done
    keys Enter
}

# From the first screen: the defaults, then Poem with `count` lines.
poem_from_start() {
    local count=$1
    wait_for "Use defaults"
    keys Enter
    wait_for "Make some lines using present vocabulary"
    keys P
    wait_for "Number of lines to write?"
    keys "$count" Enter
}

# In the main menu: Poem with `count` lines, saved with A, back in the menu.
poem_save_all() {
    local count=$1
    keys P
    wait_for "Number of lines to write?"
    keys -l "$count"
    keys Enter
    wait_for "Use arrows then <Enter> to select and save line"
    keys A
    wait_for "Temporary vocabulary"
}

# From the main menu: Poem with `count` lines, all saved with A; waits for the
# review window's bottom edge, then for the message that names `file`.
poem_save_all_to() {
    local count=$1 file=$2
    wait_for "Make some lines using present vocabulary"
    keys P
    wait_for "Number of lines to write?"
    keys "$count" Enter
    wait_for "└$(repeat ─ 70)┘"
    keys A
    wait_for "Saved $count lines to $file"
}

# The words of a saved file, one a line.
saved_words() {
    grep -Eo "[A-Za-z_']+" "$1" || true
}

# How many saved words begin with `prefix`; fails when nothing was saved.
count_saved() {
    local file=$1 prefix=$2
    [ -s "$file" ] || fail "nothing saved in $file"
    saved_words "$file" | grep -c "^$prefix" || true
}

# Checks that the saved file holds `word` and no word beginning with `absent`.
expect_saved_word() {
    local file=$1 word=$2 absent=$3
    local found missing
    found=$(count_saved "$file" "$word")
    missing=$(count_saved "$file" "$absent")
    [ "$found" -gt 0 ] || fail "no '$word' in the saved lines: $(cat "$file")"
    expect_eq "$missing" 0 "words beginning with '$absent' in the saved lines: $(cat "$file")"
}

# Checks that the saved file holds `word` at least 10 times and words
# beginning with `rare` at most a fifth as often: a temporary word with chance
# 100 still leaves a loaded word the draw 0 of the 101 outcomes 0 to 100.
expect_mostly_word() {
    local file=$1 word=$2 rare=$3
    local found others
    found=$(count_saved "$file" "$word")
    others=$(count_saved "$file" "$rare")
    [ "$found" -ge 10 ] || fail "'$word' only $found times in the saved lines: $(cat "$file")"
    [ $((others * 5)) -le "$found" ] ||
        fail "'$rare' $others times against $found '$word' in the saved lines: $(cat "$file")"
}
