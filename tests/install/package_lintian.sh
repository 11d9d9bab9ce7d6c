# Debian's own checker on the package: no error and no warning.
# Usage: package_lintian.sh BUILD_DIR LINTIAN
set -euo pipefail
BUILD=$(readlink -f "${1:?usage: package_lintian.sh BUILD_DIR LINTIAN}")
LINTIAN=${2:?usage: package_lintian.sh BUILD_DIR LINTIAN}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log"; exit 1; }
# Every tag of every severity is listed; errors and warnings fail the test.
"$LINTIAN" --info --display-info --pedantic --tag-display-limit 0 "$WORK"/*.deb >"$WORK/lintian.txt" 2>"$WORK/lintian.err" || true
cat "$WORK/lintian.txt"
if grep -qE '^[EW]: ' "$WORK/lintian.txt"; then
    echo "FAIL: lintian reports errors or warnings" >&2
    exit 1
fi
# lintian itself must have run to its end (it says nothing at all on a clean package).
grep -vE '^running with root privileges' "$WORK/lintian.err" | grep -q . && { cat "$WORK/lintian.err" >&2; exit 1; }
echo "ok"
