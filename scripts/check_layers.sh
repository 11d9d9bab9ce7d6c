#!/usr/bin/env bash
# Fails when a file includes a header of a layer that it may not use, when a
# back end's header is included outside that back end, the program's entry and
# the tests and tools, or when anything but the terminal back end includes the
# terminal library. Which layer links which is read from layers.txt, the table
# CMake builds the libraries from. Usage: check_layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A links=()
layers=()
while IFS= read -r line; do
    [[ $line =~ ^([a-z]+):(.*)$ ]] || continue
    layers+=("${BASH_REMATCH[1]}")
    links[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
done <layers.txt

# A layer and every layer below it that it reaches through the table.
reach() {
    local seen=" $1 " todo=("$1") layer next
    while [ "${#todo[@]}" -gt 0 ]; do
        layer=${todo[0]}
        todo=("${todo[@]:1}")
        for next in ${links[$layer]}; do
            [[ $seen == *" $next "* ]] && continue
            seen+="$next "
            todo+=("$next")
        done
    done
    echo "$seen"
}

# The folders of project headers a file in this folder may include: a layer's
# own folder and those it reaches; a test of layer X those of X and the tests'
# own support and folder; the benchmarks, fuzz targets and test support any.
allowed_for() {
    local dir=$1
    case "$dir" in
        tests/support | bench | fuzz) echo " ${layers[*]} support . " ;;
        tests/*)
            local layer=${dir#tests/}
            layer=${layer%%/*}
            echo "$(reach "$layer")support . "
            ;;
        *) reach "$dir" ;;
    esac
}

backend_header='platform/(memory|terminal)_[a-z_]*\.h'
# The files of the terminal back end's own library, platform_terminal: the only
# ones that may include the terminal library (its decoding and presentation
# steps, in platform_codec, and their tests need none), with the test that
# holds the back end's expansion up against the library's.
curses_files='(platform/terminal_(platform|keyboard|signals|terminfo)|tests/platform/terminal/terminal_expand_test)\.cpp'
curses_header='<(n?curses|ncursesw/[a-z_]*|term|curses_[a-z]*)\.h>'

faults=0
complain() {
    echo "$1" >&2
    faults=$((faults + 1))
}

folders=("${layers[@]}" bench fuzz tests/support)
for layer in "${layers[@]}"; do
    while IFS= read -r dir; do folders+=("$dir"); done < <(find "tests/$layer" -type d 2>/dev/null | sort)
done

for dir in "${folders[@]}"; do
    allowed=$(allowed_for "$dir")
    for file in "$dir"/*.h "$dir"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r line; do
            number=${line%%:*}
            header=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${line#*:}")
            if [ -n "$header" ]; then
                folder=$(dirname "$header")
                folder=${folder%%/*}
                if [[ $allowed != *" $folder "* ]]; then
                    complain "$file:$number: includes $header, but $dir may use only:$allowed"
                elif [[ $header =~ ^$backend_header$ && $dir != platform && $file != shell/main.cpp &&
                    $dir != tests/* && $dir != bench && $dir != fuzz ]]; then
                    complain "$file:$number: includes the back-end header $header"
                fi
            fi
            if [[ ${line#*:} =~ $curses_header && ! $file =~ ^$curses_files$ ]]; then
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
