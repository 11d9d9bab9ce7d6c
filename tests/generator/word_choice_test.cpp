/*
 * Checks random_between, which draws a number within bounds, and pick_word, which uses it to
 * choose a word of a category. The first draw, over 0 to 100, decides between loaded and temporary
 * words; a second one follows only when the loaded side wins and has words. Scripted sources fix
 * the draws so that outcomes can be counted exactly, while seeded ones check shares over many
 * draws.
 */
#include "generator/word_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Recording goes with the script, so that tests can read from the log how many draws were made and
// between which bounds.
RandomSource scripted(std::vector<int16_t> values) {
    RandomSource rng;
    rng.scripted = true;
    rng.script = std::move(values);
    rng.record = true;
    return rng;
}

Category loaded(const std::vector<std::string>& words) {
    Category cat;
    cat.words.assign(words);
    cat.word_count = static_cast<int16_t>(cat.words.size());
    return cat;
}

// Words take slots in the order of the calls, and pick_word lays out their ranges of the first
// draw in that order, so swapping two calls moves the expected boundaries.
void add_temp(Category& cat, std::string_view word, int16_t chance) {
    const auto i = static_cast<std::size_t>(cat.temp_count++);
    cat.temp_words[i].assign(word);
    cat.chances[i] = chance;
}

// --- random_between --------------------------------------------------------------

// Saved seeds give their lines again only while a draw stays low + value %
// span, one generator value per draw, the remainder taken of the whole value.
TEST(RandomBetween, ReproducibilityPinLowPlusOneValueRemainderInEitherOrder) {
    const struct {
        int16_t a, b;
    } ranges[] = {{3, 7}, {7, 3}, {0, 100}, {-5, 5}, {9, 9}, {-32768, 32767}, {32767, -32768}, {0, 499}};
    for (const auto& r : ranges) {
        const int low = r.a < r.b ? r.a : r.b;
        // The int16_t operands are promoted to int, so the widest range gives 32767 + 32768 + 1 =
        // 65536, one more than 16 bits can hold.
        const auto span = static_cast<uint32_t>((r.a < r.b ? r.b - r.a : r.a - r.b) + 1);
        // A separate generator with the same seed gives the reference; a draw that took more than
        // one value would shift the comparisons after it.
        RandomState generator = random_state_seeded(77);
        std::vector<int> expected;
        for (int i = 0; i < 200; ++i) expected.push_back(low + static_cast<int>(random_next(generator) % span));
        RandomSource rng;
        random_seed(rng, 77);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(random_between(rng, r.a, r.b), expected[static_cast<std::size_t>(i)]) << r.a << ".." << r.b;
    }
}

TEST(RandomBetween, CoversBothBounds) {
    RandomSource rng;
    random_seed(rng, 5);
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) ++seen[random_between(rng, 10, 13)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, 10);
    EXPECT_EQ(seen.rbegin()->first, 13);
}

TEST(RandomBetween, ScriptedSourceGivesTheScriptThenTheLowBound) {
    RandomSource rng = scripted({4, 0, 100, 250, -3});
    // Seeding leaves the script in force and gives the generator a known state to compare with at
    // the end.
    random_seed(rng, 1);
    EXPECT_EQ(random_between(rng, 0, 5), 4);
    EXPECT_EQ(random_between(rng, 10, 0), 0);
    EXPECT_EQ(random_between(rng, 0, 100), 100);
    EXPECT_EQ(random_between(rng, 0, 10), 10);  // clamped
    EXPECT_EQ(random_between(rng, 1, 2), 1);    // clamped
    EXPECT_FALSE(rng.exhausted);
    // The five scripted values are used up; this sixth draw sets exhausted, not the reading of the
    // last value.
    EXPECT_EQ(random_between(rng, 3, 8), 3);
    EXPECT_TRUE(rng.exhausted);
    EXPECT_TRUE(rng.generator == random_state_seeded(1));  // the script never touches the generator
    ASSERT_EQ(rng.log.size(), 6u);
    EXPECT_EQ(rng.log[1].low, 0);
    EXPECT_EQ(rng.log[1].high, 10);
    EXPECT_EQ(rng.log[1].value, 0);
    EXPECT_EQ(rng.log[5].low, 3);
    EXPECT_EQ(rng.log[5].high, 8);
}

