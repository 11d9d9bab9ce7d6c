// The forms from the shell: --print with --form, heard again by the
// program's own keys (the syllables of each line's place, its metre, the
// scheme's rhymes and the empty lines between stanzas), --form list, the
// refusals, and the Poem run's sonnet with the form on the review's border.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "generator/verse_fit.h"
#include "generator/verse_forms.h"
#include "shell/shell_harness.h"
#include "shell/verse_harness.h"
#include "vocab/pronunciation.h"

namespace {

std::string without_end_blank(std::string line) {
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Checks the verse lines of `passes` passes through the form by the
// program's own keys: each line's syllables in its place's range, its words
// fitting the metre, the lines of one letter of a pass rhyming truly with
// each other, lines of different letters not sharing a key.
void expect_form(const std::vector<std::string>& verse, const VerseConditions& form, Pronouncer& pronouncer) {
    const std::string& letters = form.scheme->letters;
    for (std::size_t k = 0; k < verse.size(); ++k) {
        const std::size_t place = k % letters.size();
        const LineSound sound = line_sound(verse[k], pronouncer);
        const SyllableRange range = form.line_syllables.empty() ? *form.syllables
                                                                : form.line_syllables[k % form.line_syllables.size()];
        ASSERT_TRUE(sound.syllables.has_value()) << verse[k];
        EXPECT_TRUE(range.contains(*sound.syllables)) << verse[k] << ": " << *sound.syllables;
        if (form.metre) {
            EXPECT_TRUE(line_fits_metre(verse[k], *form.metre, pronouncer)) << verse[k];
        }
        for (std::size_t earlier = k - place; earlier < k; ++earlier) {
            const LineSound other = line_sound(verse[earlier], pronouncer);
            const bool same_letter = letters[earlier % letters.size()] == letters[place] && letters[place] != 'x';
            if (same_letter) {
                EXPECT_TRUE(true_rhyme(pronouncer.form(sound.last_word), pronouncer.form(other.last_word)))
                    << verse[earlier] << " / " << verse[k];
            } else {
                EXPECT_NE(sound.rhyme_key, other.rhyme_key) << verse[earlier] << " / " << verse[k];
            }
        }
    }
}

TEST(VerseFormsPrint, EachFormAtFixedSeedsKeepsItsSchemeSyllablesMetreAndStanzas) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    auto pronouncer = espeak_pronouncer();
    ASSERT_TRUE(pronouncer);
    struct Case {
        std::string_view form;
        int lines;
        std::string_view shape;  // each line's place: 'v' verse, '-' empty
    };
    const Case cases[] = {
        {"sonnet", 28, "vvvv-vvvv-vvvv-vv-vvvv-vvvv-vvvv-vv"},
        {"limerick", 10, "vvvvv-vvvvv"},
        {"haiku", 7, "vvv-vvv-v"},
        {"ballad", 8, "vvvv-vvvv"},
        {"quatrain", 8, "vvvv-vvvv"},
        {"terza-rima", 14, "vvv-vvv-vvv-vvv-vv"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        for (const int seed : {1, 2}) {
            SCOPED_TRACE(std::string(c.form) + " seed " + std::to_string(seed));
            const ProgramRun run = run_program_binary(
                dir.path,
                "--print " + std::to_string(c.lines) + " --form " + std::string(c.form) + " --seed " +
                    std::to_string(seed) + " --words " + BUNDLED_WORDS,
                dir.path);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");  // every line fitted
            const std::vector<std::string> out = text_lines(run.out);
            std::string shape;
            std::vector<std::string> verse;
            for (const std::string& line : out) {
                shape += line.empty() ? '-' : 'v';
                if (!line.empty()) verse.push_back(without_end_blank(line));
            }
            EXPECT_EQ(shape, c.shape);
            VerseAsked asked;
            asked.form = find_verse_form(c.form);
            std::string problem;
            const auto form = verse_conditions(asked, problem);
            ASSERT_TRUE(form.has_value());
            expect_form(verse, *form, *pronouncer);
        }
    }
}

TEST(VerseFormsPrint, TheOptionsAloneAndAsSaved) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    auto pronouncer = espeak_pronouncer();
    ASSERT_TRUE(pronouncer);
    TempDir dir;
    const std::string words = " --seed 3 --words " + BUNDLED_WORDS;
    // A syllable list without a scheme: each line its own range, no empty lines.
    const ProgramRun list = run_program_binary(dir.path, "--print 6 --syllables 5,7,5" + words, dir.path);
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<std::string> lines = text_lines(list.out);
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(line_sound(lines[k], *pronouncer).syllables, k % 3 == 1 ? 7 : 5) << lines[k];
    // A metre alone.
    const ProgramRun trochaic = run_program_binary(dir.path, "--print 5 --metre trochaic" + words, dir.path);
    ASSERT_EQ(trochaic.status, 0) << trochaic.err;
    for (const std::string& line : text_lines(trochaic.out))
        EXPECT_TRUE(line_fits_metre(line, {Foot::trochaic, false}, *pronouncer)) << line;
    // A scheme in stanzas: the empty line between them, and after the last
    // pass none at the end.
    const ProgramRun stanzas = run_program_binary(dir.path, "--print 6 --rhyme \"aa bb\"" + words, dir.path);
    ASSERT_EQ(stanzas.status, 0) << stanzas.err;
    const std::vector<std::string> out = text_lines(stanzas.out);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[2], "");
    EXPECT_EQ(out[5], "");
    EXPECT_FALSE(out.back().empty());
    // As saved: what saving appends, no empty lines.
    const ProgramRun saved = run_program_binary(dir.path, "--print 14 --form sonnet --as-saved" + words, dir.path);
    ASSERT_EQ(saved.status, 0) << saved.err;
    for (const std::string& line : text_lines(saved.out)) EXPECT_FALSE(line.empty());
    // An override of the form's own: the sonnet's scheme, in couplets.
    const ProgramRun couplets =
        run_program_binary(dir.path, "--print 4 --form sonnet --rhyme aabb --metre trochaic" + words, dir.path);
    ASSERT_EQ(couplets.status, 0) << couplets.err;
    const std::vector<std::string> four = text_lines(couplets.out);
    ASSERT_EQ(four.size(), 4u);  // one pass: no empty line at the end
    for (const std::string& line : four) {
        if (line.empty()) continue;
        EXPECT_EQ(line_sound(line, *pronouncer).syllables, 10) << line;
        EXPECT_TRUE(line_fits_metre(line, {Foot::trochaic, false}, *pronouncer)) << line;
    }
}

