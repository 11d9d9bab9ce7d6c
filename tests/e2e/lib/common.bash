# Shared pieces of the end-to-end tests: each test runs the real program in a
# tmux server of its own, types with send-keys and reads the screen with
# capture-pane.
set -euo pipefail

VERSIFIER=${1:?usage: test.sh path/to/versifier source-dir}
SOURCE_DIR=${2:?usage: test.sh path/to/versifier source-dir}
VERSIFIER=$(readlink -f "$VERSIFIER")
SOCKET="versifier-e2e-$$-$RANDOM"
WORK=$(mktemp -d)
export TERM=xterm-256color
# The word folder search looks in these before the machine's own folders:
# none of them exists, so a test sees only the word files it makes.
export XDG_DATA_HOME=$WORK/no-data-home XDG_DATA_DIRS=$WORK/no-data-dir
# The screens are checked as UTF-8 text: the program writes the locale's
# character set, and these tests run it in a UTF-8 locale whatever the
# machine's (the other locales are tested over the terminal model).
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE

cleanup() {
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1 || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen_text >&2 || true
    exit 1
}

# Writes the fixture vocabulary whose words name their category
# (tests/fixtures/tagged, the one the gtest programs use too).
make_vocabulary() {
    local dir=$1
    mkdir -p "$dir"
    cp "$SOURCE_DIR"/tests/fixtures/tagged/*.dat "$dir"/
}

# Starts the program in directory $1 with the remaining arguments; its exit
# status lands in $WORK/status.
start_program() {
    local dir=$1
    shift
    rm -f "$WORK/status"
    printf 'set -g status off\nset -g escape-time 0\n' >"$WORK/tmux.conf"
    tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$dir" \
        "$VERSIFIER $*; echo \$? >'$WORK/status'; sleep 30"
}

# Starts the program in $DIR, a fresh copy of the fixture vocabulary, and waits
# for the start-up menu.
start_on_fixture_vocabulary() {
    DIR=$WORK/words
    make_vocabulary "$DIR"
    start_program "$DIR"
    wait_for "Use defaults"
}

# Ends the program's tmux server; the next start_program gets a server of its
# own on a fresh socket, so it never meets the one still shutting down.
stop_program() {
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1 || true
    SOCKET="versifier-e2e-$$-$RANDOM"
}

keys() { tmux -L "$SOCKET" send-keys "$@"; }

screen_text() { tmux -L "$SOCKET" capture-pane -p; }

# Waits (up to 10 s) until the screen shows the text.
wait_for() {
    local text=$1
    for _ in $(seq 1 200); do
        if screen_text | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    fail "screen never showed: $text"
}

# Waits until the program has ended and prints its exit status.
wait_exit() {
    for _ in $(seq 1 200); do
        if [ -s "$WORK/status" ]; then cat "$WORK/status"; return 0; fi
        sleep 0.05
    done
    fail "program did not end"
}

expect_eq() {
    [ "$1" == "$2" ] || fail "expected [$2], got [$1] ($3)"
}

# One of the pane's values (a tmux format such as '#{pane_tty}').
tmux_value() { tmux -L "$SOCKET" display -p "$1"; }

# The terminal of tty $1 is given back as it was before the program: normal
# screen, cursor shown, keypad mode off, canonical input with echo. $2 says
# when, for the messages.
expect_terminal_restored() {
    local tty=$1 when=$2 modes
    expect_eq "$(tmux_value '#{alternate_on}')" 0 "alternate screen left $when"
    expect_eq "$(tmux_value '#{cursor_flag}')" 1 "cursor shown $when"
    expect_eq "$(tmux_value '#{keypad_cursor_flag}')" 0 "keypad mode reset $when"
    modes=$(stty -F "$tty" -a)
    grep -qE '(^|[[:space:]])icanon([[:space:]]|$)' <<<"$modes" || fail "canonical input not restored $when: $modes"
    grep -qE '(^|[[:space:]])echo([[:space:]]|$)' <<<"$modes" || fail "echo not restored $when: $modes"
}

# A copy of the bundled words in $WORK/verse for the verse options (their
# folder in DIR). A build without espeak-ng refuses the options: then that
# refusal is what is checked, and the test ends there.
verse_words_or_refusal() {
    DIR=$WORK/verse
    mkdir -p "$DIR"
    cp "$SOURCE_DIR"/words/*.dat "$DIR"/
    if ! "$VERSIFIER" --print 1 "$@" --words "$DIR" >/dev/null 2>"$WORK/refused"; then
        grep -qF "versifier: rhymes and syllables are not built in" "$WORK/refused" ||
            fail "a build without espeak-ng does not say so: $(cat "$WORK/refused")"
        echo "ok (no espeak-ng in this build: the refusal checked)"
        exit 0
    fi
}
