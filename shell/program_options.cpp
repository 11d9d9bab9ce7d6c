// The command line's one table of long options and the parser that reads it
// for every mode: a first pass finds the mode, a second takes each option,
// checked against the mode, through its row's handler. The usage lines are
// printed from the same table.
#include "shell/program_options.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "base/echoed_text.h"
#include "shell/batch_mode.h"
#include "shell/word_folder_search.h"
#include "vocab/spell_dictionary.h"

namespace {

// Each mode is one bit, so a table row can name several modes with `|` and valid_in can test for
// one with `&`.
constexpr ModeSet INTERACTIVE = mode_bit(ProgramMode::interactive);
constexpr ModeSet PRINT = mode_bit(ProgramMode::print);
constexpr ModeSet CHECK = mode_bit(ProgramMode::check_words);
constexpr ModeSet HELP = mode_bit(ProgramMode::help);
constexpr ModeSet VERSION = mode_bit(ProgramMode::version);

// A decimal number of digits only, at most `max`.
std::optional<uint64_t> parse_decimal(std::string_view text, uint64_t max) {
    // Twenty digits are as many as the largest uint64_t has. The length counts leading zeros, so
    // "007" is 7 but a longer run of zeros is refused.
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checking after each digit stops the number before it can wrap around, provided `max` is
        // well below a tenth of the uint64_t range, as it is for a seed: there "4294967296" is
        // refused at its last digit. A larger `max` would need a check before the multiplication.
        if (value > max) return std::nullopt;
    }
    return value;
}

// For options whose whole effect is in their row's `selects`, which choose_mode has already acted
// on. Like every handler it returns "" for success, or else the problem, to which
// parse_command_line adds the usage line.
std::string take_nothing(CommandLine&, std::string_view) { return {}; }

// Zero is refused here, since parse_decimal limits only the upper end. Signs and blanks fail there
// as well, so "-5" and "+5" are both bad counts.
std::string take_lines(CommandLine& line, std::string_view value) {
    const auto n = parse_decimal(value, static_cast<uint64_t>(MAX_BATCH_LINES));
    if (!n || *n < 1) return "bad line count '" + echoed_value(value) + "'";
    line.lines = static_cast<int64_t>(*n);
    return {};
}

// Zero is a valid seed. The limit is the largest `unsigned`, so the cast below cannot change the
// value.
std::string take_seed(CommandLine& line, std::string_view value) {
    const auto s = parse_decimal(value, std::numeric_limits<unsigned>::max());
    if (!s) return "bad seed '" + echoed_value(value) + "'";
    line.seed = static_cast<unsigned>(*s);
    return {};
}

// An empty value, as from "--words=", is accepted at this point. The folder is examined by
// word_folder_problem once all arguments have been read, and that refuses an empty name.
std::string take_words(CommandLine& line, std::string_view value) {
    line.word_folder = std::string(value);
    return {};
}

// A missing value is caught in take_argument. The empty one refused here comes from "--out=" or
// from an empty argument.
std::string take_output_file(CommandLine& line, std::string_view value) {
    if (value.empty()) return "--out needs a file name";
    line.output_file = std::string(value);
    return {};
}

// Only emptiness is checked; the path itself is not opened while the command line is read.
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
    line.format = BatchFormat::as_saved;
    return {};
}

std::string take_verbose(CommandLine& line, std::string_view) {
    line.verbose = true;
    return {};
}

// Serves the "--rhyme" row of the word check, which takes no value. The row of the same name for
// the other modes goes to take_rhyme.
std::string take_unrhymed(CommandLine& line, std::string_view) {
    line.unrhymed = true;
    return {};
}

// The parser reports through `problem`, which stays empty on success and so doubles as the
// handler's result. Whether the scheme goes with the other verse options is left to
// verse_conditions, after the last argument.
std::string take_rhyme(CommandLine& line, std::string_view value) {
    std::string problem;
    line.verse_asked.scheme = parse_stanza_scheme(value, problem);
    return problem;
}

