// The command line's one table of long options and the parser that reads it
// for every mode: a first pass finds the mode, a second takes each option,
// checked against the mode, through its row's handler.
#include "shell/program_options.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "shell/batch_mode.h"
#include "shell/word_folder_search.h"
#include "vocab/spell_dictionary.h"

namespace {

// The modes an option is valid in, as bits.
using ModeSet = unsigned;
constexpr ModeSet mode_bit(ProgramMode mode) { return 1u << static_cast<unsigned>(mode); }
constexpr ModeSet INTERACTIVE = mode_bit(ProgramMode::interactive);
constexpr ModeSet PRINT = mode_bit(ProgramMode::print);
constexpr ModeSet CHECK = mode_bit(ProgramMode::check_words);
constexpr ModeSet HELP = mode_bit(ProgramMode::help);
constexpr ModeSet VERSION = mode_bit(ProgramMode::version);

// A handler takes the option's value (empty for an option without one) into
// the command line; it returns "" or what is wrong with the value.
using OptionHandler = std::string (*)(CommandLine&, std::string_view value);

struct OptionRow {
    std::string_view name;        // "--words"
    std::string_view short_name;  // a whole argument that means the same ("-V"), or ""
    std::string_view value_name;  // what the value is ("a folder"); "" for an option without one
    ModeSet modes;                // the modes it is valid in
    std::optional<ProgramMode> selects;  // the mode the option asks for, if it does
    bool repeatable;
    OptionHandler handle;
    ModeSet bare_in = 0;          // the modes in which it takes no value, though it takes one in others
};

// A decimal number of digits only, at most `max`.
std::optional<uint64_t> parse_decimal(std::string_view text, uint64_t max) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > max) return std::nullopt;
    }
    return value;
}

std::string take_nothing(CommandLine&, std::string_view) { return {}; }

std::string take_lines(CommandLine& line, std::string_view value) {
    const auto n = parse_decimal(value, static_cast<uint64_t>(MAX_BATCH_LINES));
    if (!n || *n < 1) return "bad line count '" + std::string(value) + "'";
    line.lines = static_cast<int64_t>(*n);
    return {};
}

std::string take_seed(CommandLine& line, std::string_view value) {
    const auto s = parse_decimal(value, std::numeric_limits<unsigned>::max());
    if (!s) return "bad seed '" + std::string(value) + "'";
    line.seed = static_cast<unsigned>(*s);
    return {};
}

std::string take_words(CommandLine& line, std::string_view value) {
    line.word_folder = std::string(value);
    return {};
}

std::string take_dictionary(CommandLine& line, std::string_view value) {
    if (value.empty()) return "--dictionary needs a path";
    line.dictionary = std::string(value);
    return {};
}

std::string take_no_mouse(CommandLine& line, std::string_view) {
    line.mouse = false;
    return {};
}

std::string take_as_saved(CommandLine& line, std::string_view) {
    line.as_saved = true;
    return {};
}

std::string take_verbose(CommandLine& line, std::string_view) {
    line.verbose = true;
    return {};
}

std::string take_rhyme(CommandLine& line, std::string_view value) {
    if (line.mode == ProgramMode::check_words) {
        line.unrhymed = true;
        return {};
    }
    std::string problem;
    line.verse.scheme = parse_rhyme_scheme(value, problem);
    return problem;
}

std::string take_syllables(CommandLine& line, std::string_view value) {
    std::string problem;
    line.verse.syllables = parse_syllable_range(value, problem);
    return problem;
}

// Every long option. A new option is one row here and its handler above.
constexpr std::array<OptionRow, 12> OPTIONS = {{
    {"--help", "-h", "", HELP, ProgramMode::help, false, take_nothing},
    {"--version", "-V", "", VERSION, ProgramMode::version, false, take_nothing},
    {"--print", "", "a line count", PRINT, ProgramMode::print, false, take_lines},
    {"--check-words", "", "", CHECK, ProgramMode::check_words, false, take_nothing},
    {"--words", "", "a folder", INTERACTIVE | PRINT | CHECK, std::nullopt, false, take_words},
    {"--no-mouse", "", "", INTERACTIVE | PRINT | CHECK, std::nullopt, true, take_no_mouse},
    {"--seed", "", "a seed", PRINT, std::nullopt, false, take_seed},
    {"--as-saved", "", "", PRINT, std::nullopt, false, take_as_saved},
    {"--dictionary", "", "a path", CHECK, std::nullopt, false, take_dictionary},
    {"--verbose", "", "", CHECK, std::nullopt, false, take_verbose},
    {"--rhyme", "", "a rhyme scheme", INTERACTIVE | PRINT | CHECK, std::nullopt, false, take_rhyme, CHECK},
    {"--syllables", "", "a syllable range", INTERACTIVE | PRINT, std::nullopt, false, take_syllables},
}};

// Whether the argument names an option of the table.
bool names_option(std::string_view arg) {
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const OptionRow& row : OPTIONS) {
        if (name == row.name || (!row.short_name.empty() && arg == row.short_name)) return true;
    }
    return false;
}

// An argument as the table sees it: the row it names (none for a one-letter
// option or an unknown "--" option) and the value given with '='.
struct Argument {
    const OptionRow* row = nullptr;
    std::string_view name;
    std::optional<std::string_view> inline_value;
};

