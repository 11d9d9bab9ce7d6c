#include "generator/word_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generator/line_patterns.h"
#include "support/category_names.h"
#include "support/test_support.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A dictionary of a few words, with the stems and suggestions it is told.
struct ListDictionary final : SpellDictionary {
    std::set<std::string> words;
    std::map<std::string, std::vector<std::string>> stems_of;
    std::map<std::string, std::vector<std::string>> suggestions_of;
    std::vector<std::string> asked;

    bool knows(std::string_view word) override {
        asked.emplace_back(word);
        return words.count(std::string(word)) > 0;
    }
    std::vector<std::string> stems(std::string_view word) override {
        const auto found = stems_of.find(std::string(word));
        return found == stems_of.end() ? std::vector<std::string>{} : found->second;
    }
    std::vector<std::string> suggestions(std::string_view word) override {
        const auto found = suggestions_of.find(std::string(word));
        return found == suggestions_of.end() ? std::vector<std::string>{} : found->second;
    }
};

// The fourteen default files in `dir`, each holding one word no dictionary
// here knows, except those given.
void write_word_files(const TempDir& dir, const std::map<std::string, std::string>& files) {
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        const std::string name(category_default_file(static_cast<CategoryId>(i)));
        const auto given = files.find(name);
        dir.write(name, given != files.end() ? given->second : "zzx\n");
    }
}

int category_word_count_in(const std::vector<std::string>& asked, const std::string& word) {
    return static_cast<int>(std::count(asked.begin(), asked.end(), word));
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Composes lines from a vocabulary of one marker word a category and gathers
// what follows each marker: exactly the bare word and the endings the check
// uses for that category must turn up.
TEST(WordCheck, TheEndingsOfEachCategoryAreThoseTheGeneratorPuts) {
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    std::array<std::string, CATEGORY_COUNT> markers;
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        // "qz", a letter of its own, "k": no marker is the start of another,
        // and the last letter takes the plain endings.
        markers[static_cast<std::size_t>(i)] = "qz"s + static_cast<char>('a' + i) + "k";
        Category& cat = vocab->categories[static_cast<std::size_t>(i)];
        cat.words.assign({markers[static_cast<std::size_t>(i)]});
        cat.word_count = 1;
    }
    std::array<std::set<std::string>, CATEGORY_COUNT> seen;
    std::srand(15);
    auto state = std::make_unique<CompositionState>();
    composition_start_run(*state, 0);
    auto line = std::make_unique<PoemLine>();
    for (int64_t n = 0; n < 20000; ++n) {
        compose_line_into(*state, *vocab, *line, n);
        std::string text(line->view());
        for (char& c : text) {
            if (c == ',' || c == '?' || c == '!' || c == '"') c = ' ';
        }
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            const std::string token = text.substr(start, end - start);
            for (int i = 0; i < CATEGORY_COUNT; ++i) {
                const std::string& marker = markers[static_cast<std::size_t>(i)];
                if (token.starts_with(marker)) seen[static_cast<std::size_t>(i)].insert(token.substr(marker.size()));
            }
            start = end + 1;
        }
    }
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        const auto id = static_cast<CategoryId>(i);
        SCOPED_TRACE(category_display_name(id));
        const std::string& marker = markers[static_cast<std::size_t>(i)];
        std::set<std::string> expected{""};
        for (const WordEnding ending : category_endings(id)) {
            expected.insert(inflected_word(marker, ending).substr(marker.size()));
        }
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], expected);
    }
}

TEST(WordCheck, FormsComeFromTheGeneratorsRoutines) {
    const struct {
        const char* word;
        WordEnding ending;
        const char* form;
    } cases[] = {
        {"cry", WordEnding::S, "crys"},        {"box", WordEnding::S, "boxs"},
        {"kiss", WordEnding::S, "kisses"},     {"church", WordEnding::S, "churches"},
        {"stop", WordEnding::ED, "stoped"},    {"love", WordEnding::ED, "loved"},
        {"love", WordEnding::ING, "loving"},   {"see", WordEnding::ING, "seeing"},
        {"tie", WordEnding::ING, "tiing"},     {"boss", WordEnding::POSSESSIVE, "boss's"},
        {"ice cream", WordEnding::S, "ice creams"},
    };
    for (const auto& c : cases) EXPECT_EQ(inflected_word(c.word, c.ending), c.form) << c.word;
}

