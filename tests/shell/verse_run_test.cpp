// Lines that rhyme and scan from the shell: the options as the command line
// reads them, --print with them (heard again here by the program's own keys,
// and composed again in process by the verse run), the refusal in a
// build without espeak-ng, --check-words --rhyme and the Poem run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "generator/line_endings.h"
#include "generator/verse_fit.h"
#include "shell/shell_harness.h"
#include "shell/verse_harness.h"
#include "shell/verse_options.h"
#include "vocab/pronunciation.h"
#include "support/laid_out_lines.h"

namespace {

std::unique_ptr<Vocabulary> bundled_vocabulary() {
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    vocab->word_folder = BUNDLED_WORDS;
    EXPECT_FALSE(try_load_vocabulary(*vocab).has_value());
    return vocab;
}

// Checks that the lines keep the scheme "aabb" and the range: each couplet
// ends in two different words of one rhyme key, and the two couplets of a
// stanza in different keys.
void expect_couplets(const std::vector<std::string>& lines, Pronouncer& pronouncer, SyllableRange range) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const LineSound sound = line_sound(lines[k], pronouncer);
        ASSERT_TRUE(sound.syllables.has_value()) << lines[k];
        EXPECT_TRUE(range.contains(*sound.syllables)) << lines[k] << ": " << *sound.syllables;
        if (k % 2 == 0) continue;
        const LineSound first = line_sound(lines[k - 1], pronouncer);
        EXPECT_FALSE(sound.rhyme_key.empty()) << lines[k];
        EXPECT_EQ(sound.rhyme_key, first.rhyme_key) << lines[k - 1] << " / " << lines[k];
        EXPECT_TRUE(true_rhyme(pronouncer.form(sound.last_word), pronouncer.form(first.last_word)))
            << lines[k - 1] << " / " << lines[k];
        EXPECT_FALSE(same_word(sound.last_word, first.last_word)) << lines[k - 1] << " / " << lines[k];
        if (k % 4 == 3) {
            EXPECT_NE(sound.rhyme_key, line_sound(lines[k - 3], pronouncer).rhyme_key) << lines[k];
        }
    }
}

// The printed lines are the verse run's own: composed here with the same
// conditions from the same seed, line for line.
void expect_same_as_verse_run(const std::vector<std::string>& lines, Vocabulary& vocab, Pronouncer& pronouncer,
                              unsigned seed, std::string_view scheme, SyllableRange range) {
    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, seed);
    composition_start_run(*state, 0);
    VerseConditions conditions;
    std::string problem;
    conditions.scheme = parse_rhyme_scheme(scheme, problem);
    conditions.syllables = range;
    VerseRun run = start_verse_run(conditions, vocab, pronouncer);
    PoemLine line;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        compose_verse_line(run, *state, vocab, pronouncer, line, static_cast<int64_t>(k));
        std::string_view text = line.view();
        if (text.ends_with(' ')) text.remove_suffix(1);
        ASSERT_EQ(text, lines[k]) << "line " << k;
    }
}

