# Installs the build into a temporary prefix and packages it as a Debian
# package: the installed files; the installed program started in an empty
# folder plays on its installed word files (interactive in tmux, the batch
# mode, the word check); XDG_DATA_HOME and XDG_DATA_DIRS; a program with no
# word files anywhere; and the package's files and dependencies, its program
# run from /usr/games on its own word files.
# Usage: install_and_package.sh BUILD_DIR SOURCE_DIR
BUILD=$(readlink -f "${1:?usage: install_and_package.sh BUILD_DIR SOURCE_DIR}")
SOURCE=$(readlink -f "${2:?usage: install_and_package.sh BUILD_DIR SOURCE_DIR}")
source "$SOURCE/tests/e2e/lib/common.bash" "$BUILD/versifier" "$SOURCE"
source "$SOURCE/tests/install/installed_files.bash"
source "$SOURCE/tests/e2e/lib/screens.bash"
source "$SOURCE/tests/e2e/lib/menus.bash"

PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"

# Exactly the files of the install.
expect_installed_files "$PREFIX" "$SOURCE"
expect_eq "$(ls "$PREFIX/share/versifier/words" | wc -l)" 14 "installed word files"
[ -x "$PREFIX/games/versifier" ] || fail "the installed program is not executable"
for f in "$SOURCE"/words/*.dat; do
    cmp -s "$f" "$PREFIX/share/versifier/words/$(basename "$f")" || fail "$(basename "$f") differs"
done
cmp -s "$SOURCE/man/versifier.6" <(gzip -dc "$PREFIX/share/man/man6/versifier.6.gz") || fail "the manual page differs"
# The manual page and the changelog are of the program's version.
version=$("$BUILD/versifier" --version)
grep -qF "\"$version\"" <(gzip -dc "$PREFIX/share/man/man6/versifier.6.gz" | sed -n '/^\.TH /p') ||
    fail "the manual page's .TH names another version than --version"
expect_eq "$(gzip -dc "$PREFIX/share/doc/versifier/changelog.gz" | head -n 1 | cut -d' ' -f1-2)" \
    "versifier (${version#versifier })" "the changelog's first entry"

# The installed program, started in an empty folder, on the installed word
# files: the batch mode gives the build tree's lines, the word check its
# summary line, and nothing is written there.
INSTALLED=$PREFIX/games/versifier
mkdir -p "$WORK/home"
(cd "$SOURCE/words" && "$BUILD/versifier" --print 500 --seed 11 >"$WORK/build_tree.txt")
[ -s "$WORK/build_tree.txt" ] || fail "the build tree's program wrote nothing"
(cd "$WORK/home" && "$INSTALLED" --print 500 --seed 11 >"$WORK/installed.txt" 2>"$WORK/installed.err") ||
    fail "the installed batch mode failed: $(cat "$WORK/installed.err")"
cmp -s "$WORK/build_tree.txt" "$WORK/installed.txt" || fail "the installed program's lines differ"
status=0
(cd "$WORK/home" && "$INSTALLED" --check-words >"$WORK/check.txt" 2>"$WORK/check.err") || status=$?
expect_eq "$status" 0 "status of the word check on the installed words"
grep -qE '^14 files, [0-9]+ words, 0 findings$' "$WORK/check.txt" || fail "no summary line: $(cat "$WORK/check.txt")"
[ -z "$(ls "$WORK/home")" ] || fail "a file was written in the current directory: $(ls "$WORK/home")"

# Interactive: it plays at once; "Other Files" lists the installed folder; the
# saved lines land in the current directory.
VERSIFIER=$INSTALLED
start_program "$WORK/home" "2>'$WORK/play.err'"
wait_for "Use defaults"
keys O
wait_for "general articles"
keys Enter
wait_for "Pick word file for"
grep -qF "art.dat" <<<"$(screen_text)" || fail "the installed words are not listed"
keys Escape
wait_for "general articles"
keys Escape
poem_save_all_to 3 poem0.txt
keys Escape
expect_eq "$(wait_exit)" 0 "exit status of the installed program after Esc"
expect_eq "$(cat "$WORK/play.err")" "" "standard error of the installed program"
[ "$(wc -l <"$WORK/home/poem0.txt")" -ge 3 ] || fail "the lines were not saved in the current directory"
[ -e "$PREFIX/share/versifier/words/poem0.txt" ] && fail "lines were saved in the word folder"
stop_program
rm "$WORK/home/poem0.txt"

# A personal vocabulary in XDG_DATA_HOME comes before the installed one, and
# a folder of XDG_DATA_DIRS before the installed one too.
mkdir -p "$WORK/data/versifier"
cp -r "$SOURCE/tests/fixtures/few_words" "$WORK/data/versifier/words"
(cd "$WORK/data/versifier/words" && "$BUILD/versifier" --print 200 --seed 5 >"$WORK/personal_expected.txt")
(cd "$WORK/home" && XDG_DATA_HOME=$WORK/data "$INSTALLED" --print 200 --seed 5 >"$WORK/personal.txt") ||
    fail "the batch mode with XDG_DATA_HOME failed"
cmp -s "$WORK/personal_expected.txt" "$WORK/personal.txt" || fail "XDG_DATA_HOME's words were not used"
(cd "$WORK/home" && XDG_DATA_DIRS=/nowhere:$WORK/data "$INSTALLED" --print 200 --seed 5 >"$WORK/system.txt") ||
    fail "the batch mode with XDG_DATA_DIRS failed"
cmp -s "$WORK/personal_expected.txt" "$WORK/system.txt" || fail "XDG_DATA_DIRS's words were not used"
# A current directory with one word file is the word folder: the missing
# files end the run as ever.
printf 'one\n' >"$WORK/home/art.dat"
status=0
(cd "$WORK/home" && XDG_DATA_HOME=$WORK/data "$INSTALLED" --print 3 >/dev/null 2>"$WORK/one.err") || status=$?
expect_eq "$status" 1 "status with one word file in the current directory"
expect_eq "$(cat "$WORK/one.err")" "versifier: cannot open word file adj.dat: No such file or directory" \
    "message with one word file in the current directory"
rm "$WORK/home/art.dat"

# No word files anywhere (the build tree's program has no installed folder):
# every mode says where it looked and how to name a folder, status 1.
expected_message="versifier: no word files in the current directory, nor in $XDG_DATA_HOME/versifier/words, nor in $XDG_DATA_DIRS/versifier/words
versifier: use --words DIR to name a folder of word files (see versifier --help)"
for args in "--print 3" "--check-words" ""; do
    status=0
    (cd "$WORK/home" && "$BUILD/versifier" $args </dev/null >"$WORK/none.out" 2>"$WORK/none.err") || status=$?
    expect_eq "$status" 1 "status without word files [$args]"
    expect_eq "$(cat "$WORK/none.err")" "$expected_message" "message without word files [$args]"
    [ -s "$WORK/none.out" ] && fail "standard output without word files [$args]: $(cat "$WORK/none.out")"
done

# The Debian package: the same files below /usr, and the libraries the
# program links among its run-time dependencies.
mkdir -p "$WORK/package"
(cd "$WORK/package" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/*.deb)
[ "$(wc -w <<<"$deb")" -eq 1 ] || fail "not one package: $deb"
expect_package_files "$deb" "$SOURCE"
mode=$(dpkg-deb -c "$deb" | awk '$NF == "./usr/games/versifier" {print $1}')
expect_eq "$mode" "-rwxr-xr-x" "mode of the packaged program"
depends=$(dpkg-deb -f "$deb" Depends)
needs() { grep -qE "(^|, )$1( |,|$)" <<<"$depends" || fail "no $1 dependency: [$depends]"; }
needs libtinfo6
needs libc6
if readelf -d "$BUILD/versifier" | grep -q 'NEEDED.*libhunspell'; then
    needs 'libhunspell-[0-9.]+-[0-9]+'
fi
if readelf -d "$BUILD/versifier" | grep -q 'NEEDED.*libespeak-ng'; then
    needs 'libespeak-ng1'
    needs 'espeak-ng-data'
fi
expect_eq "$(dpkg-deb -f "$deb" Package)" versifier "package name"
expect_eq "$(dpkg-deb -f "$deb" Section)" games "package section"
expect_eq "versifier $(dpkg-deb -f "$deb" Version)" "$version" "package version"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -qE '^[^<>]+ <[^@<>]+@[a-z0-9.-]+\.[a-z]+>$' <<<"$maintainer" || fail "maintainer: [$maintainer]"
grep -qE '@(localhost|[^>]*\.(example|invalid|test|local))>' <<<"$maintainer" && fail "no real mail host: [$maintainer]"
# The packaged program, unpacked, started in an empty folder: it finds its
# word files from /usr/games.
dpkg-deb -x "$deb" "$WORK/unpacked"
(cd "$WORK/home" && "$WORK/unpacked/usr/games/versifier" --print 500 --seed 11 >"$WORK/packaged.txt") ||
    fail "the packaged program failed"
cmp -s "$WORK/build_tree.txt" "$WORK/packaged.txt" || fail "the packaged program's lines differ"
# Stripped: no symbol table left.
readelf -S "$WORK/unpacked/usr/games/versifier" | grep -q '\.symtab' && fail "the packaged program is not stripped"
echo "ok"
