// Metre from stress: what words' stresses ask of their places, and which
// lines fit which metres, over a fixed phoneme table.
#include "generator/metre.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// espeak-ng 1.51's phonemes (en-us) of the words of the lines below.
constexpr PhonemeEntry METRE_PHONEMES[] = {
    {"the", "D @2"},          {"river", "r 'I v 3"},         {"flows", "f l 'oU z"},
    {"beneath", "b I n 'i: T"}, {"silent", "s 'aI l @ n t"}, {"moon", "m 'u: n"},
    {"beautiful", "b j 'u: t I f @L"}, {"is", "I z"},       {"into", "I n t u:"},
    {"nightingale", "n 'aI t# I2 N g ,eI l"}, {"sings", "s 'I N z"}, {"over", "'oU v 3"},
    {"water", "w 'O: t 3"},   {"and", "a n d"},              {"a", "'eI"},
};

TEST(Metre, WhatAWordsStressesAskOfItsPlaces) {
    struct Case {
        // One digit per syllable: 1 for primary stress, 2 for secondary, 0 for none.
        std::string_view stresses;
        // One letter per syllable: s needs a strong place, w a weak one, and - takes either.
        std::string_view demand;
        std::string_view why;
    };
    // Only a word of two or more syllables with a primary stress makes demands: its 1 gives s and
    // its 0 gives w, while a 2 stays free. So "102" becomes "sw-", but "00" and "22" ask for
    // nothing.
    const Case cases[] = {
        {"100", "sww", "beautiful"},
        {"01", "ws", "beneath"},
        {"102", "sw-", "nightingale: a secondary stress stands anywhere"},
        {"1", "-", "a word of one syllable stands anywhere"},
        {"00", "--", "into: a word without a primary stress is free"},
        {"22", "--", "secondary stresses only"},
        {"", "", "no syllables"},
    };
    for (const Case& c : cases) EXPECT_EQ(metrical_demand(c.stresses), c.demand) << c.why;
}

TEST(Metre, LinesThatFitAndLinesThatDoNot) {
    struct Case {
        std::string_view line;
        Metre metre;
        bool fits;
        std::string_view why;
    };
    constexpr Metre IAMBIC{Foot::iambic, false};
    constexpr Metre TROCHAIC{Foot::trochaic, false};
    constexpr Metre DACTYLIC{Foot::dactylic, false};
    constexpr Metre ANAPESTIC{Foot::anapestic, false};
    // The flag set to true also lets a line start on the foot's second place.
    constexpr Metre LOOSE_ANAPESTIC{Foot::anapestic, true};
    constexpr Metre AMPHIBRACHIC{Foot::amphibrachic, false};
    // A line may stop in the middle of a foot. One added syllable can flip the result: in "a
    // nightingale sings over water" the syllable "wa" is number 7 counting from 0, a strong iambic
    // place, and "the" before it pushes it to 8, a weak one.
    const Case cases[] = {
        {"the river flows beneath the silent moon", IAMBIC, true, "the example of the manual"},
        {"the river flows beneath the silent moon", TROCHAIC, false, "river's stress on a weak place"},
        {"beautiful is the moon", IAMBIC, false, "beautiful cannot open an iambic line"},
        {"beautiful is the moon", TROCHAIC, false, "its last syllable on a strong place"},
        {"beautiful is the moon", DACTYLIC, true, "sww, then one-syllable words"},
        {"the beautiful moon", IAMBIC, false, "ful on a strong place"},
        {"the beautiful moon", ANAPESTIC, false, "beau on the second weak place"},
        {"the beautiful moon", LOOSE_ANAPESTIC, true, "the first foot without its first weak syllable"},
        {"the beautiful moon", AMPHIBRACHIC, true, "w s w, w s"},
        {"the river flows into the water", IAMBIC, true, "into is free"},
        {"a nightingale sings over water", IAMBIC, true, "nightingale's secondary stress"},
        {"a nightingale sings over the water", IAMBIC, false, "water's stress on a weak place"},
        {"\"the river flows, beneath the moon ?\"", IAMBIC, true, "quotes and marks are no syllables"},
        {"the river flows beneath the unknown moon", IAMBIC, false, "a word not known fits nothing"},
    };
    Pronouncer pronouncer(make_table_phonemes(METRE_PHONEMES));
    for (const Case& c : cases) {
        EXPECT_EQ(line_fits_metre(c.line, c.metre, pronouncer), c.fits) << c.line << " (" << metre_name(c.metre) << "): " << c.why;
    }
}

TEST(Metre, StartsAndPlacesOfTheFoot) {
    // Where the words before a last word leave it, and where that word may
    // start: "the river flows beneath the silent" fits iambic from place 0
    // and leaves the next syllable on place 1 (strong), where "moon" fits.
    Pronouncer pronouncer(make_table_phonemes(METRE_PHONEMES));
    // The final 1 leaves out the line's last word, so "moon" adds nothing to the demand.
    const auto before = line_demand_of_words("the river flows beneath the silent moon", pronouncer, 1);
    // An assertion that ends the test, since the lines below dereference the optional.
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(*before, "-sw-ws-sw");
    // Sets of places are bit masks, bit n standing for place n of the foot: 1u is place 0 and 2u
    // is place 1.
    EXPECT_EQ(fitting_starts(*before, Foot::iambic, 1u), 1u);
    // Nine syllables from place 0 of a two-place foot lead to place 9 mod 2 = 1, hence bit 1.
    EXPECT_EQ(places_after(9, Foot::iambic, 1u), 2u);
    EXPECT_EQ(fitting_places("sw", Foot::iambic), 2u);   // river: from a strong place only
    EXPECT_EQ(fitting_places("sww", Foot::iambic), 0u);  // beautiful: nowhere
    EXPECT_EQ(fitting_places("sww", Foot::dactylic), 1u);
    // The loose starts are places 0 and 1. Four syllables on, modulo the three places of the foot,
    // they become 1 and 2, which are bits 1 and 2.
    EXPECT_EQ(places_after(4, Foot::anapestic, metre_starts({Foot::anapestic, true})), 0b110u);
    // The quotes, the comma and the question mark are not counted, even where spaces set them
    // apart.
    EXPECT_EQ(words_of_line("\"the river , flows ?\""), 3);
}

TEST(Metre, FeetByName) {
    std::string problem;
    for (const Foot foot : {Foot::iambic, Foot::trochaic, Foot::anapestic, Foot::dactylic, Foot::amphibrachic}) {
        // Parsing must undo naming for each foot; an empty optional compares unequal to a foot, so
        // a refused name fails here too.
        EXPECT_EQ(parse_foot(foot_name(foot), problem), foot);
        EXPECT_EQ(foot_places(foot).find('s') != std::string_view::npos, true);
    }
    EXPECT_FALSE(parse_foot("spondaic", problem).has_value());
    EXPECT_EQ(problem, "bad metre 'spondaic': iambic, trochaic, anapestic, dactylic, amphibrachic");
    EXPECT_EQ(metre_name({Foot::anapestic, true}), "anapestic, loosely");
}

}  // namespace
