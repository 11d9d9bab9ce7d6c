// The long options of the interactive program (`--words DIR`, `--no-mouse`),
// the check of a word folder, and the pieces the batch and word-check modes
// share: splitting a long option from its value and the usage message.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Exit status for a bad argument or word folder, in both modes.
inline constexpr int USAGE_STATUS = 2;

// The usage line that follows a bad argument.
inline constexpr std::string_view USAGE_LINE =
    "usage: versifier [--words DIR] [--no-mouse] [R=n C=n B N S=n O=n], or versifier --print N [--seed S] "
    "[--words DIR]";

struct ProgramOptions {
    std::string word_folder;                       // "" for the current directory
    std::vector<std::string_view> screen_options;  // the one-letter options, in order
    bool mouse = true;                             // false with --no-mouse
};

// Splits the interactive program's arguments into `--words DIR` (also
// "--words=DIR", at most once), `--no-mouse` (no value) and the one-letter options, which keep their
// order and meaning. Any other argument beginning with "--" is refused, and so
// is a word folder that word_folder_problem finds fault with: then it returns
// nothing and sets `problem` to one line (without "versifier: " and line end).
std::optional<ProgramOptions> parse_program_options(std::span<const std::string_view> args,
                                                    std::string& problem);

// A long option as given: "--name=value" splits at its first '=' (a value
// given, perhaps empty); any other argument is all name, without a value.
struct LongOption {
    std::string_view name;
    std::optional<std::string_view> value;
};
LongOption split_long_option(std::string_view arg);

// The value of a long option that takes one: the value given with '=', else
// the argument after args[k], which k then moves to; nothing when there is none.
std::optional<std::string_view> long_option_value(const LongOption& option,
                                                  std::span<const std::string_view> args, std::size_t& k);

// What is wrong with a word folder given with --words: "" when it names a
// directory, else a one-line reason ("cannot use word folder DIR: REASON").
std::string word_folder_problem(std::string_view folder);

// Writes "versifier: PROBLEM; USAGE" and a line end to err: an argument a mode
// refuses, and how that mode is called.
void write_usage_problem(std::FILE* err, std::string_view problem, std::string_view usage);

// Whether a word folder given with --words can be used; when it cannot,
// writes "versifier: " and word_folder_problem's reason as one line to err.
bool word_folder_usable(std::string_view folder, std::FILE* err);