Argument read_argument(std::string_view arg) {
    Argument a{nullptr, arg, std::nullopt};
    if (arg.starts_with("--")) {
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            a.name = arg.substr(0, eq);
            a.inline_value = arg.substr(eq + 1);
        }
    }
    for (const OptionRow& row : OPTIONS) {
        if (a.name == row.name || (!row.short_name.empty() && arg == row.short_name)) a.row = &row;
    }
    if (a.row && !a.row->short_name.empty() && arg == a.row->short_name) a.name = a.row->name;
    return a;
}

// The mode the arguments ask for and the argument that asks for it.
struct ModeChoice {
    ProgramMode mode = ProgramMode::interactive;
    std::string_view named_by;  // "" for the interactive mode
};

std::string_view mode_usage(ProgramMode mode) {
    switch (mode) {
        case ProgramMode::print: return PRINT_USAGE_LINE;
        case ProgramMode::check_words: return CHECK_WORDS_USAGE_LINE;
        default: return USAGE_LINE;
    }
}

std::string with_usage(std::string problem, ProgramMode mode) {
    return problem.append("; ").append(mode_usage(mode));
}

std::string together(std::string_view first, std::string_view second) {
    return std::string(first) + " and " + std::string(second) + " cannot be used together";
}

// The first pass: the one mode option among the arguments, passing over the
// values of options that take one. Two different ones are refused.
std::optional<ModeChoice> choose_mode(std::span<const std::string_view> args, std::string& problem) {
    ModeChoice choice;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const Argument a = read_argument(args[k]);
        if (!a.row) continue;
        const bool may_be_bare = a.row->bare_in != 0 && k + 1 < args.size() && names_option(args[k + 1]);
        if (!a.row->value_name.empty() && !a.inline_value && !may_be_bare) ++k;
        if (!a.row->selects || a.name == choice.named_by) continue;
        if (!choice.named_by.empty()) {
            problem = with_usage(together(choice.named_by, a.name), choice.mode);
            return std::nullopt;
        }
        choice = {*a.row->selects, a.name};
    }
    return choice;
}

// Where an option of another mode is refused: by the mode option it does not
// go with, or, in the interactive mode, by the mode it needs.
std::string refused_in_mode(const OptionRow& row, const ModeChoice& choice) {
    if (!choice.named_by.empty()) return together(choice.named_by, row.name);
    return std::string(row.name) + " goes with " + ((row.modes & PRINT) != 0 ? "--print N" : "--check-words");
}

// The second pass over one argument at args[k] (k moves past a value taken
// from the next argument); "" or what is wrong.
std::string take_argument(CommandLine& line, const ModeChoice& choice, std::span<const std::string_view> args,
                          std::size_t& k, std::vector<const OptionRow*>& seen) {
    const std::string_view arg = args[k];
    const Argument a = read_argument(arg);
    if (!a.row) {
        if (arg.starts_with("--")) return "unknown option '" + std::string(a.name) + "'";
        if (choice.mode != ProgramMode::interactive) return "unexpected argument '" + std::string(arg) + "'";
        line.screen_options.push_back(arg);
        return {};
    }
    const OptionRow& row = *a.row;
    if ((row.modes & mode_bit(choice.mode)) == 0) return refused_in_mode(row, choice);
    for (const OptionRow* earlier : seen) {
        if (earlier == &row && !row.repeatable) return std::string(row.name) + " given twice";
    }
    seen.push_back(&row);
    if (row.value_name.empty() || (row.bare_in & mode_bit(choice.mode)) != 0) {
        if (a.inline_value) return std::string(row.name) + " takes no value";
        return row.handle(line, {});
    }
    // An option after one that may go without a value was not taken for its
    // value by the first pass either.
    const bool next_is_option = row.bare_in != 0 && k + 1 < args.size() && names_option(args[k + 1]);
    if (!a.inline_value && (k + 1 >= args.size() || next_is_option))
        return std::string(row.name) + " needs " + std::string(row.value_name);
    return row.handle(line, a.inline_value ? *a.inline_value : args[++k]);
}

}  // namespace

void apply_environment(CommandLine& line, const char* no_color) {
    if (no_color != nullptr && *no_color != '\0') line.screen_options.insert(line.screen_options.begin(), "B");
}

std::string shown_name(std::string_view name) {
    return name.empty() ? std::string("''") : std::string(name);
}

std::string word_folder_problem(std::string_view folder) {
    std::string text = "cannot use word folder " + shown_name(folder) + ": ";
    struct stat info {};
    const std::string path(folder);
    if (path.empty()) return text + std::strerror(ENOENT);
    if (::stat(path.c_str(), &info) != 0) return text + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return text + std::strerror(ENOTDIR);
    if (!folder_holds_word_files(folder)) return text + "it holds none of the word files";
    return {};
}

std::optional<CommandLine> parse_command_line(std::span<const std::string_view> args, std::string& problem) {
    const std::optional<ModeChoice> choice = choose_mode(args, problem);
    if (!choice) return std::nullopt;
    CommandLine line;
    line.mode = choice->mode;
    line.dictionary = std::string(DEFAULT_DICTIONARY);
    std::vector<const OptionRow*> seen;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (std::string fault = take_argument(line, *choice, args, k, seen); !fault.empty()) {
            problem = with_usage(std::move(fault), choice->mode);
            return std::nullopt;
        }
    }
    if (line.word_folder) {
        if (std::string fault = word_folder_problem(*line.word_folder); !fault.empty()) {
            problem = std::move(fault);
            return std::nullopt;
        }
    }
    return line;
}