std::string take_syllables(CommandLine& line, std::string_view value) {
    std::string problem;
    line.verse_asked.syllables = parse_syllable_list(value, problem);
    return problem;
}

std::string take_metre(CommandLine& line, std::string_view value) {
    std::string problem;
    // The metre is set only when a foot was recognised; otherwise `problem` carries the reason
    // back.
    if (const std::optional<Foot> foot = parse_foot(value, problem)) line.verse_asked.metre = Metre{*foot, false};
    return problem;
}

std::string take_form(CommandLine& line, std::string_view value) {
    // "list" is tested before the lookup, so it is never treated as the name of a form. It sets a
    // flag and leaves the form asked for as it was.
    if (value == "list") {
        line.list_forms = true;
        return {};
    }
    line.verse_asked.form = find_verse_form(value);
    if (line.verse_asked.form == nullptr) return "unknown form '" + echoed_value(value) + "' (--form list names them)";
    return {};
}

// Every long option, in the order of the usage lines. A new option is one
// row here (with its handler above); the usage lines and --help follow.
constexpr std::array OPTIONS = {
    OptionRow{.name = "--help", .short_name = "-h", .modes = HELP, .selects = ProgramMode::help,
              .handle = take_nothing},
    OptionRow{.name = "--version", .short_name = "-V", .modes = VERSION, .selects = ProgramMode::version,
              .handle = take_nothing},
    OptionRow{.name = "--print", .value_name = "a line count", .value_shown = "N", .modes = PRINT,
              .selects = ProgramMode::print, .handle = take_lines, .section = HelpSection::batch,
              .help = "writes N lines (1 to {max_lines}) to standard output and exits"},
    OptionRow{.name = "--check-words", .modes = CHECK, .selects = ProgramMode::check_words,
              .handle = take_nothing, .section = HelpSection::check,
              .help = "reads the word files as the program does and reports,\n"
                      "as FILE:LINE: message, what the reader cuts, joins or\n"
                      "ignores, \"a\"/\"an\" among the articles, and each ending\n"
                      "the letter rules get wrong by the dictionary; status 0\n"
                      "without findings, 1 with, 2 for a usage error"},
    OptionRow{.name = "--seed", .value_name = "a seed", .value_shown = "S", .modes = PRINT, .handle = take_seed,
              .section = HelpSection::batch, .help = "seeds the lines with S (without it, with the clock)"},
    OptionRow{.name = "--words", .value_name = "a folder", .value_shown = "DIR", .modes = INTERACTIVE | PRINT,
              .handle = take_words, .section = HelpSection::screen,
              .help = "read the word files from DIR, and list DIR in \"Other Files\""},
    OptionRow{.name = "--words", .value_name = "a folder", .value_shown = "DIR", .modes = CHECK,
              .handle = take_words, .section = HelpSection::check,
              .help = "the word files of DIR, not of the current directory"},
    OptionRow{.name = "--out", .value_name = "a file name", .value_shown = "FILE", .modes = INTERACTIVE,
              .handle = take_output_file, .section = HelpSection::screen,
              .help = "append saved lines to FILE (default poem0.txt)"},
    OptionRow{.name = "--no-mouse", .modes = INTERACTIVE | PRINT | CHECK, .repeatable = true,
              .handle = take_no_mouse, .section = HelpSection::screen,
              .help = "leave the mouse to the terminal (text selection)"},
    OptionRow{.name = "--as-saved", .modes = PRINT, .handle = take_as_saved, .section = HelpSection::batch,
              .help = "writes them as saving does (long lines in two or three pieces)"},
    OptionRow{.name = "--dictionary", .value_name = "a path", .value_shown = "PATH", .modes = CHECK,
              .handle = take_dictionary, .section = HelpSection::check,
              .help = "a Hunspell .dic file (its .aff beside it) in place of\n{dictionary}"},
    OptionRow{.name = "--verbose", .modes = CHECK, .handle = take_verbose, .section = HelpSection::check,
              .help = "also names the words the dictionary does not know"},
    OptionRow{.name = "--form", .value_name = "a form", .value_shown = "NAME", .modes = INTERACTIVE | PRINT,
              .handle = take_form, .section = HelpSection::verse,
              .help = "a scheme, syllables and metre by name (sonnet,\n"
                      "limerick, haiku, ...); --form list names them all"},
    OptionRow{.name = "--rhyme", .value_name = "a rhyme scheme", .value_shown = "SCHEME", .modes = INTERACTIVE | PRINT,
              .handle = take_rhyme, .section = HelpSection::verse,
              .help = "one letter a line, repeated over the lines (aabb,\n"
                      "abab, abba, aaxa): lines of one letter end in\n"
                      "different words that rhyme; x rhymes with nothing;\n"
                      "a blank ends a stanza (abab cdcd efef gg)"},
    OptionRow{.name = "--rhyme", .modes = CHECK, .handle = take_unrhymed, .section = HelpSection::check,
              .help = "also notes, a word file a line, how many line-ending\n"
                      "words rhyme with no other, and the sounds with only\n"
                      "identical rhymes (with --verbose: the words)"},
    OptionRow{.name = "--syllables", .value_name = "a syllable list", .value_shown = "LIST",
              .modes = INTERACTIVE | PRINT, .handle = take_syllables, .section = HelpSection::verse,
              .help = "8 or 7-9: the syllables every line has; a list\n"
                      "(5,7,5) gives each line its own, repeated over the\n"
                      "lines as the scheme is"},
    OptionRow{.name = "--metre", .value_name = "a foot", .value_shown = "FOOT", .modes = INTERACTIVE | PRINT,
              .handle = take_metre, .section = HelpSection::verse,
              .help = "iambic, trochaic, anapestic, dactylic or amphibrachic:\n"
                      "each word's stressed syllable on a strong place"},
};

