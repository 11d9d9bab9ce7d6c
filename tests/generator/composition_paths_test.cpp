// The composer's two ways of drawing and picking give the same lines: the
// plain one (straight from the generator, picks by the run's plan) and the
// checked one (every draw through the random source, every pick with its
// tests), which a recording source takes while drawing the generator's own
// values. Also the plan's remainder, the plan's conditions, the words made
// ahead, and a copy of the state as a trial of the next line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generator/line_patterns.h"
#include "generator/word_picks.h"
#include "generator_fixtures.h"
#include "support/fixture_words.h"
#include "support/test_support.h"
#include "vocab/word_file_reader.h"

namespace {

// The lines of one run and the generator's state after it; `record` sends
// every draw through the checked path.
struct ComposedRun {
    std::vector<std::string> lines;
    RandomState after;
};

ComposedRun compose_run(Vocabulary& vocab, uint32_t seed, int lines, bool record) {
    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, seed);
    composition_start_run(*state, 0);
    state->rng.record = record;
    PoemLine line;
    ComposedRun run;
    for (int i = 0; i < lines; ++i) {
        compose_line_into(*state, vocab, line, i);
        run.lines.emplace_back(line.view());
        state->rng.log.clear();
    }
    run.after = state->rng.generator;
    return run;
}

std::unique_ptr<Vocabulary> load_folder(const std::filesystem::path& dir) {
    ScopedCurrentDir here(dir);
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    EXPECT_FALSE(try_load_vocabulary(*vocab).has_value()) << dir;
    return vocab;
}

TEST(CompositionPaths, PlainAndCheckedPathsComposeTheSameLines) {
    TempDir few;
    write_fixture_words(few.path, "few_words");
    TempDir long_words;
    write_fixture_words(long_words.path, "long_words");
    std::vector<std::unique_ptr<Vocabulary>> vocabularies;
    vocabularies.push_back(load_folder(std::filesystem::path(VERSIFIER_SOURCE_DIR) / "words"));
    vocabularies.push_back(load_folder(few.path));
    vocabularies.push_back(load_folder(long_words.path));
    vocabularies.push_back(std::make_unique<Vocabulary>(tag_vocabulary()));
    for (std::size_t v = 0; v < vocabularies.size(); ++v) {
        Vocabulary& vocab = *vocabularies[v];
        ASSERT_TRUE(plan_picks(vocab, make_question_words()).plain) << v;
        for (const uint32_t seed : {1u, 42u, 2147483647u, 4294967295u}) {
            const ComposedRun plain = compose_run(vocab, seed, 3000, false);
            const ComposedRun checked = compose_run(vocab, seed, 3000, true);
            ASSERT_EQ(plain.lines, checked.lines) << "vocabulary " << v << ", seed " << seed;
            EXPECT_TRUE(plain.after == checked.after) << "vocabulary " << v << ", seed " << seed;
        }
    }
}

// The plan's index is value % count exactly, over every count a category can
// have and values at both ends of the generator's range and between.
TEST(CompositionPaths, PlanIndexIsTheRemainder) {
    std::vector<uint32_t> values = {0, 1, 2, 499, 500, 65535, 65536, 0x7FFFFFFEu, 0x7FFFFFFFu, 0xFFFFFFFFu};
    RandomState generator = random_state_seeded(9);
    for (int k = 0; k < 2000; ++k) values.push_back(random_next(generator));
    for (uint32_t count = 1; count <= MAX_LOADED_WORDS; ++count) {
        PickPlan plan;
        plan.counts[0] = count;
        plan.inverses[0] = UINT64_MAX / count + 1;
        for (const uint32_t value : values) ASSERT_EQ(plan.index(0, value), value % count) << value << " % " << count;
    }
}

