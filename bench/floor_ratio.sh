#!/bin/bash
# How close the batch mode comes to its floor: runs `versifier --print LINES
# --seed 1` and the bare program bench/line_floor.c over the bundled words,
# all pinned to one core and writing to /dev/null, interleaved for ROUNDS
# rounds, and prints the median time of each and the ratios (the floor's
# median over the program's: the share of the floor's speed the program
# reaches). The floor runs twice a round: replaying the draws and word
# copies of real lines (their shapes recorded by bench/line_shapes.cpp), which
# is the floor the goal is set against, and the fixed 52 draws a line of
# spans known in the code, the bound of a program without any decision.
#
#     bench/floor_ratio.sh [BUILD_DIR] [ROUNDS] [CORE] [LINES] [-- EXTRA ARGS FOR VERSIFIER]
#
# Defaults: build, 15 rounds, core 7 (or the last one), 1,000,000 lines.
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-15}
cores=$(nproc)
core=${3:-$((cores > 7 ? 7 : cores - 1))}
lines=${4:-1000000}
shift $(($# < 4 ? $# : 4))
[[ ${1:-} == -- ]] && shift
extra=("$@")

versifier=$build/versifier
floor=$build/bench/line_floor
line_shapes=$build/bench/line_shapes
for program in "$versifier" "$floor" "$line_shapes"; do
    [[ -x $program ]] || { echo "floor_ratio: $program is missing (build with -DVERSIFIER_BENCH=ON)" >&2; exit 1; }
done
cd "$here/words"
shapes=$(mktemp)
trap 'rm -f "$shapes"' EXIT
"$line_shapes" > "$shapes"

# Seconds one run takes, to the microsecond.
seconds() {
    local start end
    start=$EPOCHREALTIME
    taskset -c "$core" "$@" > /dev/null
    end=$EPOCHREALTIME
    echo "${end/./} - ${start/./}" | bc | awk '{ printf "%.6f\n", $1 / 1e6 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
program_times=() floor_times=() fixed_times=()
for ((r = 1; r <= rounds; ++r)); do
    program_times+=("$(seconds "$versifier" --print "$lines" --seed 1 "${extra[@]}")")
    floor_times+=("$(seconds "$floor" "$lines" 1 "$shapes")")
    fixed_times+=("$(seconds "$floor" "$lines" 1)")
done

median_of() { printf '%s\n' "$@" | median; }
range() { printf '%s\n' "$@" | sort -n | sed -n '1p;$p' | paste -sd- ; }
program_median=$(median_of "${program_times[@]}")
floor_median=$(median_of "${floor_times[@]}")
fixed_median=$(median_of "${fixed_times[@]}")
echo "rounds $rounds on core $core, $lines lines; load before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "versifier --print ${extra[*]}: median $program_median s (range $(range "${program_times[@]}"))"
echo "floor, real lines' draws:      median $floor_median s (range $(range "${floor_times[@]}"))"
echo "floor, fixed draws:            median $fixed_median s (range $(range "${fixed_times[@]}"))"
awk -v f="$floor_median" -v p="$program_median" 'BEGIN { printf "ratio (floor of real lines / versifier): %.3f\n", f / p }'
awk -v f="$fixed_median" -v p="$program_median" 'BEGIN { printf "ratio (fixed draws / versifier): %.3f\n", f / p }'