// The one-letter options of the interactive program (command_line.cpp reads
// them), in the order of the usage line.
constexpr std::array SCREEN_OPTIONS = {
    ScreenOptionRow{"R=n", "rows: default terminal, max 25"},
    ScreenOptionRow{"C=n", "columns: default terminal, max 80"},
    ScreenOptionRow{"B", "black-and-white display"},
    ScreenOptionRow{"N", "no snow guard"},
    ScreenOptionRow{"S=n", "video segment (recorded only)"},
    ScreenOptionRow{"O=n", "video offset (recorded only)"},
};

// value_name decides this and also supplies the words after "needs" in the message for a missing
// value. The usage lines go by value_shown instead, so a row with a value has to set both.
bool takes_value(const OptionRow& row) { return !row.value_name.empty(); }

bool valid_in(const OptionRow& row, ProgramMode mode) { return (row.modes & mode_bit(mode)) != 0; }

// Whether a row of this name takes no value while another takes one: such an
// option does not take a next argument that names an option for its value.
bool bare_in_some_mode(std::string_view name) {
    // In the present table this holds only for "--rhyme", which is bare in the word check and
    // takes a scheme in the interactive and print modes.
    bool bare = false;
    bool valued = false;
    for (const OptionRow& row : OPTIONS) {
        if (row.name != name) continue;
        (takes_value(row) ? valued : bare) = true;
    }
    return bare && valued;
}

// Whether the argument names an option of the table.
bool names_option(std::string_view arg) {
    // The part from '=' on is cut off, so "--seed=5" counts as an option. A short name has to be
    // the whole argument. One-letter screen options are not in this table, so in "--rhyme B" the B
    // is still taken as the scheme.
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const OptionRow& row : OPTIONS) {
        if (name == row.name || (!row.short_name.empty() && arg == row.short_name)) return true;
    }
    return false;
}

// An argument as the table sees it: the row it names (none for a one-letter
// option or an unknown "--" option) and the value given with '='.
struct Argument {
    // Points into the static option table, so rows can be compared by address, as take_argument
    // does to find repeats.
    const OptionRow* row = nullptr;
    std::string_view name;
    // Absent and empty differ: "--out" has no inline value and looks to the next argument, while
    // "--out=" has an empty one and does not.
    std::optional<std::string_view> inline_value;
};

