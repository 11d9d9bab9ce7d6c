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
#include "generator/verse_forms.h"
#include "shell/batch_mode.h"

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
    BatchFormat format = BatchFormat::whole_lines;  // --as-saved
    std::optional<std::string> dictionary;         // --dictionary PATH; none: DEFAULT_DICTIONARY
    bool verbose = false;                          // --verbose
    // What the lines must be (--rhyme SCHEME, --syllables LIST, --metre FOOT,
    // --form NAME; interactive and --print): nothing asked when none is given.
    VerseConditions verse;
    // --form, --rhyme, --syllables and --metre as given, which make `verse`.
    VerseAsked verse_asked;
    bool list_forms = false;                       // --form list
    bool unrhymed = false;                         // --check-words --rhyme
    std::optional<std::string> output_file;        // --out FILE; none: "poem0.txt"
};

// The modes an option is valid in, as bits.
using ModeSet = unsigned;
constexpr ModeSet mode_bit(ProgramMode mode) { return 1u << static_cast<unsigned>(mode); }

// A handler takes the option's value (empty for an option without one) into
// the command line; it returns "" or what is wrong with the value.
using OptionHandler = std::string (*)(CommandLine&, std::string_view value);

// Where --help describes an option.
enum class HelpSection { none, screen, batch, verse, check };

// One row of the option table. An option that means different things in
// different modes (--rhyme SCHEME, and --rhyme alone with --check-words) is
// one row for each meaning, with the same name and modes apart.
struct OptionRow {
    std::string_view name = {};               // "--words"
    std::string_view short_name = {};         // a whole argument that means the same ("-V"), or ""
    std::string_view value_name = {};         // what the value is in messages ("a folder"); "" for none
    std::string_view value_shown = {};        // the value in the usage and the help ("DIR")
    ModeSet modes = 0;                        // the modes it is valid in
    std::optional<ProgramMode> selects = {};  // the mode the option asks for, if it does
    bool repeatable = false;
    OptionHandler handle = nullptr;
    HelpSection section = HelpSection::none;
    std::string_view help = {};               // what --help says of it; a line break where it goes on
};

// What --help says of a row: its help with the constants it names filled in
// ("{max_lines}": MAX_BATCH_LINES; "{dictionary}": DEFAULT_DICTIONARY).
std::string option_help(const OptionRow& row);

// Every long option, in the order of the usage lines.
std::span<const OptionRow> option_rows();

// One of the one-letter options of the interactive program, as the usage and
// the help show it.
struct ScreenOptionRow {
    std::string_view form;  // "R=n"
    std::string_view help;  // "rows: default terminal, max 25"
};
std::span<const ScreenOptionRow> screen_option_rows();

// An option as the usage shows it: "--words DIR".
std::string shown_option(const OptionRow& row);

// The usage of one mode after "versifier": its mode option and the options
// valid in it ("--check-words [--words DIR] ..."); for --help and --version
// both together ("--help | --version"), with their short names if asked.
std::vector<std::string> mode_usage_words(ProgramMode mode, bool short_names = false);

// The usage line that follows a refused argument: for the interactive
// program it also names the other modes.
std::string usage_line(ProgramMode mode);

// Reads the arguments (without the program name). A long option is "--name"
// or "--name=value"; one that takes a value takes the next argument when no
// '=' is given; an option that takes none in another mode (--rhyme with
// --check-words) does not take a next argument that names an option (a rhyme
// scheme never begins with '-'). Each option is valid in the modes its table
// row names and is given at most once (--no-mouse may be repeated); two modes, an option of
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

// A name as messages show it: in quotes when it is empty, so that it can be
// seen, its control bytes as escapes (echoed_name).
std::string shown_name(std::string_view name);

// What is wrong with a word folder given with --words: "" when it names a
// directory that holds at least one default word file, else a one-line reason
// ("cannot use word folder DIR: REASON").
std::string word_folder_problem(std::string_view folder);
