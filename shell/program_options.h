// The command line of every mode, read once by one table of long options:
// which mode the arguments ask for (the interactive program, the batch mode
// of --print, the word check of --check-words, --help, --version), the
// options of that mode, the one-letter screen options of the interactive
// program, and the check of a word folder given with --words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generator/verse_fit.h"

enum class ProgramMode { interactive, print, check_words, help, version };

// Everything the command line says. Each mode reads its own fields; the
// others keep their defaults.
struct CommandLine {
    ProgramMode mode = ProgramMode::interactive;
    std::optional<std::string> word_folder;        // --words DIR; none: the word folder search
    std::vector<std::string_view> screen_options;  // the one-letter options, in order
    bool mouse = true;                             // false with --no-mouse
    int64_t lines = 0;                             // --print N
    std::optional<unsigned> seed;                  // --seed S; none: seeded from the clock
    bool as_saved = false;                         // --as-saved
    std::string dictionary;                        // --dictionary PATH (the default one unless given)
    bool verbose = false;                          // --verbose
    // What the lines must be (--rhyme SCHEME, --syllables RANGE; interactive
    // and --print): nothing asked when neither is given.
    VerseConditions verse;
    bool unrhymed = false;                         // --check-words --rhyme
};

// The usage line that follows a refused argument of the interactive program
// (it also names the other modes).
inline constexpr std::string_view USAGE_LINE =
    "usage: versifier [--words DIR] [--no-mouse] [--rhyme SCHEME] [--syllables RANGE] [R=n C=n B N S=n O=n], "
    "or versifier --print N [--seed S] [--words DIR] [--as-saved] [--rhyme SCHEME] [--syllables RANGE], "
    "or versifier --check-words [--words DIR] [--dictionary PATH] [--verbose] [--rhyme], "
    "or versifier --help | --version";
inline constexpr std::string_view PRINT_USAGE_LINE =
    "usage: versifier --print N [--seed S] [--words DIR] [--as-saved] [--rhyme SCHEME] [--syllables RANGE]  "
    "(N from 1 to 10000000)";
inline constexpr std::string_view CHECK_WORDS_USAGE_LINE =
    "usage: versifier --check-words [--words DIR] [--dictionary PATH] [--verbose] [--rhyme]";

// Reads the arguments (without the program name). A long option is "--name"
// or "--name=value"; one that takes a value takes the next argument when no
// '=' is given; --rhyme takes none with --check-words (a rhyme scheme never
// begins with '-', so an option after it is not taken for its value). Each option is valid in the modes its table row names and is
// given at most once (--no-mouse may be repeated); two modes, an option of
// another mode, an unknown "--" option, a missing or malformed value, and in
// the modes without a screen any argument that is no option, are refused. In
// the interactive mode every other argument is a one-letter screen option,
// kept in order. A word folder given with --words must be a directory that
// holds at least one of the fourteen default word files. On a refusal returns
// nothing and sets `problem` to one line (without "versifier: " and the line
// end); the exit status is then STATUS_USAGE.
std::optional<CommandLine> parse_command_line(std::span<const std::string_view> args, std::string& problem);

// What the environment adds to the command line: NO_COLOR set and not empty
// (the common convention; `no_color` is its value, null when unset) gives the
// display of option B, as a "B" before the other one-letter options.
void apply_environment(CommandLine& line, const char* no_color);

// A name as messages show it: in quotes when it is empty, so that it can be seen.
std::string shown_name(std::string_view name);

// What is wrong with a word folder given with --words: "" when it names a
// directory that holds at least one default word file, else a one-line reason
// ("cannot use word folder DIR: REASON").
std::string word_folder_problem(std::string_view folder);