TEST(VerseOptions, TheCommandLineReadsThemForPrintAndTheScreen) {
    struct Case {
        std::vector<std::string_view> args;
        std::string problem;  // "" when accepted; else the start of the refusal
    };
    const Case cases[] = {
        {{"--print", "8", "--rhyme", "aabb", "--syllables", "7-9"}, ""},
        {{"--rhyme=abab", "--print=3"}, ""},
        {{"--rhyme", "aaxa", "R=30"}, ""},
        {{"--syllables", "8"}, ""},
        {{"--check-words", "--rhyme"}, ""},
        {{"--rhyme", "--check-words"}, ""},
        {{"--print", "3", "--rhyme", "ab1"}, "bad rhyme scheme"},
        {{"--print", "3", "--rhyme", ""}, "empty rhyme scheme"},
        {{"--print", "3", "--syllables", "9-7"}, "bad syllable range '9-7'"},
        {{"--print", "3", "--syllables", "0"}, "bad syllable range '0'"},
        {{"--print", "3", "--syllables", "x"}, "bad syllable range 'x'"},
        {{"--print", "3", "--rhyme"}, "--rhyme needs a rhyme scheme"},
        {{"--print", "3", "--rhyme", "--seed", "1"}, "--rhyme needs a rhyme scheme"},
        {{"--print", "3", "--rhyme", "aa", "--rhyme", "bb"}, "--rhyme given twice"},
        {{"--check-words", "--syllables", "8"}, "--check-words and --syllables cannot be used together"},
        {{"--check-words", "--rhyme=aabb"}, "--rhyme takes no value"},
        {{"--rhyme", "aabb", "--check-words"}, "unexpected argument 'aabb'"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<CommandLine> line = parse_command_line(c.args, problem);
        std::string shown;
        for (std::string_view a : c.args) shown += std::string(a) + " ";
        if (c.problem.empty()) {
            EXPECT_TRUE(line.has_value()) << shown << problem;
        } else {
            EXPECT_FALSE(line.has_value()) << shown;
            EXPECT_TRUE(problem.starts_with(c.problem)) << shown << problem;
        }
    }
    std::string problem;
    const std::vector<std::string_view> both = {"--print", "8", "--rhyme", "aabb", "--syllables", "7-9"};
    const auto line = parse_command_line(both, problem);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->verse.scheme, RhymeScheme{"aabb"});
    EXPECT_EQ(line->verse.syllables, (SyllableRange{7, 9}));
    const std::vector<std::string_view> check = {"--rhyme", "--check-words"};
    EXPECT_TRUE(parse_command_line(check, problem)->unrhymed);
    const std::vector<std::string_view> plain = {"--print", "8"};
    EXPECT_FALSE(asks_for_verse(*parse_command_line(plain, problem)));
}

