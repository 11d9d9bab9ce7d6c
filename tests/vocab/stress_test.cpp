// Each syllable's stress, kept with a word's pronunciation: from espeak-ng's
// marks, one a syllable as a reader counts them, and a phrase's words one
// after another.
#include <gtest/gtest.h>

#include <string>

#include "vocab/pronunciation.h"

namespace {

// Turns space-separated phonemes into one digit a syllable, 1 for primary stress, 2 for secondary
// and 0 for none. The first test calls the conversion directly and checks the digits against the
// syllable count. The second goes through a Pronouncer over a three-word table, which joins the
// digits of a phrase's words.
TEST(Stresses, OneMarkASyllableAsAReaderCountsThem) {
    struct Case {
        std::string_view word;
        std::string_view phonemes;  // as espeak-ng 1.51 gives them (en-us)
        std::string_view stresses;
    };
    const Case cases[] = {
        {"beautiful", "b j 'u: t I f @L", "100"},
        {"beneath", "b I n 'i: T", "01"},
        {"river", "r 'I v 3", "10"},
        {"nightingale: a secondary stress", "n 'aI t# I2 N g ,eI l", "102"},
        {"fire: the reader's second syllable is unstressed", "f 'aI3", "10"},
        {"desire", "d I2 z 'aI3", "010"},
        {"whistling: the syllabic l joins -ing", "w 'I s @L I2 N", "10"},
        {"village's: the vowel put in before the s", "v 'I l I dZ z", "100"},
        {"into: no stress mark", "I n t u:", "00"},
        {"cat", "k 'a t", "1"},
        {"a primary and a secondary mark on one vowel count as primary", ",'a t", "1"},
    };
    for (const Case& c : cases) {
        const Pronunciation p = pronunciation_from_phonemes(c.phonemes);
        EXPECT_EQ(p.stresses, c.stresses) << c.word;
        EXPECT_EQ(static_cast<int>(p.stresses.size()), p.syllables) << c.word;
    }
}

TEST(Stresses, APhraseHasItsWordsStressesAndTheyAreRemembered) {
    static constexpr PhonemeEntry TABLE[] = {{"at", "a t"}, {"last", "l 'aa s t"}, {"river", "r 'I v 3"}};
    Pronouncer pronouncer(make_table_phonemes(TABLE));
    // An underscore parts words as a space does: "0" from at and "1" from last give "01".
    EXPECT_EQ(pronouncer.form("at_last").stresses, "01");
    EXPECT_EQ(pronouncer.form("river last").stresses, "101");
    // The table has at, yet one unknown word leaves the whole phrase without stresses.
    EXPECT_EQ(pronouncer.form("at_nothing").stresses, "");  // not known
    const Pronunciation& first = pronouncer.word("river");
    // Equal addresses show that a repeated lookup returns the same stored object, not an equal
    // copy.
    EXPECT_EQ(&pronouncer.word("river"), &first);
    EXPECT_EQ(first.stresses, "10");
}

}  // namespace