// The row chosen among those of one name is the one valid in `mode`, else
// the first (which the first pass, not knowing the mode, goes by).
Argument read_argument(std::string_view arg, std::optional<ProgramMode> mode = std::nullopt) {
    Argument a{nullptr, arg, std::nullopt};
    // Only arguments with two dashes are split, and at the first '=': "--words=a=b" gives the name
    // "--words" and the value "a=b". A screen option such as "R=43" stays whole and finds no row.
    if (arg.starts_with("--")) {
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            a.name = arg.substr(0, eq);
            a.inline_value = arg.substr(eq + 1);
        }
    }
    for (const OptionRow& row : OPTIONS) {
        if (a.name != row.name && (row.short_name.empty() || arg != row.short_name)) continue;
        // The first match is kept until a later one is valid in the mode and the kept one is not.
        // With "--words" in the word check, the interactive and print row is found first and then
        // replaced. If no row is valid the first one stays, so the caller can refuse the option by
        // name instead of calling it unknown.
        if (a.row == nullptr || (mode && valid_in(row, *mode) && !valid_in(*a.row, *mode))) a.row = &row;
    }
    // A short name is replaced by the long one, so "-h" and "--help" count as the same request in
    // choose_mode and messages show the long form.
    if (a.row && !a.row->short_name.empty() && arg == a.row->short_name) a.name = a.row->name;
    return a;
}

// The mode the arguments ask for and the argument that asks for it.
struct ModeChoice {
    ProgramMode mode = ProgramMode::interactive;
    // Compared with later mode options to tell a repeat from a conflict, and named first in the
    // message about two options that do not go together.
    std::string_view named_by;  // "" for the interactive mode
};

// The usage shown is that of the mode chosen so far, so a fault after "--print" shows only the
// print line, while one in the interactive mode shows them all.
std::string with_usage(std::string problem, ProgramMode mode) {
    return problem.append("; ").append(usage_line(mode));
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
        // Unknown and one-letter arguments are passed over silently, because only the second pass
        // can judge them with the mode known.
        if (!a.row) continue;
        // Without this test "--rhyme --check-words" would lose its mode: the first "--rhyme" row
        // takes a value, so "--check-words" would be skipped as a rhyme scheme.
        const bool may_be_bare = bare_in_some_mode(a.name) && k + 1 < args.size() && names_option(args[k + 1]);
        // Skips the value so that it is not read as an option. In "--out --print" the file is
        // named "--print" and the mode stays interactive. take_argument must consume values by the
        // same rule, or the two passes would disagree on what is an option.
        if (takes_value(*a.row) && !a.inline_value && !may_be_bare) ++k;
        // The same mode option given again is no conflict, so it passes here; the second pass then
        // reports it as given twice.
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
    // "--seed" in the interactive mode is told it goes with "--print N", and "--verbose" that it
    // goes with "--check-words". A row valid in both would be told only of the print mode.
    return std::string(row.name) + " goes with " + ((row.modes & PRINT) != 0 ? "--print N" : "--check-words");
}

