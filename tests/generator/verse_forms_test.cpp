// The forms: their table, schemes written in stanzas, syllable lists, and
// what a form with overriding options asks of a run.
#include "generator/verse_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row runs one text through parse_stanza_scheme and checks either the letters and stanza ends
// or the exact refusal. The parser drops the blanks from the letters and keeps the stanza breaks
// apart, as positions.
TEST(StanzaScheme, BlanksBetweenStanzas) {
    struct Case {
        std::string_view text;
        std::string_view letters;  // "" when refused
        // Zero-based indexes, into the letters without blanks, of the last letter of each stanza
        // but the final one. "abab cdcd efef gg" ends its stanzas at 3, 7 and 11; the end at 13 is
        // not listed, so a scheme without blanks has an empty list.
        std::vector<std::size_t> ends;
        std::string_view problem;
    };
    const Case cases[] = {
        {"abab cdcd efef gg", "ababcdcdefefgg", {3, 7, 11}, ""},
        {"aabb", "aabb", {}, ""},
        {"xxx", "xxx", {}, ""},
        {"aba bcb", "ababcb", {2}, ""},
        {"ab  cd", "", {}, "bad rhyme scheme 'ab  cd': one blank between stanzas, none at either end"},
        {" ab", "", {}, "bad rhyme scheme ' ab': one blank between stanzas, none at either end"},
        {"ab ", "", {}, "bad rhyme scheme 'ab ': one blank between stanzas, none at either end"},
        {"ab c1", "", {}, "bad rhyme scheme 'ab c1': letters a to z and blanks only"},
        {"ab1", "", {}, "bad rhyme scheme 'ab1': letters a to z only"},
        {"", "", {}, "empty rhyme scheme"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto scheme = parse_stanza_scheme(c.text, problem);
        // Empty letters mark a refused row, so the result must hold nothing and is not
        // dereferenced; the message is compared only here.
        if (c.letters.empty()) {
            EXPECT_FALSE(scheme.has_value()) << c.text;
            EXPECT_EQ(problem, c.problem) << c.text;
            continue;
        }
        ASSERT_TRUE(scheme.has_value()) << c.text << ": " << problem;
        EXPECT_EQ(scheme->scheme.letters, c.letters);
        EXPECT_EQ(scheme->stanza_ends, c.ends) << c.text;
    }
}

// A single number becomes a range with equal ends, so "5,7,5" gives {5,5}, {7,7}, {5,5}. The
// refusals quote the faulty item first and add the whole text only when the list has more than one
// item: "0" stands alone, while "9-7" is told "in '9-7,5'".
TEST(SyllableList, RangesSeparatedByCommas) {
    struct Case {
        std::string_view text;
        std::vector<SyllableRange> ranges;  // empty when refused
        std::string_view problem;
    };
    const Case cases[] = {
        {"5,7,5", {{5, 5}, {7, 7}, {5, 5}}, ""},
        {"8-9,8-9,5-6,5-6,8-9", {{8, 9}, {8, 9}, {5, 6}, {5, 6}, {8, 9}}, ""},
        {"7-9", {{7, 9}}, ""},
        {"5,,5", {}, "bad syllable range '': N or LOW-HIGH, from 1 to 99 in '5,,5'"},
        {"5,7,", {}, "bad syllable range '': N or LOW-HIGH, from 1 to 99 in '5,7,'"},
        {"9-7,5", {}, "bad syllable range '9-7': 9 is above 7 in '9-7,5'"},
        {"0", {}, "bad syllable range '0': N or LOW-HIGH, from 1 to 99"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto list = parse_syllable_list(c.text, problem);
        if (c.ranges.empty()) {
            EXPECT_FALSE(list.has_value()) << c.text;
            EXPECT_EQ(problem, c.problem) << c.text;
        } else {
            ASSERT_TRUE(list.has_value()) << c.text << ": " << problem;
            EXPECT_EQ(*list, c.ranges) << c.text;
        }
    }
}

// Runs both parsers over each row of the table, so a new form with a malformed scheme or syllable
// text fails here under its own name.
TEST(VerseForms, EveryRowIsWellFormedAndListed) {
    const std::string list = verse_form_list();
    for (const VerseFormRow& row : verse_forms()) {
        SCOPED_TRACE(std::string(row.name));
        std::string problem;
        const auto scheme = parse_stanza_scheme(row.scheme, problem);
        ASSERT_TRUE(scheme.has_value()) << problem;
        const auto syllables = parse_syllable_list(row.syllables, problem);
        ASSERT_TRUE(syllables.has_value()) << problem;
        // One range serves all lines; otherwise there must be one for each letter, blanks not
        // counted.
        EXPECT_TRUE(syllables->size() == 1 || syllables->size() == scheme->scheme.letters.size());
        // Compares addresses, not contents: the lookup must return the row inside the table
        // itself, and a second row under the same name would fail.
        EXPECT_EQ(find_verse_form(row.name), &row);
        // The blank after the name keeps a name from being found merely as the start of a longer
        // one.
        EXPECT_NE(list.find(std::string(row.name) + " "), std::string::npos);
        EXPECT_NE(list.find(std::string(row.about)), std::string::npos);
    }
    // A blank may stand for the hyphen. Two null results would also be equal here; the loop below
    // rules that out by requiring "terza-rima" to be found.
    EXPECT_EQ(find_verse_form("terza rima"), find_verse_form("terza-rima"));
    EXPECT_EQ(find_verse_form("sonnets"), nullptr);
    for (const std::string_view name : {"couplets", "quatrain", "ballad", "limerick", "haiku", "sonnet", "terza-rima"})
        EXPECT_NE(find_verse_form(name), nullptr) << name;
}

TEST(VerseForms, AFormAndWhatOverridesIt) {
    // Builds a request in which an empty text leaves that part unset. Parse messages are dropped,
    // and a refused text would look like a part not asked for, so the cases must pass valid texts.
    const auto asked = [](std::string_view form, std::string_view scheme, std::string_view syllables,
                          std::optional<Metre> metre) {
        VerseAsked a;
        std::string problem;
        if (!form.empty()) a.form = find_verse_form(form);
        if (!scheme.empty()) a.scheme = parse_stanza_scheme(scheme, problem);
        if (!syllables.empty()) a.syllables = parse_syllable_list(syllables, problem);
        a.metre = metre;
        return a;
    };
    std::string problem;
    {
        const auto sonnet = verse_conditions(asked("sonnet", "", "", std::nullopt), problem);
        ASSERT_TRUE(sonnet.has_value()) << problem;
        EXPECT_EQ(sonnet->scheme->letters, "ababcdcdefefgg");
        EXPECT_EQ(sonnet->syllables, (SyllableRange{10, 10}));
        EXPECT_TRUE(sonnet->line_syllables.empty());
        EXPECT_EQ(sonnet->metre, (Metre{Foot::iambic, false}));
        // The parser gives 3, 7 and 11 for this scheme; with a form, the closing stanza's end, 14
        // - 1 = 13, is added.
        EXPECT_EQ(sonnet->stanza_ends, (std::vector<std::size_t>{3, 7, 11, 13}));
        EXPECT_EQ(sonnet->poem_lines, 14);
        EXPECT_EQ(sonnet->form, "sonnet");
        EXPECT_EQ(conditions_title(*sonnet), "sonnet: abab cdcd efef gg, 10 syllables, iambic");
    }
    {
        const auto limerick = verse_conditions(asked("limerick", "", "", std::nullopt), problem);
        ASSERT_TRUE(limerick.has_value()) << problem;
        // The low end comes from 5-6 and the high end from 8-9; the range of each line stays in
        // line_syllables.
        EXPECT_EQ(limerick->syllables, (SyllableRange{5, 9}));  // the widest, for the partners
        EXPECT_EQ(limerick->line_syllables.size(), 5u);
        EXPECT_EQ(conditions_title(*limerick), "limerick: aabba, 8-9,8-9,5-6,5-6,8-9 syllables, anapestic, loosely");
    }
    {
        // Each explicit part overrides the form's own.
        const auto own = verse_conditions(asked("ballad", "aabb", "9", Metre{Foot::trochaic, false}), problem);
        ASSERT_TRUE(own.has_value()) << problem;
        EXPECT_EQ(own->scheme->letters, "aabb");
        EXPECT_EQ(own->syllables, (SyllableRange{9, 9}));
        EXPECT_EQ(own->metre, (Metre{Foot::trochaic, false}));
        EXPECT_EQ(own->stanza_ends, (std::vector<std::size_t>{3}));  // a form: an empty line after each pass
    }
    {
        // Without a form: a plain scheme has no breaks, one in stanzas has.
        const auto plain = verse_conditions(asked("", "aabb", "7-9", std::nullopt), problem);
        ASSERT_TRUE(plain.has_value());
        EXPECT_TRUE(plain->stanza_ends.empty());
        EXPECT_EQ(plain->poem_lines, 0);
        EXPECT_EQ(conditions_title(*plain), "aabb, 7-9 syllables");
        const auto stanzas = verse_conditions(asked("", "ab ab", "5,7,5,7", std::nullopt), problem);
        ASSERT_TRUE(stanzas.has_value()) << problem;
        // The blank gives the end at 1, and the closing end at 3 is added as it is for a form.
        EXPECT_EQ(stanzas->stanza_ends, (std::vector<std::size_t>{1, 3}));
        const auto list_alone = verse_conditions(asked("", "", "5,7,5", std::nullopt), problem);
        ASSERT_TRUE(list_alone.has_value());
        // With no scheme there is no letter count to match, so three ranges are accepted.
        EXPECT_EQ(list_alone->line_syllables.size(), 3u);
        EXPECT_FALSE(list_alone->scheme.has_value());
        EXPECT_EQ(conditions_title(*list_alone), "5,7,5 syllables");
        // Asking for nothing at all is valid too, not a refusal.
        EXPECT_TRUE(verse_conditions(asked("", "", "", std::nullopt), problem).has_value());
    }
    // A list of neither one range nor one a letter is refused.
    EXPECT_FALSE(verse_conditions(asked("sonnet", "", "5,7,5", std::nullopt), problem).has_value());
    EXPECT_EQ(problem, "the syllable list has 3 ranges and the rhyme scheme 14 letters: give one range, or one for each letter");
    // The count is checked after overriding: the six new letters meet the ballad's own syllable
    // list, which was made for its own scheme. The earlier ballad case passes because its single
    // range "9" replaces that list.
    EXPECT_FALSE(verse_conditions(asked("ballad", "aabbcc", "", std::nullopt), problem).has_value());
    EXPECT_FALSE(verse_conditions(asked("", "aabb", "5,7", std::nullopt), problem).has_value());
}

}  // namespace
