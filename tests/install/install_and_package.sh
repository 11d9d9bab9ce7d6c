# Installs the build into a temporary prefix and packages it as a Debian
# package: the installed files, the installed program's batch mode on the
# installed word files (byte for byte the build tree's output), the hint an
# installed program gives when the current directory has no word files, and
# the package's files and dependencies.
# Usage: install_and_package.sh BUILD_DIR SOURCE_DIR
BUILD=$(readlink -f "${1:?usage: install_and_package.sh BUILD_DIR SOURCE_DIR}")
SOURCE=$(readlink -f "${2:?usage: install_and_package.sh BUILD_DIR SOURCE_DIR}")
source "$SOURCE/tests/e2e/lib/common.bash" "$BUILD/versifier" "$SOURCE"

PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"

# Exactly the program, the fourteen bundled word files and the manual page.
expected_files() {
    echo bin/versifier
    for f in "$SOURCE"/words/*.dat; do echo "share/versifier/words/$(basename "$f")"; done
    echo share/man/man6/versifier.6
}
expect_eq "$(cd "$PREFIX" && find . -type f | sed 's|^\./||' | sort)" "$(expected_files | sort)" "installed files"
expect_eq "$(ls "$PREFIX/share/versifier/words" | wc -l)" 14 "installed word files"
[ -x "$PREFIX/bin/versifier" ] || fail "the installed program is not executable"
for f in "$SOURCE"/words/*.dat; do
    cmp -s "$f" "$PREFIX/share/versifier/words/$(basename "$f")" || fail "$(basename "$f") differs"
done
cmp -s "$SOURCE/man/versifier.6" "$PREFIX/share/man/man6/versifier.6" || fail "the manual page differs"
# The manual page is of the program's version.
grep -qF "\"$("$BUILD/versifier" --version)\"" <(sed -n '/^\.TH /p' "$PREFIX/share/man/man6/versifier.6") ||
    fail "the manual page's .TH names another version than --version"

# The installed program, started anywhere, on the installed word files.
mkdir -p "$WORK/home"
(cd "$SOURCE/words" && "$BUILD/versifier" --print 500 --seed 11 >"$WORK/build_tree.txt")
(cd "$WORK/home" && "$PREFIX/bin/versifier" --print 500 --seed 11 --words "$PREFIX/share/versifier/words" \
    >"$WORK/installed.txt")
[ -s "$WORK/build_tree.txt" ] || fail "the build tree's program wrote nothing"
cmp -s "$WORK/build_tree.txt" "$WORK/installed.txt" || fail "the installed program's lines differ"
[ -z "$(ls "$WORK/home")" ] || fail "the batch mode wrote a file: $(ls "$WORK/home")"

# An installed program in a folder without word files: after the two messages
# the hint names the installed word folder and --words.
VERSIFIER=$PREFIX/bin/versifier
start_program "$WORK/home" "2>'$WORK/hint.txt'"
wait_for "Use defaults"
keys Enter
wait_exit >/dev/null
wait_for "Can't open input file! art.dat"
expect_eq "$(cat "$WORK/hint.txt")" \
    "versifier: no word files here; use --words $PREFIX/share/versifier/words" \
    "hint of the installed program"
stop_program

# The Debian package: the same files below /usr, and the terminal database
# library of ncurses (libtinfo, which is all the program uses of it) among its
# run-time dependencies.
mkdir -p "$WORK/package"
(cd "$WORK/package" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/*.deb)
[ "$(wc -w <<<"$deb")" -eq 1 ] || fail "not one package: $deb"
listed=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sed 's|^\./usr/||' | sort)
expect_eq "$listed" "$(expected_files | sort)" "files of the package"
mode=$(dpkg-deb -c "$deb" | awk '$NF == "./usr/bin/versifier" {print $1}')
expect_eq "$mode" "-rwxr-xr-x" "mode of the packaged program"
depends=$(dpkg-deb -f "$deb" Depends)
grep -qE '(^|, )libtinfo6( |,|$)' <<<"$depends" || fail "no terminal database dependency: [$depends]"
expect_eq "$(dpkg-deb -f "$deb" Package)" versifier "package name"
expect_eq "versifier $(dpkg-deb -f "$deb" Version)" "$("$BUILD/versifier" --version)" "package version"
# The packaged program, unpacked, on the packaged word files.
dpkg-deb -x "$deb" "$WORK/unpacked"
(cd "$WORK/home" && "$WORK/unpacked/usr/bin/versifier" --print 500 --seed 11 \
    --words "$WORK/unpacked/usr/share/versifier/words" >"$WORK/packaged.txt")
cmp -s "$WORK/build_tree.txt" "$WORK/packaged.txt" || fail "the packaged program's lines differ"
echo "ok"