// The second pass over one argument at args[k] (k moves past a value taken
// from the next argument); "" or what is wrong.
std::string take_argument(CommandLine& line, const ModeChoice& choice, std::span<const std::string_view> args,
                          std::size_t& k, std::vector<const OptionRow*>& seen) {
    const std::string_view arg = args[k];
    const Argument a = read_argument(arg, choice.mode);
    if (!a.row) {
        // Only two dashes make an argument an unknown option. In the interactive mode anything
        // else without a row, even "-x", is kept as a screen option and not judged here.
        if (arg.starts_with("--")) return "unknown option '" + echoed_value(a.name) + "'";
        if (choice.mode != ProgramMode::interactive) return "unexpected argument '" + echoed_value(arg) + "'";
        // The argument is stored as a view, so the text behind `args` has to outlive the
        // CommandLine.
        line.screen_options.push_back(arg);
        return {};
    }
    const OptionRow& row = *a.row;
    // Tested before repeats and values, so an option of another mode is refused for its mode even
    // when its value is missing too.
    if (!valid_in(row, choice.mode)) return refused_in_mode(row, choice);
    for (const OptionRow* earlier : seen) {
        // Comparing rows is enough because read_argument settles on the same row for a name
        // throughout one mode. "--no-mouse" is marked repeatable and may come any number of times.
        if (earlier == &row && !row.repeatable) return std::string(row.name) + " given twice";
    }
    seen.push_back(&row);
    if (!takes_value(row)) {
        // Catches forms like "--verbose=1", whose value would otherwise be dropped without a word.
        if (a.inline_value) return std::string(row.name) + " takes no value";
        return row.handle(line, {});
    }
    // An option after one that may go without a value was not taken for its
    // value by the first pass either.
    const bool next_is_option = bare_in_some_mode(row.name) && k + 1 < args.size() && names_option(args[k + 1]);
    // Only a missing value is caught here; an empty one goes on to the handler, which decides
    // whether it is allowed.
    if (!a.inline_value && (k + 1 >= args.size() || next_is_option))
        return std::string(row.name) + " needs " + std::string(row.value_name);
    // The increment changes the caller's index as well, so the loop in parse_command_line does not
    // read the value again as an argument.
    return row.handle(line, a.inline_value ? *a.inline_value : args[++k]);
}

}  // namespace

// The span refers to a static table and stays valid for the whole run, so callers may keep
// pointers to its rows.
std::span<const OptionRow> option_rows() { return OPTIONS; }

std::span<const ScreenOptionRow> screen_option_rows() { return SCREEN_OPTIONS; }

// The help texts hold names in braces where a constant belongs, so the limit and the default path
// are shown as the program uses them. Line feeds are left in place for option_lines to break on.
std::string option_help(const OptionRow& row) {
    const std::array<std::pair<std::string_view, std::string>, 2> constants = {{
        {"{max_lines}", std::to_string(MAX_BATCH_LINES)},
        {"{dictionary}", std::string(DEFAULT_DICTIONARY)},
    }};
    std::string help(row.help);
    for (const auto& [name, value] : constants) {
        // Only the first occurrence of each name is replaced, so a help text can use each of them
        // once.
        if (const std::size_t at = help.find(name); at != std::string::npos) help.replace(at, name.size(), value);
    }
    return help;
}

// Gives "--print N" for a row with a value and "--verbose" for one without.
std::string shown_option(const OptionRow& row) {
    return row.value_shown.empty() ? std::string(row.name) : std::string(row.name) + " " + std::string(row.value_shown);
}

std::vector<std::string> mode_usage_words(ProgramMode mode, bool short_names) {
    std::vector<std::string> words;
    // Either of the two modes yields the same list, so a caller that prints help has covered
    // version too. With short names it reads "--help | -h | --version | -V", the bars being words
    // of their own.
    if (mode == ProgramMode::help || mode == ProgramMode::version) {
        for (const OptionRow& row : OPTIONS) {
            if (!row.selects || (*row.selects != ProgramMode::help && *row.selects != ProgramMode::version)) continue;
            if (!words.empty()) words.emplace_back("|");
            words.emplace_back(row.name);
            if (short_names && !row.short_name.empty()) words.insert(words.end(), {"|", std::string(row.short_name)});
        }
        return words;
    }
    for (const OptionRow& row : OPTIONS) {
        // The option that selects the mode comes first and without brackets, being required. No
        // row selects the interactive mode, so nothing is added for it here.
        if (row.selects == mode) words.push_back(shown_option(row));
    }
    for (const OptionRow& row : OPTIONS) {
        // Rows that select a mode were dealt with in the loop above. The rest are optional and
        // bracketed, so the print mode gives "--print N", then "[--seed S]" and so on in table
        // order.
        if (!row.selects && valid_in(row, mode)) words.push_back(std::string("[").append(shown_option(row)).append("]"));
    }
    if (mode == ProgramMode::interactive) {
        std::string letters;
        for (const ScreenOptionRow& row : SCREEN_OPTIONS) letters.append(letters.empty() ? "[" : " ").append(row.form);
        // All the one-letter options form a single word of the list, "[R=n C=n B N S=n O=n]", with
        // one pair of brackets around them.
        words.push_back(letters + "]");
    }
    return words;
}