// Every reader finding, in load order and by line within a file, and the
// articles; without a dictionary no ending is checked.
TEST(WordCheck, ReportsWhatTheReaderDidAndTheArticles) {
    TempDir dir;
    std::string many;
    for (int i = 1; i <= 503; ++i) many += "slowly\n";
    write_word_files(dir, {
                              {"art.dat", "the\na\nsuch_an\n"},
                              {"adj.dat", "green\n" + std::string(29, 'b') + "cdefgh long\r\n"},
                              {"verbs.dat", "cry\nstop\n"},
                              {"spron.dat", " \n\n"},
                              {"adv.dat", many},
                              {"prep.dat", "in\r\non\r\nund\rer\n"},
                              {"conj.dat", "and\nbut\x1Aor nor\n"},
                              {"sing_art.dat", "one\nAn\n"},
                              {"nouns.dat", "a\x1A"},
                          });
    WordCheckOptions options;
    options.dir = dir.path.string();
    const WordCheckReport report = check_word_files(options);
    const std::string d = dir.path.string() + "/";
    EXPECT_EQ(joined(report.lines),
              d + "art.dat:2: \"a\" suits only some words; the next word may begin with either sound\n" +
              d + "art.dat:3: \"an\" suits only some words; the next word may begin with either sound\n" +
              d + "adj.dat:2: run of 35 characters cut into \"bbbbbbbbbbbbbbbbbbbbbbbbbbbbb\", \"cdefgh\"\n" +
              d + "spron.dat: no words\n" +
              d + "adv.dat:501: 3 words past the 500th are ignored\n" +
              d + "prep.dat:3: carriage return inside a run: the halves are joined into \"under\"\n" +
              d + "conj.dat:2: 7 bytes after the end-of-file mark (byte 26) are ignored\n" +
              d + "sing_art.dat:2: \"An\" suits only some words; the next word may begin with either sound\n");
    EXPECT_EQ(report.files, 14);
    EXPECT_EQ(report.findings, 8);
    EXPECT_EQ(report.words, 3 + 4 + 2 + 0 + 500 + 3 + 2 + 2 + 1 + 5 * 1);
    EXPECT_EQ(word_check_summary(report), "14 files, 522 words, 8 findings");
}

// A run longer than the loader takes is told with its whole length, not the
// length of the pieces stored; so is a run whose one stored piece is the
// 500th word.
TEST(WordCheck, ARunPastTheLastStoredWordIsToldWholeLength) {
    TempDir dir;
    std::string many;
    for (int i = 1; i <= 499; ++i) many += "slowly\n";
    write_word_files(dir, {{"adj.dat", std::string(1'000'000, 'x') + "\nred\n"},
                           {"adv.dat", many + std::string(40, 'y') + " fast\n"}});
    WordCheckOptions options;
    options.dir = dir.path.string();
    const WordCheckReport report = check_word_files(options);
    const std::string d = dir.path.string() + "/";
    ASSERT_EQ(report.lines.size(), 4u);
    EXPECT_EQ(report.lines[0].rfind(d + "adj.dat:1: run of 1000000 characters cut into \"" + std::string(29, 'x'), 0),
              0u)
        << report.lines[0].substr(0, 100);
    // 34,483 pieces of 29 characters or fewer, 500 stored, and "red".
    EXPECT_EQ(report.lines[1], d + "adj.dat:1: 33984 words past the 500th are ignored");
    EXPECT_EQ(report.lines[2], d + "adv.dat:500: run of 40 characters cut into \"" + std::string(29, 'y') + "\"");
    EXPECT_EQ(report.lines[3], d + "adv.dat:500: 2 words past the 500th are ignored");
}

TEST(WordCheck, EachFileThatCannotBeOpenedIsAFindingAndTheOthersAreStillChecked) {
    TempDir dir;
    write_word_files(dir, {{"art.dat", "a\n"}});
    fs::remove(dir.path / "opron.dat");
    fs::remove(dir.path / "nouns.dat");
    fs::create_directory(dir.path / "nouns.dat");
    ScopedCurrentDir cwd(dir.path);
    const WordCheckReport report = check_word_files({});
    EXPECT_EQ(joined(report.lines),
              "art.dat:1: \"a\" suits only some words; the next word may begin with either sound\n"
              "opron.dat: can't open: No such file or directory\n"
              "nouns.dat: can't open: not a regular file\n");
    EXPECT_EQ(report.files, 12);
    EXPECT_EQ(report.findings, 3);
    EXPECT_EQ(word_check_summary(report), "12 files, 12 words, 3 findings");
}