// --- pick_word ----------------------------------------------------------------

// What each of the 101 outcomes of the first draw gives, with the loaded-word
// draw scripted to 0.
std::map<std::string, int> outcomes(Category cat) {
    std::map<std::string, int> count;
    for (int16_t r = 0; r <= 100; ++r) {
        // pick_word can rescale the chances in place, so each outcome needs its own copy;
        // otherwise the first draw would alter the table for the rest.
        Category copy = cat;
        RandomSource rng = scripted({r, 0});
        ++count[std::string(pick_word(rng, copy))];
    }
    return count;
}

TEST(PickWord, ThirtyAndTwentyGiveFiftyOneTwentyNineAndTwentyOneOutcomes) {
    Category cat = loaded({"stone"});
    add_temp(cat, "tide", 30);
    add_temp(cat, "ash", 20);
    // Loaded words keep 100 - 30 - 20 = 50 and win draws 0 to 50, which is 51 outcomes; tide takes
    // 51 to 79 and ash 80 to 100.
    EXPECT_EQ(outcomes(cat), (std::map<std::string, int>{{"stone", 51}, {"tide", 29}, {"ash", 21}}));

    // The boundaries of the worked example.
    for (const auto& [r, word] : std::map<int16_t, std::string>{
             {50, "stone"}, {51, "tide"}, {79, "tide"}, {80, "ash"}, {99, "ash"}, {100, "ash"}}) {
        RandomSource rng = scripted({r, 0});
        EXPECT_EQ(pick_word(rng, cat), word) << r;
    }

    // The same shares over the real generator with a fixed seed.
    RandomSource rng;
    random_seed(rng, 2024);
    std::map<std::string, int> seen;
    constexpr int draws = 101000;
    for (int i = 0; i < draws; ++i) ++seen[std::string(pick_word(rng, cat))];
    EXPECT_NEAR(seen["stone"] / double(draws), 51.0 / 101, 0.01);
    EXPECT_NEAR(seen["tide"] / double(draws), 29.0 / 101, 0.01);
    EXPECT_NEAR(seen["ash"] / double(draws), 21.0 / 101, 0.01);
    EXPECT_EQ(cat.chances[0], 30);  // no rescale
    EXPECT_EQ(cat.chances[1], 20);
}

TEST(PickWord, ChancesSummingToOneHundredLeaveOneOutcomeForLoadedWords) {
    Category cat = loaded({"stone"});
    add_temp(cat, "tide", 60);
    add_temp(cat, "ash", 40);
    // Here 100 - 100 = 0 is left, so only draw 0 gives a loaded word; tide has 1 to 59 and ash 60
    // to 100.
    EXPECT_EQ(outcomes(cat), (std::map<std::string, int>{{"stone", 1}, {"tide", 59}, {"ash", 41}}));
    EXPECT_EQ(cat.chances[0], 60);
    EXPECT_EQ(cat.chances[1], 40);
}

TEST(PickWord, RescalesChancesAboveOneHundredOnceAndForGood) {
    Category cat = loaded({"stone"});
    add_temp(cat, "a", 80);
    add_temp(cat, "b", 40);
    add_temp(cat, "c", 30);
    RandomSource rng = scripted({0, 0});
    EXPECT_EQ(pick_word(rng, cat), "stone");
    // The chances sum to 150, and each becomes chance * 100 / 150 rounded down: 53.3 to 53, 26.7
    // to 26, and 20 exactly.
    EXPECT_EQ(cat.chances[0], 53);
    EXPECT_EQ(cat.chances[1], 26);
    EXPECT_EQ(cat.chances[2], 20);
    // Now summing to 99: one outcome in 101 more for loaded words, no new rescale.
    EXPECT_EQ(outcomes(cat), (std::map<std::string, int>{{"stone", 2}, {"a", 52}, {"b", 26}, {"c", 21}}));
    EXPECT_EQ(cat.chances[0], 53);
    EXPECT_EQ(cat.chances[1], 26);
    EXPECT_EQ(cat.chances[2], 20);
}