std::string usage_line(ProgramMode mode) {
    // Sets the words of one mode on a single line with blanks between them; unlike usage_block it
    // does not wrap.
    const auto joined = [](ProgramMode of) {
        std::string text = "versifier";
        for (const std::string& word : mode_usage_words(of)) text.append(" ").append(word);
        return text;
    };
    switch (mode) {
        case ProgramMode::print:
            return "usage: " + joined(mode) + "  (N from 1 to " + std::to_string(MAX_BATCH_LINES) + ")";
        case ProgramMode::check_words: return "usage: " + joined(mode);
        // The interactive, help and version modes come here and show every mode, since no single
        // one was settled on that takes further options. Version needs no part of its own, as the
        // words for help include it.
        default:
            return "usage: " + joined(ProgramMode::interactive) + ", or " + joined(ProgramMode::print) + ", or " +
                   joined(ProgramMode::check_words) + ", or " + joined(ProgramMode::help);
    }
}

void apply_environment(CommandLine& line, const char* no_color) {
    // An empty value counts as not set. The "B" goes in front, so the options typed on the command
    // line are still read after it. It is a literal, so a view of it stays valid.
    if (no_color != nullptr && *no_color != '\0') line.screen_options.insert(line.screen_options.begin(), "B");
}

std::string shown_name(std::string_view name) {
    // An empty name would leave a gap in the message, so a pair of quotes stands for it.
    return name.empty() ? std::string("''") : echoed_name(name);
}

// Returns "" when the folder can be used, or else the first reason it cannot. The tests run from
// the name to the contents, so a missing folder is not reported as one without word files.
std::string word_folder_problem(std::string_view folder) {
    std::string text = "cannot use word folder " + shown_name(folder) + ": ";
    struct stat info {};
    // stat needs a string that ends in a null character, which a string_view does not promise.
    const std::string path(folder);
    if (path.empty()) return text + std::strerror(ENOENT);
    if (::stat(path.c_str(), &info) != 0) return text + std::strerror(errno);
    // stat follows symbolic links, so a link to a folder passes this test.
    if (!S_ISDIR(info.st_mode)) return text + std::strerror(ENOTDIR);
    // A folder with some of the word files is accepted; whether each one can be opened shows when
    // they are read.
    if (!folder_holds_word_files(folder)) return text + "it holds none of the word files";
    return {};
}

std::optional<CommandLine> parse_command_line(std::span<const std::string_view> args, std::string& problem) {
    // On failure `problem` is already filled in, usage line included. Both passes walk the same
    // arguments, and the second needs the mode because it decides which row a name like "--words"
    // or "--rhyme" means.
    const std::optional<ModeChoice> choice = choose_mode(args, problem);
    if (!choice) return std::nullopt;
    CommandLine line;
    line.mode = choice->mode;
    std::vector<const OptionRow*> seen;
    for (std::size_t k = 0; k < args.size(); ++k) {
        // The first fault ends the reading, so one problem is reported at a time. `k` is passed by
        // reference because an option may consume the argument after it.
        if (std::string fault = take_argument(line, *choice, args, k, seen); !fault.empty()) {
            problem = with_usage(std::move(fault), choice->mode);
            return std::nullopt;
        }
    }
    // The verse options are judged together only now, as they may come in any order. This runs
    // even when none was given, and its message goes out without a usage line.
    std::optional<VerseConditions> verse = verse_conditions(line.verse_asked, problem);
    if (!verse) return std::nullopt;
    line.verse = std::move(*verse);
    // The folder is looked at last, so a faulty command line is refused without touching the file
    // system. Without "--words" nothing is checked here and word_folder stays unset.
    if (line.word_folder) {
        if (std::string fault = word_folder_problem(*line.word_folder); !fault.empty()) {
            problem = std::move(fault);
            return std::nullopt;
        }
    }
    return line;
}