TEST(WordCheck, TheEndingsOfKnownWordsAreCheckedWithTheDictionary) {
    TempDir dir;
    write_word_files(dir, {
                              {"verbs.dat", "walk\ncry\nglorp\n\nstop\ngo\n"},
                              {"nouns.dat", "paper_city\nbox\ncaf\x82\nmoon_\n"},
                              {"prepverb.dat", "walk\n"},
                              {"adj.dat", "glad\n"},
                          });
    ListDictionary dict;
    dict.words = {"walk", "walks", "walked", "walking", "cry", "crying", "cried", "crus", "stop", "stops",
                  "stopped", "stopping", "stope", "glad", "go", "going", "goes", "god", "gored", "city", "cities", "city's", "box", "boxes", "box's", "moon"};
    dict.stems_of = {{"cried", {"cry"}}, {"cities", {"city"}}, {"crus", {"cru"}}, {"gored", {"gore"}}};
    dict.suggestions_of = {
        {"crys", {"crus", "cry", "cry's", "cry s"}},      // none is a plural of "cry"
        {"cryed", {"cred", "cried"}},                     // the one derived from "cry" wins
        {"stoped", {"stope", "stop-ed", "stopped"}},      // the first that begins with "stop" and ends in d
        {"stoping", {"stoping", "toping"}},               // the form itself and another word: nothing
        {"citys", {"city's", "cites", "cities"}},         // no apostrophe for a plural
        {"boxs", {"box", "box's", "boxes"}},              // never the bare word
        {"gos", {"goa", "goes"}},                         // longer than the form, begins with "go"
        {"goed", {"god", "gored"}},                       // too short; derived from another word
    };
    WordCheckOptions options;
    options.dir = dir.path.string();
    options.dictionary = &dict;
    const std::string d = dir.path.string() + "/";
    const std::string findings =
        d + "verbs.dat:2: \"cry\" + s gives \"crys\", which the dictionary does not know\n" +
        d + "verbs.dat:2: \"cry\" + ed gives \"cryed\"; the dictionary suggests \"cried\"\n" +
        d + "verbs.dat:5: \"stop\" + ed gives \"stoped\"; the dictionary suggests \"stopped\"\n" +
        d + "verbs.dat:5: \"stop\" + ing gives \"stoping\", which the dictionary does not know\n" +
        d + "verbs.dat:6: \"go\" + s gives \"gos\"; the dictionary suggests \"goes\"\n" +
        d + "verbs.dat:6: \"go\" + ed gives \"goed\", which the dictionary does not know\n" +
        d + "nouns.dat:1: \"paper city\" + s gives \"paper citys\"; the dictionary suggests \"paper cities\"\n" +
        d + "nouns.dat:2: \"box\" + s gives \"boxs\"; the dictionary suggests \"boxes\"\n" +
        d + "nouns.dat:3: not UTF-8 from this line on: the file is read as code page 437, so a word shows as "
              "\"caf\xC3\xA9\"; save the file as UTF-8 if that is not the word\n";
    WordCheckReport report = check_word_files(options);
    EXPECT_EQ(joined(report.lines), findings);
    EXPECT_EQ(report.findings, 9);

    // Only single words are asked about, in UTF-8, and only the words of
    // inflected categories; a phrase on its last word.
    for (const std::string& word : dict.asked) {
        EXPECT_EQ(word.find_first_of("\x82 "), std::string::npos) << word;
        EXPECT_NE(word, "glad");  // an adjective is never inflected
    }
    EXPECT_NE(std::find(dict.asked.begin(), dict.asked.end(), "citys"), dict.asked.end());

    // With notes, the words the dictionary does not know are named too; they
    // are no findings. A word that ends in a blank has no last word to check.
    options.verbose = true;
    report = check_word_files(options);
    EXPECT_EQ(joined(report.lines),
              d + "verbs.dat:2: \"cry\" + s gives \"crys\", which the dictionary does not know\n" +
              d + "verbs.dat:2: \"cry\" + ed gives \"cryed\"; the dictionary suggests \"cried\"\n" +
              d + "verbs.dat:3: note: \"glorp\" is not in the dictionary; its endings are not checked\n" +
              d + "verbs.dat:5: \"stop\" + ed gives \"stoped\"; the dictionary suggests \"stopped\"\n" +
              d + "verbs.dat:5: \"stop\" + ing gives \"stoping\", which the dictionary does not know\n" +
              d + "verbs.dat:6: \"go\" + s gives \"gos\"; the dictionary suggests \"goes\"\n" +
              d + "verbs.dat:6: \"go\" + ed gives \"goed\", which the dictionary does not know\n" +
              d + "overbs.dat:1: note: \"zzx\" is not in the dictionary; its endings are not checked\n" +
              d + "nouns.dat:1: \"paper city\" + s gives \"paper citys\"; the dictionary suggests \"paper cities\"\n" +
              d + "nouns.dat:2: \"box\" + s gives \"boxs\"; the dictionary suggests \"boxes\"\n" +
              d + "nouns.dat:3: not UTF-8 from this line on: the file is read as code page 437, so a word shows as "
              "\"caf\xC3\xA9\"; save the file as UTF-8 if that is not the word\n" +
              d + "nouns.dat:3: note: \"caf\xC3\xA9\" is not in the dictionary; its endings are not checked\n");
    EXPECT_EQ(report.findings, 9);
}

