// `versifier --check-words [--words DIR] [--dictionary PATH] [--verbose]`:
// checks the fourteen word files, writes one finding a line and a summary to
// standard output, and exits.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Exit statuses of the word check.
inline constexpr int CHECK_WORDS_CLEAN = 0;     // no findings
inline constexpr int CHECK_WORDS_FINDINGS = 1;  // at least one finding
inline constexpr int CHECK_WORDS_USAGE = 2;     // bad arguments, a dictionary that cannot be loaded, or a report that cannot be written

// Whether the arguments (without the program name) ask for the word check.
bool is_check_words_invocation(std::span<const std::string_view> args);

struct CheckWordsOptions {
    std::string words_dir;   // empty: the current directory
    std::string dictionary;  // the .dic file
    bool verbose = false;
};

// Reads "--check-words" (required), "--words DIR", "--dictionary PATH" (also
// "--words=DIR", "--dictionary=PATH"), each at most once, and "--verbose". On a
// bad argument returns nothing and sets `problem`.
std::optional<CheckWordsOptions> parse_check_words_options(std::span<const std::string_view> args,
                                                           std::string& problem);

// Runs the check; the report goes to `out`, a usage or dictionary problem to
// `err`. Returns the exit status.
int check_words_main(std::span<const std::string_view> args, std::FILE* out = stdout, std::FILE* err = stderr);