TEST(PickWord, DrawsPastTheRescaledTableFallToTheLastWord) {
    Category fresh = loaded({"stone"});
    // Each 50 becomes 50 * 100 / 150 = 33, so a covers draws 1 to 32, b 33 to 65 and c 66 to 98.
    add_temp(fresh, "a", 50);
    add_temp(fresh, "b", 50);
    add_temp(fresh, "c", 50);
    // In the very call that rescales, the sum is taken as 100 though the
    // chances add up to 99: draw 0 gives a loaded word, 99 and 100 the third.
    const std::map<int16_t, std::string> expected{{0, "stone"}, {1, "a"},  {33, "b"}, {65, "b"},
                                                  {66, "c"},    {98, "c"}, {99, "c"}, {100, "c"}};
    for (const auto& [r, word] : expected) {
        // Only the call that rescales takes the sum as 100; a category used twice would count 99
        // and give draw 1 to stone.
        Category cat = fresh;
        RandomSource rng = scripted({r, 0});
        EXPECT_EQ(pick_word(rng, cat), word) << r;
        EXPECT_EQ(cat.chances[0], 33);
        EXPECT_EQ(cat.chances[1], 33);
        EXPECT_EQ(cat.chances[2], 33);
        EXPECT_EQ(rng.log.size(), r == 0 ? 2u : 1u);
    }
}

TEST(PickWord, ZeroChanceWordsAreSkippedUnlessLastAtTheTop) {
    Category cat = loaded({"stone"});
    add_temp(cat, "never", 0);
    add_temp(cat, "half", 50);
    add_temp(cat, "zero", 0);
    // Draws 51 to 99 fall to half; 100 lies past its range and goes to the last word, even with
    // chance 0.
    EXPECT_EQ(outcomes(cat), (std::map<std::string, int>{{"stone", 51}, {"half", 49}, {"zero", 1}}));

    Category empty_word = loaded({"stone"});
    add_temp(empty_word, "", 100);
    RandomSource rng = scripted({40});
    EXPECT_EQ(pick_word(rng, empty_word), "");
}

TEST(PickWord, LoadedWordsAreEquallyLikelyAndTheSecondDrawSpansThem) {
    Category cat = loaded({"oak", "elm", "ash", "yew", "fir"});
    // Without temporary words the loaded side keeps all of 0 to 100, so even the top draw leads to
    // the second one, whose 3 is a zero-based index.
    RandomSource traced = scripted({100, 3});
    EXPECT_EQ(pick_word(traced, cat), "yew");
    ASSERT_EQ(traced.log.size(), 2u);
    EXPECT_EQ(traced.log[0].low, 0);
    EXPECT_EQ(traced.log[0].high, 100);
    EXPECT_EQ(traced.log[1].low, 0);
    EXPECT_EQ(traced.log[1].high, 4);

    RandomSource rng;
    random_seed(rng, 99);
    std::map<std::string, int> seen;
    constexpr int draws = 50000;
    for (int i = 0; i < draws; ++i) ++seen[std::string(pick_word(rng, cat))];
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& [word, n] : seen) EXPECT_NEAR(n / double(draws), 0.2, 0.01) << word;
}

TEST(PickWord, NoWordsAtAllGiveTheEmptyWordWithOneDraw) {
    Category cat;
    // The scripted 0 stays unused, since there are no loaded words for a second draw to span.
    RandomSource rng = scripted({7, 0});
    EXPECT_EQ(pick_word(rng, cat), "");
    EXPECT_EQ(rng.log.size(), 1u);

    // Temporary words only: the loaded side still gives the empty word.
    add_temp(cat, "tide", 50);
    RandomSource again = scripted({10, 0});
    EXPECT_EQ(pick_word(again, cat), "");
    EXPECT_EQ(again.log.size(), 1u);
    RandomSource temp = scripted({60});
    EXPECT_EQ(pick_word(temp, cat), "tide");
}

TEST(PickWord, QuestionWordsComeUpHalfTheTimeEach) {
    Category q = make_question_words();
    EXPECT_EQ(q.word_count, 2);
    EXPECT_EQ(q.temp_count, 0);
    EXPECT_EQ(q.words.to_vector(), (std::vector<std::string>{"what ", "who "}));
    RandomSource rng;
    random_seed(rng, 31337);
    int what = 0;
    constexpr int draws = 40000;
    // The trailing space is part of the word, so the comparison needs it.
    for (int i = 0; i < draws; ++i) what += pick_word(rng, q) == "what " ? 1 : 0;
    EXPECT_NEAR(what / double(draws), 0.5, 0.01);
}

}  // namespace
