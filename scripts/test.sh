#!/usr/bin/env bash
# Installs what the builds need, checks that the Release build of everything
# shows no warning, then builds and runs every test twice: a normal build, then
# one under AddressSanitizer and UndefinedBehaviorSanitizer (halting on the
# first report); then runs each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests run under a UTF-8 locale unless they set another themselves.
export LANG=${LANG:-C.UTF-8}

# Every package the builds and tests need, headers and libraries included;
# whichever of them is not installed is installed first.
packages=(
    cmake
    ninja-build
    g++
    clang
    libclang-rt-14-dev
    pkg-config
    libncurses-dev
    ncurses-base
    ncurses-term
    locales
    libgtest-dev
    libbenchmark-dev
    tmux
    dpkg-dev
    groff-base
    mandoc
    lintian
    libhunspell-dev
    hunspell-en-us
    libespeak-ng-dev
    espeak-ng-data
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The Release build of everything (tests and benchmarks included) must show no warning either.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERSIFIER_WERROR=ON \
    -DVERSIFIER_TESTS=ON -DVERSIFIER_BENCH=ON >/dev/null
cmake --build build-release -j "$jobs"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERSIFIER_WERROR=ON \
    -DVERSIFIER_TESTS=ON -DVERSIFIER_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
passed=0
run_suite() {
    local dir=$1 log
    log=$(mktemp)
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tee "$log"
    local count
    count=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    rm -f "$log"
    passed=$((passed + ${count:-0}))
}

run_suite build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERSIFIER_WERROR=ON \
    -DVERSIFIER_SANITIZE=ON -DVERSIFIER_TESTS=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
run_suite build-sanitize

# The fuzz targets (fuzz/), each for a bounded time from its seed corpus:
# VERSIFIER_FUZZ_SECONDS each (default 60). New inputs collect in
# build-fuzz/corpus/<target>, a failing input lands in build-fuzz/artifacts/.
fuzz_seconds=${VERSIFIER_FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERSIFIER_WERROR=ON \
    -DVERSIFIER_FUZZ=ON -DVERSIFIER_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
mkdir -p build-fuzz/artifacts build-fuzz/tmp
fuzz_targets=(word_file_reader_fuzz word_output_fuzz command_line_fuzz program_fuzz terminal_input_fuzz)
for target in "${fuzz_targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    echo "fuzzing $target for ${fuzz_seconds}s"
    # The whole-program target works in a scratch directory below TMPDIR.
    log="build-fuzz/$target.log"
    if ! TMPDIR="$PWD/build-fuzz/tmp" "build-fuzz/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target failed; the input is in build-fuzz/artifacts/" >&2
        exit 1
    fi
    grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb))' "$log"
done
rm -rf build-fuzz/tmp
passed=$((passed + ${#fuzz_targets[@]}))
echo "tests: $passed passed, 0 failed"
