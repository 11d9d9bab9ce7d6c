#include "shell/check_words_mode.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "generator/word_check.h"
#include "shell/program_options.h"
#include "vocab/spell_dictionary.h"

namespace {

constexpr std::string_view USAGE = "usage: versifier --check-words [--words DIR] [--dictionary PATH] [--verbose]";
constexpr std::string_view NOT_BUILT_IN = "the dictionary check is not built in: only the files are checked";

// Words every English dictionary knows. One that knows none of them (an
// empty pair of files, a file of random bytes) would pass every word it is
// asked about: it is refused instead.
constexpr std::array<std::string_view, 6> COMMON_WORDS = {"the", "and", "house", "water", "go", "good"};

bool knows_any_common_word(SpellDictionary& dictionary) {
    for (const std::string_view word : COMMON_WORDS)
        if (dictionary.knows(word)) return true;
    return false;
}

void write_line(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

}  // namespace

bool is_check_words_invocation(std::span<const std::string_view> args) {
    for (std::string_view arg : args) {
        if (arg == "--check-words" || arg.starts_with("--check-words=")) return true;
    }
    return false;
}

std::optional<CheckWordsOptions> parse_check_words_options(std::span<const std::string_view> args,
                                                           std::string& problem) {
    CheckWordsOptions options;
    options.dictionary = DEFAULT_DICTIONARY;
    bool check = false;
    bool have_words = false;
    bool have_dictionary = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        const LongOption option = split_long_option(arg);
        const std::string_view name = option.name;
        if (name == "--check-words" || name == "--verbose") {
            bool& flag = name == "--check-words" ? check : options.verbose;
            if (option.value) {
                problem = std::string(name) + " takes no value";
                return std::nullopt;
            }
            if (flag) {
                problem = std::string(name) + " given twice";
                return std::nullopt;
            }
            flag = true;
            continue;
        }
        if (name != "--words" && name != "--dictionary") {
            problem = arg.starts_with("-") ? "unknown option '" + std::string(name) + "'"
                                           : "unexpected argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
        const std::optional<std::string_view> value = long_option_value(option, args, k);
        if (!value || value->empty()) {
            problem = std::string(name) + " needs a value";
            return std::nullopt;
        }
        bool& seen = name == "--words" ? have_words : have_dictionary;
        if (seen) {
            problem = std::string(name) + " given twice";
            return std::nullopt;
        }
        seen = true;
        (name == "--words" ? options.words_dir : options.dictionary) = std::string(*value);
    }
    if (!check) {
        problem = "--check-words is required";
        return std::nullopt;
    }
    return options;
}

int check_words_main(std::span<const std::string_view> args, std::FILE* out, std::FILE* err) {
    std::string problem;
    const std::optional<CheckWordsOptions> options = parse_check_words_options(args, problem);
    if (!options) {
        write_usage_problem(err, problem, USAGE);
        return CHECK_WORDS_USAGE;
    }
    if (!options->words_dir.empty() && !word_folder_usable(options->words_dir, err)) return CHECK_WORDS_USAGE;

    std::unique_ptr<SpellDictionary> dictionary;
    if (spell_dictionary_built_in()) {
        std::string error;
        dictionary = load_spell_dictionary(options->dictionary, error);
        if (!dictionary) {
            std::fprintf(err, "versifier: cannot load the dictionary: %s\n", error.c_str());
            return CHECK_WORDS_USAGE;
        }
        if (!knows_any_common_word(*dictionary)) {
            std::fprintf(err, "versifier: cannot use the dictionary: %s knows none of the words \"the\", \"and\", "
                         "\"house\", \"water\", \"go\", \"good\"\n", options->dictionary.c_str());
            return CHECK_WORDS_USAGE;
        }
    } else {
        write_line(out, NOT_BUILT_IN);
    }

    WordCheckOptions check;
    check.dir = options->words_dir;
    check.dictionary = dictionary.get();
    check.verbose = options->verbose;
    const WordCheckReport report = check_word_files(check);
    for (const std::string& line : report.lines) write_line(out, line);
    write_line(out, word_check_summary(report));
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "versifier: cannot write the report: %s\n", std::strerror(errno));
        return CHECK_WORDS_USAGE;
    }
    return report.findings == 0 ? CHECK_WORDS_CLEAN : CHECK_WORDS_FINDINGS;
}