// A build without espeak-ng refuses the options, and only them.
TEST(VerseOptions, ABuildWithoutEspeakSaysSo) {
    std::string problem;
    for (std::vector<std::string_view> args : {std::vector<std::string_view>{"--print", "3", "--rhyme", "aa"},
                                               {"--syllables", "8"}, {"--check-words", "--rhyme"}}) {
        const auto line = parse_command_line(args, problem);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(verse_options_problem(*line, false), VERSE_NOT_BUILT_IN);
        EXPECT_EQ(verse_options_problem(*line, true), "");
    }
    const std::vector<std::string_view> plain = {"--print", "3"};
    EXPECT_EQ(verse_options_problem(*parse_command_line(plain, problem), false), "");

    TempDir dir;
    for (const char* args : {"--print 8 --rhyme aabb --seed 1", "--print 8 --syllables 8 --seed 1"}) {
        const ProgramRun run = run_program_binary(dir.path, std::string(args) + " --words " + BUNDLED_WORDS, dir.path);
        if (espeak_built_in()) {
            EXPECT_EQ(run.status, 0) << args << run.err;
            EXPECT_EQ(text_lines(run.out).size(), 8u) << args;
        } else {
            EXPECT_EQ(run.status, STATUS_USAGE) << args;
            EXPECT_EQ(run.err, "versifier: " + std::string(VERSE_NOT_BUILT_IN) + "\n") << args;
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(VersePrint, FourRhymingCoupletsOfSevenToNineSyllables) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    TempDir dir;
    const std::string args = "--print 8 --rhyme aabb --syllables 7-9 --seed 1 --words " + BUNDLED_WORDS;
    const ProgramRun run = run_program_binary(dir.path, args, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = text_lines(run.out);
    ASSERT_EQ(lines.size(), 8u);
    auto pronouncer = espeak_pronouncer();
    ASSERT_TRUE(pronouncer);
    expect_couplets(lines, *pronouncer, {7, 9});
    auto vocab = bundled_vocabulary();
    expect_same_as_verse_run(lines, *vocab, *pronouncer, 1, "aabb", {7, 9});

    // The same seed gives the same lines, another seed others.
    EXPECT_EQ(run_program_binary(dir.path, args, dir.path).out, run.out);
    const ProgramRun other = run_program_binary(
        dir.path, "--print 8 --rhyme aabb --syllables 7-9 --seed 2 --words " + BUNDLED_WORDS, dir.path);
    EXPECT_NE(other.out, run.out);
}

// Longer runs, as saved too: every stanza keeps the scheme, and the lines are
// the verse run's.
TEST(VersePrint, LongerRunsKeepTheSchemeWholeAndAsSaved) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    TempDir dir;
    const std::string args = "--print 40 --rhyme aabb --syllables 8-10 --seed 9 --words " + BUNDLED_WORDS;
    const ProgramRun run = run_program_binary(dir.path, args, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = text_lines(run.out);
    ASSERT_EQ(lines.size(), 40u);
    auto pronouncer = espeak_pronouncer();
    ASSERT_TRUE(pronouncer);
    expect_couplets(lines, *pronouncer, {8, 10});
    auto vocab = bundled_vocabulary();
    expect_same_as_verse_run(lines, *vocab, *pronouncer, 9, "aabb", {8, 10});
    // As saved: the same lines, long ones in pieces.
    const ProgramRun saved = run_program_binary(dir.path, args + " --as-saved", dir.path);
    const auto without_blanks = [](std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    };
    EXPECT_EQ(without_blanks(saved.out), without_blanks(run.out));
    EXPECT_GE(text_lines(saved.out).size(), 40u);
}

// Conditions no line can meet: every line is the last candidate, and one
// line at the end says how many, in the words of what was asked.
TEST(VersePrint, LinesThatCannotBeFittedAreToldAtTheEnd) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    TempDir dir;
    struct Case {
        const char* args;
        const char* told;
    };
    const Case cases[] = {
        {"--print 2 --syllables 99", "versifier: 2 of 2 lines could not be made to scan\n"},
        {"--print 1 --rhyme a --syllables 99", "versifier: 1 of 1 line could not be made to rhyme and scan\n"},
        {"--print 12 --rhyme aaaaaaaaaaaa --metre trochaic",
         "versifier: 3 of 12 lines could not be made to rhyme and scan\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run =
            run_program_binary(dir.path, std::string(c.args) + " --seed 4 --words " + BUNDLED_WORDS, dir.path);
        EXPECT_EQ(run.status, 0) << c.args;
        EXPECT_EQ(run.err, c.told) << c.args;
        EXPECT_FALSE(run.out.empty()) << c.args;
    }
}

TEST(VerseCheckWords, ALineACategoryAndTheWordsWithVerbose) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    TempDir dir;
    const ProgramRun plain = run_program_binary(dir.path, "--check-words --words " + BUNDLED_WORDS, dir.path);
    const ProgramRun run = run_program_binary(dir.path, "--check-words --rhyme --words " + BUNDLED_WORDS, dir.path);
    const ProgramRun verbose =
        run_program_binary(dir.path, "--check-words --rhyme --verbose --words " + BUNDLED_WORDS, dir.path);
    const ProgramRun plain_verbose =
        run_program_binary(dir.path, "--check-words --verbose --words " + BUNDLED_WORDS, dir.path);
    EXPECT_EQ(run.status, plain.status);
    auto pronouncer = espeak_pronouncer();
    ASSERT_TRUE(pronouncer);
    auto vocab = bundled_vocabulary();
    const RhymeCheck check = check_rhymes(*vocab, *pronouncer);
    ASSERT_EQ(check.categories.size(), LINE_ENDING_CATEGORIES.size());
    // By default: a line a category with its count, then one of the sounds.
    const std::vector<std::string> plain_lines = text_lines(plain.out);
    const std::vector<std::string> lines = text_lines(run.out);
    ASSERT_EQ(lines.size(), plain_lines.size() + check.categories.size() + 1);
    EXPECT_EQ(lines.back(), plain_lines.back());
    std::size_t unrhymed = 0;
    for (std::size_t k = 0; k < check.categories.size(); ++k) {
        const auto& count = check.categories[k];
        unrhymed += count.unrhymed.size();
        EXPECT_GT(count.words, 0);
        EXPECT_EQ(lines[plain_lines.size() - 1 + k],
                  BUNDLED_WORDS + "/" + std::string(category_default_file(count.category)) + ": note: " +
                      std::to_string(count.unrhymed.size()) + " of " + std::to_string(count.words) +
                      " line-ending words rhyme with no other");
    }
    ASSERT_FALSE(check.identical_only.empty());
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("note: " + std::to_string(check.identical_only.size()) +
                                                    " sounds have only identical rhymes: "))
        << lines[lines.size() - 2];
    // One sound with only identical rhymes: "wander" and "wandering", whose
    // tails are one sound after the same onset.
    EXPECT_NE(run.out.find("wander / wandering"), std::string::npos);
    // With --verbose: the words themselves, and each sound on a line.
    std::size_t words = 0, sounds = 0;
    for (const std::string& line : text_lines(verbose.out)) {
        words += line.ends_with("rhymes with no other word that ends a line");
        sounds += line.starts_with("note: only identical rhymes: ");
    }
    EXPECT_EQ(words, unrhymed);
    EXPECT_EQ(sounds, check.identical_only.size());
    EXPECT_EQ(text_lines(verbose.out).size(),
              text_lines(plain_verbose.out).size() + check.categories.size() + 1 + unrhymed + sounds);
}

// The Poem run with --rhyme aabb: the review shows lines in couplets, the
// help rows as ever.
TEST(VersePoemRun, ThePoemRunRhymesInCouplets) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    ShellRun r(false, 4321);
    copy_bundled_words(r.dir.path);
    r.session->poem.pronouncer = espeak_pronouncer();
    ASSERT_TRUE(r.session->poem.pronouncer);
    r.type("<enter>P8<enter>");
    const std::size_t review = r.type("<esc>Q");
    r.run({"--rhyme", "aabb"});
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(laid_out_lines(r.session->poem.layout), 8);
    std::vector<std::string> lines;
    for (int i = 0; i < 8; ++i) {
        std::string_view text = r.session->poem.composition.poem_lines[static_cast<std::size_t>(i)].view();
        if (text.ends_with(' ')) text.remove_suffix(1);
        lines.emplace_back(text);
    }
    expect_couplets(lines, *r.session->poem.pronouncer, {1, MAX_SYLLABLES});
    EXPECT_EQ(r.session->poem.unfitted, "");
    // The screen: the help rows unchanged, the first line of the poem in the review.
    EXPECT_EQ(r.text_at(review, 2, 2, 48), " Use arrows then <Enter> to select and save line");
    EXPECT_EQ(r.text_at(review, 2, 3, static_cast<int>(SAVE_HELP.size())), std::string(SAVE_HELP));
    // The review's top border names the scheme, the border going on after it.
    EXPECT_EQ(r.text_at(review, 2, 4, 4), "aabb");
    EXPECT_EQ(r.text_at(review, 6, 4, 1), r.text_at(review, 20, 4, 1));
    EXPECT_NE(r.text_at(review, 6, 4, 1), " ");
    const std::vector<std::string> screen = r.screen_at(review);
    std::string all;
    for (const std::string& row : screen) all += row + "\n";
    const std::string first_words = lines[0].substr(0, std::min<std::size_t>(lines[0].size(), 12));
    EXPECT_NE(all.find(first_words), std::string::npos) << all;

    // Without the option the same clock gives the lines as they come.
    ShellRun plain(false, 4321);
    copy_bundled_words(plain.dir.path);
    plain.session->poem.pronouncer = espeak_pronouncer();
    plain.type("<enter>P8<enter><esc>Q");
    plain.run();
    const auto expected = expected_poem(plain.dir, 4321, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(plain.session->poem.composition.poem_lines[static_cast<std::size_t>(i)].view(),
                  expected->state->poem_lines[static_cast<std::size_t>(i)].view());
    }
}

// Lines not fitted are told in the review's help row until the next key.
TEST(VersePoemRun, UnfittedLinesAreToldUntilTheNextKey) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    ShellRun r(false, 4321);
    copy_bundled_words(r.dir.path);
    r.session->poem.pronouncer = espeak_pronouncer();
    r.type("<enter>P2<enter>");
    const std::size_t review = r.type("<down>");
    const std::size_t after = r.type("<esc>Q");
    r.run({"--syllables", "99"});
    ASSERT_EQ(r.status, 1);
    const std::string told = " 2 of 2 lines could not be made to scan";
    EXPECT_EQ(r.session->poem.unfitted, told);
    EXPECT_EQ(r.text_at(review, 2, 3, static_cast<int>(told.size())), told);
    EXPECT_EQ(r.text_at(after, 2, 3, static_cast<int>(SAVE_HELP.size())), std::string(SAVE_HELP));
    // The review's top border names the range.
    EXPECT_EQ(r.text_at(review, 2, 4, 12), "99 syllables");
}

}  // namespace