// Word files in UTF-8: each character the code page lacks is a finding, in its
// word as the file wrote it; the dictionary is asked in UTF-8 and its
// suggestions come back into the code page.
TEST(WordCheck, CharactersTheScreenCannotShowAndTheDictionaryInUtf8) {
    TempDir dir;
    write_word_files(dir, {
                              {"adj.dat", "green\nna\xC3\xAFve\n\xC5\x81\xC3\xB3" "d\xC5\xBA_\xC5\x81\xC3\xB3" "d\xC5\xBA\n"},
                              {"nouns.dat", "caf\xC3\xA9\nfa\xC3\xA7" "ade\n"},
                              {"verbs.dat", "walk\n"},
                              {"conj.dat", "and\nor\n\xA0" "but\n"},
                          });
    ListDictionary dict;
    dict.words = {"caf\xC3\xA9", "caf\xC3\xA9s", "caf\xC3\xA9's", "fa\xC3\xA7" "ade", "fa\xC3\xA7" "ade's",
                  "walk", "walks", "walked", "walking"};
    // The first suggestion holds ś, which the code page lacks: no answer here.
    dict.suggestions_of = {{"fa\xC3\xA7" "ades", {"fa\xC5\x9B" "ades", "fa\xC3\xA7" "adees"}}};
    dict.stems_of = {{"fa\xC5\x9B" "ades", {"fa\xC3\xA7" "ade"}}, {"fa\xC3\xA7" "adees", {"fa\xC3\xA7" "ade"}}};
    WordCheckOptions options;
    options.dir = dir.path.string();
    options.dictionary = &dict;
    const WordCheckReport report = check_word_files(options);
    const std::string d = dir.path.string() + "/";
    EXPECT_EQ(joined(report.lines),
              d + "adj.dat:3: \"\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x81\xC3\xB3" "d\xC5\xBA\" holds \"\xC5\x81\", "
                  "which the screen cannot show; it reads as \"?\"\n" +
              d + "adj.dat:3: \"\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x81\xC3\xB3" "d\xC5\xBA\" holds \"\xC5\xBA\", "
                  "which the screen cannot show; it reads as \"?\"\n" +
              d + "conj.dat:3: not UTF-8 from this line on: the file is read as code page 437, so a word shows as "
                  "\"\xC3\xA1" "but\"; save the file as UTF-8 if that is not the word\n" +
              d + "nouns.dat:2: \"fa\xC3\xA7" "ade\" + s gives \"fa\xC3\xA7" "ades\"; the dictionary suggests "
                  "\"fa\xC3\xA7" "adees\"\n");
    EXPECT_EQ(report.findings, 4);
    EXPECT_EQ(category_word_count_in(dict.asked, "caf\xC3\xA9"), 1);
}

TEST(WordCheck, WordsInMessagesAreQuotedWithEscapes) {
    EXPECT_EQ(quoted_word("ice cream"), "\"ice cream\"");
    EXPECT_EQ(quoted_word("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
    // Control bytes escaped; the code page's letters written as UTF-8.
    EXPECT_EQ(quoted_word("\x1b[2J\x82\x7f\t"), "\"\\e[2J\xC3\xA9\\x7f\\x09\"");
    EXPECT_EQ(quoted_text("\xC5\x81\"\x01"), "\"\xC5\x81\\\"\\x01\"");
}

TEST(WordCheck, TheSummaryCountsInTheSingularToo) {
    WordCheckReport report;
    report.files = 1;
    report.words = 1;
    report.findings = 1;
    EXPECT_EQ(word_check_summary(report), "1 file, 1 word, 1 finding");
    report.files = 0;
    report.words = 0;
    report.findings = 0;
    EXPECT_EQ(word_check_summary(report), "0 files, 0 words, 0 findings");
}

}  // namespace
