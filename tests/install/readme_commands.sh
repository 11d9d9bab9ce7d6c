# A new user's first steps, by the README alone: in a fresh copy of the
# checkout (no build folder), one shell runs the README's set-up command as
# written (it builds the program and starts it on the bundled vocabulary,
# which is left with Esc), then its install command (into a temporary prefix)
# and its package command; the package it names is then checked with
# dpkg-deb. Last, an install or a package from a build that lacks one of the
# files they copy fails before copying anything.
# Usage: readme_commands.sh SOURCE_DIR
SOURCE=$(readlink -f "${1:?usage: readme_commands.sh SOURCE_DIR}")
source "$SOURCE/tests/e2e/lib/common.bash" /bin/true "$SOURCE"
source "$SOURCE/tests/install/installed_files.bash"

# The commands of a README section: its lines indented by four blanks.
section_commands() {
    awk -v heading="## $1" '
        /^## / { inside = ($0 == heading); next }
        inside && /^    [^ ]/ { sub(/^    /, ""); print }' "$SOURCE/README.md"
}

mapfile -t setup < <(section_commands "Set-up")
mapfile -t installing < <(section_commands "Installing")
expect_eq "${#setup[@]}" 2 "set-up commands in the README: ${setup[*]}"
# The second builds and runs every test, this one among them: it is not run here.
expect_eq "${setup[1]}" "bash scripts/test.sh" "the README's test command"
expect_eq "${#installing[@]}" 3 "install and package commands in the README: ${installing[*]}"
install_command=${installing[0]}
package_command=${installing[1]}
apt_command=${installing[2]}
[[ $install_command == *"[--prefix P]"* ]] || fail "the install command names no [--prefix P]: $install_command"
install_into() { echo "${install_command/"[--prefix P]"/--prefix \'$1\'}"; }
# The last command installs the package as root: here it only names the package.
[[ $apt_command =~ ^sudo\ apt\ install\ (\./[^ ]+\.deb)$ ]] || fail "not an apt install of a .deb: $apt_command"
deb_name=${BASH_REMATCH[1]}

# A fresh copy of the checkout: the files a clone holds, as they stand in the
# working tree (a change not yet committed is tested too), and no build folder.
CLONE=$WORK/clone
mkdir -p "$CLONE"
if git -C "$SOURCE" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$SOURCE" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        xargs -0 cp --parents -t "$CLONE")
else
    tar -C "$SOURCE" --exclude='./build*' -cf - . | tar -C "$CLONE" -xf -
fi
[ -e "$CLONE/build" ] && fail "the fresh copy holds a build folder"

# One shell runs them in order, as a user types them; each command's output
# after the set-up goes to a log. The machine is shared: the builds take at
# most four jobs.
PREFIX=$WORK/prefix
cat >"$WORK/user.sh" <<EOF
set -e
cd '$CLONE'
export CMAKE_BUILD_PARALLEL_LEVEL=4
${setup[0]}
echo "set-up: \$?" >'$WORK/setup.status'
{ $(install_into "$PREFIX"); } >'$WORK/install.log' 2>&1
{ $package_command; } >'$WORK/package.log' 2>&1
pwd >'$WORK/last.cwd'
EOF
rm -f "$WORK/status"
printf 'set -g status off\nset -g escape-time 0\nset -g history-limit 5000\n' >"$WORK/tmux.conf"
tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$CLONE" \
    "bash '$WORK/user.sh'; echo \$? >'$WORK/status'; sleep 30"
shell_failed() {
    echo "--- the shell's output ---" >&2
    tmux -L "$SOCKET" capture-pane -p -S -100 >&2 || true
    for log in install package; do [ -s "$WORK/$log.log" ] && { echo "--- $log ---"; cat "$WORK/$log.log"; } >&2; done
    fail "$1"
}

# The set-up builds the program, then starts it: up to ten minutes.
for _ in $(seq 1 1200); do
    screen_text | grep -qF "Use defaults" && break
    [ -s "$WORK/status" ] && shell_failed "the set-up command ended before the program started"
    sleep 0.5
done
screen_text | grep -qF "Use defaults" || shell_failed "the program never started"
keys Escape
wait_for "Poem"
keys Escape
for _ in $(seq 1 600); do
    [ -s "$WORK/status" ] && break
    sleep 0.5
done
[ -s "$WORK/status" ] || shell_failed "the install and package commands did not end"
expect_eq "$(cat "$WORK/setup.status" 2>/dev/null)" "set-up: 0" "the set-up command's status"
[ "$(cat "$WORK/status")" = 0 ] || shell_failed "the commands after the set-up failed"
[ -e "$CLONE/words/poem0.txt" ] && fail "the set-up wrote poem0.txt"

# Exactly the files of the install.
expect_installed_files "$PREFIX" "$CLONE"
cmp -s "$CLONE/man/versifier.6" <(gzip -dc "$PREFIX/share/man/man6/versifier.6.gz") || fail "the manual page differs"
mkdir -p "$WORK/empty"
(cd "$WORK/empty" && "$PREFIX/games/versifier" --print 3 >"$WORK/installed.txt") || fail "the installed program failed"
expect_eq "$(wc -l <"$WORK/installed.txt")" 3 "lines of the installed program"

deb=$(cd "$(cat "$WORK/last.cwd")" && readlink -f "$deb_name")
[ -f "$deb" ] || fail "the package command made no $deb_name: $(cat "$WORK/package.log")"
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb cannot read $deb"
expect_package_files "$deb" "$CLONE"
expect_eq "$(dpkg-deb -f "$deb" Package)" versifier "package name"
expect_eq "versifier $(dpkg-deb -f "$deb" Version)" "$("$CLONE/build/versifier" --version)" "package version"
grep -qE '(^|, )libtinfo6( |,|$)' <<<"$(dpkg-deb -f "$deb" Depends)" || fail "no libtinfo6 dependency"
# A program with the dictionary check recommends a dictionary for it.
if readelf -d "$CLONE/build/versifier" | grep -q 'NEEDED.*libhunspell'; then
    expect_eq "$(dpkg-deb -f "$deb" Recommends)" hunspell-en-us "the package's recommendation"
fi

# A file the install copies is missing (here the compressed manual page): the
# install and the package fail, naming it, and copy nothing.
rm "$CLONE/build/packaging/versifier.6.gz"
status=0
(cd "$CLONE" && eval "$(install_into "$WORK/half")") >"$WORK/half.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "an install without the manual page succeeded"
grep -qF "versifier.6.gz is not built" "$WORK/half.log" || fail "the failed install names no file: $(cat "$WORK/half.log")"
[ -z "$(find "$WORK/half" -type f 2>/dev/null)" ] || fail "a failed install copied: $(find "$WORK/half" -type f)"
rm -f "$deb"
status=0
(cd "$CLONE" && eval "$package_command") >"$WORK/half_package.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "a package without the manual page was made"
[ -e "$deb" ] && fail "a failed package command left $deb"
echo "ok"
