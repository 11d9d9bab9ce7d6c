#!/bin/bash
# Where the batch mode's branches go, a line at a time, from cachegrind's
# branch simulation (it needs no hardware counters): the instructions, the
# conditional branches and the mispredicted ones a line of `versifier --print
# LINES --seed 1`, of the floor of real lines' draws and of the floor of fixed
# draws (bench/line_floor.c), each the difference between a run of 2 x LINES
# lines and one of LINES, so that the start does not count. Then the
# composer's tests on drawn data: the conditional branches of the source lines
# of generator/ that test a draw, a decision made from draws or a picked word
# (the names below), and how many of them the model mispredicts. The model is
# cachegrind's: a table of two-bit counters by branch address, without the
# history of outcomes a processor's predictor also uses, so it counts the
# misses of the simplest predictor, not those of this machine's.
#
#     bench/branch_profile.sh [BUILD_DIR] [LINES]
#
# Defaults: build, 100,000 lines. The build wants debug information (the
# RelWithDebInfo build of the test command has it) for the source lines.
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
lines=${2:-100000}
for program in "$build/versifier" "$build/bench/line_floor" "$build/bench/line_shapes"; do
    [[ -x $program ]] || { echo "branch_profile: $program is missing (build with -DVERSIFIER_BENCH=ON)" >&2; exit 1; }
done
command -v valgrind > /dev/null || { echo "branch_profile: valgrind is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here/words"
"$build/bench/line_shapes" > "$work/shapes"

# Runs a program of `count` lines under cachegrind into $work/NAME.COUNT.
profile() {
    local name=$1 count=$2
    shift 2
    valgrind --tool=cachegrind --cache-sim=no --branch-sim=yes --cachegrind-out-file="$work/$name.$count" \
        "$@" > /dev/null 2> "$work/$name.$count.log"
}

# The totals of a profile: instructions, conditional branches, their mispredictions.
totals() {
    awk '/^summary:/ { print $2, $3, $4 }' "$1"
}

# Per line: the difference of the two profiles' totals over `lines`.
per_line() {
    local name=$1
    read -r ir1 bc1 bcm1 < <(totals "$work/$name.$lines")
    read -r ir2 bc2 bcm2 < <(totals "$work/$name.$((2 * lines))")
    awk -v n="$lines" -v ir=$((ir2 - ir1)) -v bc=$((bc2 - bc1)) -v bcm=$((bcm2 - bcm1)) -v what="$2" \
        'BEGIN { printf "%-28s %8.1f instructions %6.1f conditional branches %5.2f mispredicted\n", what, ir / n, bc / n, bcm / n }'
}

for count in "$lines" $((2 * lines)); do
    profile versifier "$count" "$build/versifier" --print "$count" --seed 1
    profile floor "$count" "$build/bench/line_floor" "$count" 1 "$work/shapes"
    profile fixed "$count" "$build/bench/line_floor" "$count" 1
done
echo "per line, from cachegrind --branch-sim=yes over $lines and $((2 * lines)) lines:"
per_line versifier "versifier --print"
per_line floor "floor, real lines' draws"
per_line fixed "floor, fixed draws"

# The composer's tests on drawn data: source lines of generator/ whose text
# reads a draw (`..._roll`, `kind`, `adverb_draw`), a decision made from the
# draws (`decided.`, `singular`, `noun`, `object_follows`, the verb's fill),
# what a line leaves the next (`carry`, `quoted`), or a picked word's length.
drawn='_roll|decided\.|singular|carry|quoted|with_adjective|object_follows|adverb_draw|kind == |if \(noun\)|fill\(c, Slot::VERB|slot\.word->length'
cg_annotate --show=Bc,Bcm --auto=yes "$work/versifier.$((2 * lines))" 2> /dev/null |
    awk -v n=$((2 * lines)) -v drawn="$drawn" '
        /^-- Auto-annotated source: / { in_generator = index($0, "/generator/") > 0; next }
        !in_generator { next }
        {
            line = $0
            if (!match(line, /^ *[0-9,]+ (\([^)]*\) )? *[0-9,]+( \([^)]*\))? /)) next
            head = substr(line, 1, RLENGTH)
            text = substr(line, RLENGTH + 1)
            gsub(/\([^)]*\)/, "", head)
            gsub(/,/, "", head)
            split(head, count, " ")
            if (text ~ drawn && text !~ /for \(/) { tests += count[1]; missed += count[2] }
        }
        END { printf "composer tests on drawn data: %.1f a line, %.2f of them mispredicted (model)\n", tests / n, missed / n }'