// A run picks the plain way only when no category has temporary words, is
// empty or holds an empty word; the question words count too.
TEST(CompositionPaths, PlanIsPlainOnlyWithoutTemporaryAndEmptyWords) {
    const Category questions = make_question_words();
    Vocabulary vocab = tag_vocabulary();
    const PickPlan plain = plan_picks(vocab, questions);
    EXPECT_TRUE(plain.plain);
    EXPECT_EQ(plain.counts[static_cast<std::size_t>(CategoryId::NOUNS)], 2u);
    EXPECT_EQ(plain.counts[QUESTION_PLAN], 2u);

    Vocabulary with_temp = vocab;
    with_temp.categories[5].temp_words[0].assign("tide");
    with_temp.categories[5].chances[0] = 10;
    with_temp.categories[5].temp_count = 1;
    EXPECT_FALSE(plan_picks(with_temp, questions).plain);

    Vocabulary empty_category = vocab;
    empty_category.categories[13].word_count = 0;
    EXPECT_FALSE(plan_picks(empty_category, questions).plain);

    Vocabulary empty_word = vocab;
    empty_word.categories[2].words.assign({"is", ""});
    EXPECT_FALSE(plan_picks(empty_word, questions).plain);

    Category no_questions;
    EXPECT_FALSE(plan_picks(vocab, no_questions).plain);
}

// Temporary words and empty categories take the checked path: the same lines
// as recording, which is checked everywhere, and the temporary words show.
TEST(CompositionPaths, TemporaryWordsComposeAsTheCheckedPathDoes) {
    Vocabulary vocab = tag_vocabulary();
    Category& nouns = vocab.categories[static_cast<std::size_t>(CategoryId::NOUNS)];
    nouns.temp_words[0].assign("TIDE");
    nouns.chances[0] = 60;
    nouns.temp_words[1].assign("");
    nouns.chances[1] = 20;
    nouns.temp_count = 2;
    vocab.categories[static_cast<std::size_t>(CategoryId::ADVERBS)].word_count = 0;
    const ComposedRun plain = compose_run(vocab, 5, 500, false);
    const ComposedRun checked = compose_run(vocab, 5, 500, true);
    EXPECT_EQ(plain.lines, checked.lines);
    std::string all;
    for (const auto& line : plain.lines) all += line + "\n";
    EXPECT_NE(all.find("TIDEs "), std::string::npos);
    EXPECT_EQ(all.find("ADV"), std::string::npos);
}

// Words made ahead a block at a time give the sequence value by value,
// however the reserves fall.
TEST(CompositionPaths, WordsMadeAheadKeepTheSequence) {
    RandomState one_by_one = random_state_seeded(77);
    RandomState reserved = random_state_seeded(77);
    std::size_t k = 0;
    for (std::size_t count : {1u, 80u, 3u, 400u, 481u, 17u, 80u, 1u, 300u}) {
        for (int round = 0; round < 50; ++round) {
            random_reserve(reserved, count);
            for (std::size_t n = 0; n < count; ++n, ++k)
                ASSERT_EQ(random_take(reserved), random_next(one_by_one)) << "value " << k;
        }
    }
    EXPECT_TRUE(reserved == one_by_one);
}

// A copy of the state between two lines composes the same next lines as the
// original, and composing on the copy leaves the original as it was: a
// caller tries a line on a copy and throws it away, or keeps the copy.
TEST(CompositionPaths, ACopyOfTheStateTriesTheNextLine) {
    Vocabulary vocab = tag_vocabulary();
    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, 21);
    composition_start_run(*state, 0);
    PoemLine line, tried;
    for (int i = 0; i < 200; ++i) {
        auto trial = std::make_unique<CompositionState>(*state);
        compose_line_into(*trial, vocab, tried, i);
        auto thrown_away = std::make_unique<CompositionState>(*state);
        compose_line_into(*thrown_away, vocab, line, i);
        compose_line_into(*thrown_away, vocab, line, i + 1);
        compose_line_into(*state, vocab, line, i);
        ASSERT_EQ(tried.view(), line.view()) << i;
        ASSERT_TRUE(trial->rng.generator == state->rng.generator) << i;
        ASSERT_EQ(trial->carried.carry, state->carried.carry) << i;
        ASSERT_EQ(trial->carried.quoted, state->carried.quoted) << i;
        ASSERT_EQ(trial->carried.verb_end, state->carried.verb_end) << i;
    }
}

}  // namespace
