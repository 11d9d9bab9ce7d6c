#include "shell/check_words_mode.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "generator/line_endings.h"
#include "generator/word_check.h"
#include "vocab/word_file_reader.h"
#include "base/program_exit.h"
#include "vocab/spell_dictionary.h"

namespace {

constexpr std::string_view NOT_BUILT_IN = "the dictionary check is not built in: only the files are checked";

// Words every English dictionary knows. One that knows none of them (an
// empty pair of files, a file of random bytes) would pass every word it is
// asked about: it is refused instead.
constexpr std::array<std::string_view, 6> COMMON_WORDS = {"the", "and", "house", "water", "go", "good"};

// The package that gives the default dictionary, for the note without one.
constexpr std::string_view DICTIONARY_PACKAGE = "hunspell-en-us";

bool knows_any_common_word(SpellDictionary& dictionary) {
    for (const std::string_view word : COMMON_WORDS)
        if (dictionary.knows(word)) return true;
    return false;
}

// "\"the\", \"and\", ..., \"good\"".
std::string common_words_listed() {
    std::string text;
    for (const std::string_view word : COMMON_WORDS) {
        if (!text.empty()) text += ", ";
        text += quoted_text(word);
    }
    return text;
}

// The dictionary at `path`, loaded and answering; nothing, with what is
// wrong in `problem` ("cannot load the dictionary: ..."), when it cannot be
// read or knows none of the common words.
std::unique_ptr<SpellDictionary> usable_dictionary(const std::string& path, std::string& problem) {
    std::string error;
    std::unique_ptr<SpellDictionary> dictionary = load_spell_dictionary(path, error);
    if (!dictionary) {
        problem = "cannot load the dictionary: " + error;
    } else if (!knows_any_common_word(*dictionary)) {
        problem = "cannot use the dictionary: " + path + " knows none of the words " + common_words_listed();
        dictionary.reset();
    }
    return dictionary;
}

// The report's first line when the default dictionary cannot be used.
std::string no_dictionary_note(std::string_view problem) {
    return "no dictionary, so the endings are not checked: " + std::string(problem) + " (the package " +
           std::string(DICTIONARY_PACKAGE) + " gives it; --dictionary PATH names another)";
}

void write_line(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

// The notes of --rhyme: a line a category, "FILE: note: N of M line-ending
// words rhyme with no other", and a line of the sounds that only identical
// rhymes share; with --verbose, the words themselves after each. Nothing
// when the words cannot be loaded: the check itself says why.
std::vector<std::string> rhyme_notes(const CheckWordsOptions& options) {
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    vocab->word_folder = options.words_dir;
    if (try_load_vocabulary(*vocab)) return {};
    const RhymeCheck check = check_rhymes(*vocab, *options.pronouncer);
    std::vector<std::string> notes;
    for (const RhymeCheck::CategoryCount& count : check.categories) {
        const std::string file = word_file_path(options.words_dir, category_default_file(count.category));
        notes.push_back(file + ": note: " + std::to_string(count.unrhymed.size()) + " of " +
                        std::to_string(count.words) + " line-ending words rhyme with no other");
        if (!options.verbose) continue;
        for (const std::string& word : count.unrhymed) {
            notes.push_back(file + ": note: " + quoted_word(word) + " rhymes with no other word that ends a line");
        }
    }
    std::string sounds = "note: " + std::to_string(check.identical_only.size()) +
                         (check.identical_only.size() == 1 ? " sound has" : " sounds have") + " only identical rhymes";
    for (std::size_t k = 0; k < check.identical_only.size(); ++k) {
        const std::vector<std::string>& words = check.identical_only[k];
        std::string each;
        for (const std::string& word : words) each += (each.empty() ? "" : " / ") + word;
        if (options.verbose) {
            notes.push_back("note: only identical rhymes: " + each);
        } else {
            sounds += (k == 0 ? ": " : "; ") + each;
        }
    }
    notes.insert(options.verbose ? notes.end() - static_cast<std::ptrdiff_t>(check.identical_only.size()) : notes.end(),
                 sounds);
    return notes;
}

}  // namespace

int check_words_main(const CheckWordsOptions& options, std::FILE* out, std::FILE* err) {
    std::unique_ptr<SpellDictionary> dictionary;
    if (!spell_dictionary_built_in()) {
        write_line(out, NOT_BUILT_IN);
    } else {
        std::string problem;
        dictionary = usable_dictionary(options.dictionary, problem);
        if (!dictionary && options.dictionary_named) {
            std::fprintf(err, "versifier: %s\n", problem.c_str());
            return STATUS_USAGE;
        }
        if (!dictionary) write_line(out, no_dictionary_note(problem));
    }

    WordCheckOptions check;
    check.dir = options.words_dir;
    check.dictionary = dictionary.get();
    check.verbose = options.verbose;
    const WordCheckReport report = check_word_files(check);
    for (const std::string& line : report.lines) write_line(out, line);
    if (options.pronouncer != nullptr) {
        for (const std::string& note : rhyme_notes(options)) write_line(out, note);
    }
    write_line(out, word_check_summary(report));
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "versifier: cannot write the report: %s\n", std::strerror(errno));
        return STATUS_FAILED;
    }
    return report.findings == 0 ? STATUS_OK : STATUS_FINDINGS;
}
