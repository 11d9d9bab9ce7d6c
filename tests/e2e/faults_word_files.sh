# Word files that cannot be read at loading: a directory of that name, a file
# without read permission, and a file chosen in "Other Files" that is removed
# before the loading. Each ends the program with status 1 after the terminal
# is given back, the two messages naming the file shown on it.
source "$(dirname "$0")/lib/common.bash"

expect_fatal() {
    local name=$1 what=$2 status
    status=$(wait_exit)
    expect_eq "$status" 1 "exit status: $what"
    wait_for "Can't open input file! $name"
    wait_for " Can't open !  Start over"
    expect_eq "$(tmux -L "$SOCKET" display -p '#{alternate_on}')" 0 "alternate screen left: $what"
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1 || true
}

# A directory where a default word file should be.
make_vocabulary "$WORK/dir"
rm "$WORK/dir/nouns.dat"
mkdir "$WORK/dir/nouns.dat"
start_program "$WORK/dir"
wait_for "Use defaults"
keys Enter
expect_fatal nouns.dat "a directory of that name"

# No read permission (root reads it anyway, so this case needs another user).
if [ "$(id -u)" -ne 0 ]; then
    make_vocabulary "$WORK/perm"
    chmod 000 "$WORK/perm/adj.dat"
    start_program "$WORK/perm"
    wait_for "Use defaults"
    keys Enter
    expect_fatal adj.dat "a file without read permission"
else
    echo "skipped: a file without read permission (root reads it)"
fi

# Chosen in "Other Files", then gone before the loading.
make_vocabulary "$WORK/gone"
printf 'mine\n' >"$WORK/gone/mine.dat"
start_program "$WORK/gone"
wait_for "Use defaults"
keys Right Enter
wait_for "general articles"
keys Enter
wait_for "mine.dat"
# The file list starts on row 2 with its first entry lit; Enter picks the lit one.
line=$(screen_text | grep -n 'mine.dat' | head -n 1 | cut -d: -f1)
for _ in $(seq 1 $((line - 2))); do keys Down; done
keys Enter
wait_for "general articles"
rm "$WORK/gone/mine.dat"
keys Escape
expect_fatal mine.dat "a chosen file removed before the loading"
echo "ok"
