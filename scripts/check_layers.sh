#!/usr/bin/env bash
# Fails when a source file includes a header of a layer that its folder's
# library may not use, or when anything but the terminal back end includes
# the terminal library. Usage: check_layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The project headers each folder may include, by their folder.
allowed_for() {
    case "$1" in
        base) echo "base" ;;
        vocab) echo "base vocab" ;;
        generator) echo "base vocab generator" ;;
        toolkit/platform) echo "toolkit/platform" ;;
        toolkit) echo "base toolkit toolkit/platform" ;;
        screens) echo "base vocab generator toolkit toolkit/platform screens" ;;
        shell) echo "base vocab generator toolkit toolkit/platform screens shell" ;;
    esac
}

# Headers of one back end: only that back end, the program's entry and the
# tests and tools may name them.
backend_header='toolkit/platform/(memory|terminal)_[a-z_]*\.h'
curses_header='<(n?curses|ncursesw/[a-z_]*|term|curses_[a-z]*)\.h>'

faults=0
complain() {
    echo "$1" >&2
    faults=$((faults + 1))
}

for dir in base vocab generator toolkit/platform toolkit screens shell; do
    allowed=$(allowed_for "$dir")
    for file in "$dir"/*.h "$dir"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r line; do
            number=${line%%:*}
            header=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${line#*:}")
            if [ -n "$header" ]; then
                folder=$(dirname "$header")
                if [[ " $allowed " != *" $folder "* ]]; then
                    complain "$file:$number: includes $header, but $dir may use only: $allowed"
                elif [[ $header =~ ^$backend_header$ && $dir != toolkit/platform && $file != shell/main.cpp ]]; then
                    complain "$file:$number: includes the back-end header $header"
                fi
            fi
            if [[ ${line#*:} =~ $curses_header && ! $file =~ ^toolkit/platform/terminal_ ]]; then
                complain "$file:$number: includes the terminal library; only the terminal back end may"
            fi
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
    done
done

if [ "$faults" -gt 0 ]; then
    echo "layers: $faults include(s) cross a wall" >&2
    exit 1
fi
echo "layers: every include stays within its layer"