TEST(VerseFormsPrint, TheListAndTheRefusals) {
    TempDir dir;
    const ProgramRun list = run_program_binary(dir.path, "--form list", dir.path);
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, verse_form_list());
    EXPECT_NE(list.out.find("sonnet           abab cdcd efef gg   10                   iambic\n"), std::string::npos);
    struct Case {
        const char* args;
        const char* told;
    };
    const Case cases[] = {
        {"--print 3 --form sonnets", "versifier: unknown form 'sonnets' (--form list names them); usage: "},
        {"--print 3 --metre spondaic", "versifier: bad metre 'spondaic': iambic, trochaic, anapestic, dactylic, "},
        {"--print 3 --form sonnet --syllables 5,7,5",
         "versifier: the syllable list has 3 ranges and the rhyme scheme 14 letters: give one range, or one for "
         "each letter\n"},
        {"--print 3 --rhyme abab --syllables 5,7", "versifier: the syllable list has 2 ranges and the rhyme "},
        {"--print 3 --rhyme \"ab  ab\"", "versifier: bad rhyme scheme 'ab  ab': one blank between stanzas"},
        {"--print 3 --syllables 5,,7", "versifier: bad syllable range '': N or LOW-HIGH, from 1 to 99 in '5,,7'"},
        {"--print 3 --form sonnet --form haiku", "versifier: --form given twice"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = run_program_binary(dir.path, c.args, dir.path);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_TRUE(run.err.starts_with(c.told)) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

// The Poem run with --form sonnet: fourteen lines, the sonnet's, and the
// review's top border names the form.
TEST(VerseFormsPoemRun, FourteenLinesAreASonnetAndTheBorderNamesIt) {
    if (!espeak_built_in()) GTEST_SKIP() << "no espeak-ng in this build";
    ShellRun r(false, 4321);
    copy_bundled_words(r.dir.path);
    r.session->poem.pronouncer = espeak_pronouncer();
    ASSERT_TRUE(r.session->poem.pronouncer);
    r.type("<enter>P14<enter>");
    const std::size_t review = r.type("<esc>Q");
    r.run({"--form", "sonnet"});
    ASSERT_EQ(r.status, 1);
    std::vector<std::string> lines;
    for (int i = 0; i < 14; ++i)
        lines.push_back(without_end_blank(std::string(r.session->poem.composition.poem_lines[static_cast<std::size_t>(i)].view())));
    VerseAsked asked;
    asked.form = find_verse_form("sonnet");
    std::string problem;
    const auto sonnet = verse_conditions(asked, problem);
    ASSERT_TRUE(sonnet.has_value());
    expect_form(lines, *sonnet, *r.session->poem.pronouncer);
    EXPECT_EQ(r.session->poem.unfitted, "");
    const std::string title = "sonnet: abab cdcd efef gg, 10 syllables, iambic";
    EXPECT_EQ(r.text_at(review, 2, 4, static_cast<int>(title.size())), title);
    EXPECT_EQ(r.text_at(review, 2 + static_cast<int>(title.size()), 4, 1), r.text_at(review, 70, 4, 1));
}

}  // namespace
