// The batch mode: `versifier --print N [--as-saved] [--seed S] [--words DIR]`
// composes N lines as one run and writes them to standard output in UTF-8,
// one text line each, or with --as-saved in the pieces that saving them would
// append to the output file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int64_t MAX_BATCH_LINES = 10'000'000;

// Exit statuses of the batch mode.
inline constexpr int BATCH_OK = 0;
inline constexpr int BATCH_FAILED = 1;  // a word file or the output failed
inline constexpr int BATCH_USAGE = 2;   // bad arguments

// Whether the arguments (without the program name) ask for the batch mode:
// one of them is "--print" or "--print=N" (not as the value of --words or
// --seed).
bool is_batch_invocation(std::span<const std::string_view> args);

struct BatchOptions {
    int64_t lines = 0;
    std::optional<unsigned> seed;  // none: seeded from the clock
    std::optional<std::string> word_folder;  // none: the current directory
    bool as_saved = false;  // each line in its pieces, as saving writes it
};

// Reads "--print N", "--seed S" and "--words DIR" (also "--print=N" and so
// on), each at most once, --print required, and the flag "--as-saved". On a bad argument returns nothing
// and sets `problem`. The word folder is not checked here.
std::optional<BatchOptions> parse_batch_options(std::span<const std::string_view> args, std::string& problem);

// Loads the fourteen default word files of the word folder (a folder that is
// missing or no directory is a usage error), composes the lines and writes
// them to `out`; messages go to `err`. Returns the exit status.
int batch_main(std::span<const std::string_view> args, std::FILE* out = stdout, std::FILE* err = stderr);
