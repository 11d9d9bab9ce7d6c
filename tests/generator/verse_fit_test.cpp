// Lines kept for their rhyme and syllables: the parsed schemes and ranges,
// seeded runs checked by the program's own keys, and a replay of the random
// stream showing that the kept lines are the composer's own candidates and
// that the state carried on is the kept lines'.
#include "generator/verse_fit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generator_fixtures.h"
#include "support/phoneme_table.h"
#include "vocab/word_file_reader.h"

namespace {

// --- Parsing -----------------------------------------------------------------

TEST(RhymeSchemeParse, LettersAToZ) {
    for (std::string_view good : {"aabb", "abab", "abba", "aaxa", "x", "a", "abcdefghijklmnopqrstuvwxyz"}) {
        std::string problem;
        const auto scheme = parse_rhyme_scheme(good, problem);
        ASSERT_TRUE(scheme) << good << ": " << problem;
        EXPECT_EQ(scheme->letters, good);
        EXPECT_EQ(problem, "");
    }
    const std::pair<std::string_view, std::string_view> bad[] = {
        {"", "empty rhyme scheme"},
        {"AABB", "bad rhyme scheme 'AABB': letters a to z only"},
        {"ab ab", "bad rhyme scheme 'ab ab': letters a to z only"},
        {"ab1", "bad rhyme scheme 'ab1': letters a to z only"},
        {"a-b", "bad rhyme scheme 'a-b': letters a to z only"},
        {"caf\x82", "bad rhyme scheme 'caf\\x82': letters a to z only"},  // echoed as an escape
    };
    for (const auto& [text, message] : bad) {
        std::string problem;
        EXPECT_FALSE(parse_rhyme_scheme(text, problem)) << text;
        EXPECT_EQ(problem, message);
    }
    std::string problem;
    EXPECT_TRUE(parse_rhyme_scheme(std::string(MAX_SCHEME_LETTERS, 'a'), problem));
    EXPECT_FALSE(parse_rhyme_scheme(std::string(MAX_SCHEME_LETTERS + 1, 'a'), problem));
    EXPECT_TRUE(problem.ends_with(": at most 64 letters")) << problem;
}

TEST(SyllableRangeParse, OneNumberOrARange) {
    const std::pair<std::string_view, SyllableRange> good[] = {
        {"8", {8, 8}}, {"7-9", {7, 9}}, {"1", {1, 1}}, {"99", {99, 99}}, {"08", {8, 8}}, {"5-5", {5, 5}}, {"1-99", {1, 99}},
    };
    for (const auto& [text, range] : good) {
        std::string problem;
        const auto parsed = parse_syllable_range(text, problem);
        ASSERT_TRUE(parsed) << text << ": " << problem;
        EXPECT_EQ(*parsed, range) << text;
    }
    for (std::string_view text : {"", "0", "100", "7-", "-9", "a", "7-9-11", " 8", "+8", "8 ", "7--9", "0-3", "1000"}) {
        std::string problem;
        EXPECT_FALSE(parse_syllable_range(text, problem)) << text;
        EXPECT_EQ(problem, "bad syllable range '" + std::string(text) + "': N or LOW-HIGH, from 1 to 99");
    }
    std::string problem;
    EXPECT_FALSE(parse_syllable_range("9-7", problem));
    EXPECT_EQ(problem, "bad syllable range '9-7': 9 is above 7");
    EXPECT_TRUE(SyllableRange({7, 9}).contains(7));
    EXPECT_TRUE(SyllableRange({7, 9}).contains(9));
    EXPECT_FALSE(SyllableRange({7, 9}).contains(6));
    EXPECT_FALSE(SyllableRange({7, 9}).contains(10));
}

// --- The sound of a line ------------------------------------------------------

TEST(LineSound, LastWordKeyAndSyllablesOfAllWords) {
    Pronouncer pronouncer(test_phonemes());
    LineSound sound = line_sound("\"but she is singing in the moon!\"", pronouncer);
    EXPECT_EQ(sound.last_word, "moon");
    EXPECT_EQ(sound.rhyme_key, "u: n");
    EXPECT_EQ(sound.syllables, 8);  // but she is sing-ing in the moon: 1+1+1+2+1+1+1

    sound = line_sound("the cat's willow waited at last, ", pronouncer);
    EXPECT_EQ(sound.last_word, "last");
    EXPECT_EQ(sound.syllables, 1 + 1 + 2 + 2 + 2);

    sound = line_sound("the zebra sings ", pronouncer);  // "zebra" is not in the table
    EXPECT_EQ(sound.last_word, "sings");
    EXPECT_FALSE(sound.syllables);

    sound = line_sound(" , ", pronouncer);
    EXPECT_EQ(sound.last_word, "");
    EXPECT_EQ(sound.rhyme_key, "");
    EXPECT_EQ(sound.syllables, 0);
}

// --- Runs ------------------------------------------------------------------------

struct KeptLine {
    std::string text;
    FitOutcome outcome;
    LineDemand demand;
};

struct ConditionedRun {
    Vocabulary vocab;
    std::unique_ptr<Pronouncer> pronouncer;
    std::unique_ptr<CompositionState> state = std::make_unique<CompositionState>();
    VerseRun verse;
    std::vector<KeptLine> lines;

    ConditionedRun(Vocabulary words, std::unique_ptr<PhonemeSource> source, const VerseConditions& conditions, uint32_t seed)
        : vocab(std::move(words)), pronouncer(std::make_unique<Pronouncer>(std::move(source))) {
        random_seed(state->rng, seed);
        composition_start_run(*state, 0);
        verse = start_verse_run(conditions, vocab, *pronouncer);
    }
    void compose(int64_t n) {
        PoemLine line;
        for (int64_t i = static_cast<int64_t>(lines.size()); i < n; ++i) {
            LineDemand demand = line_demand(verse, i);
            const FitOutcome outcome = compose_verse_line(verse, *state, vocab, *pronouncer, line, i);
            lines.push_back({std::string(line.view()), outcome, std::move(demand)});
        }
    }
};

VerseConditions conditions(std::string_view scheme, std::optional<SyllableRange> syllables) {
    VerseConditions c;
    std::string problem;
    if (!scheme.empty()) c.scheme = parse_rhyme_scheme(scheme, problem);
    c.syllables = syllables;
    return c;
}

// Checks every repetition of the scheme by the program's own keys: lines of
// one letter end in different words with one key, which has enough partners
// among the line-ending words; lines of different letters ("x" lines
// included) have different keys; every line's syllables are in the range.
// A line kept unfitted at the bound is left out (the run counts it).
void expect_scheme_kept(ConditionedRun& run, std::string_view scheme, const std::optional<SyllableRange>& range) {
    const std::size_t n = scheme.size();
    for (std::size_t start = 0; start + n <= run.lines.size(); start += n) {
        std::vector<LineSound> sounds;
        for (std::size_t k = 0; k < n; ++k) sounds.push_back(line_sound(run.lines[start + k].text, *run.pronouncer));
        for (std::size_t a = 0; a < n; ++a) {
            if (!run.lines[start + a].outcome.fitted) continue;
            const std::string& line_a = run.lines[start + a].text;
            if (range) {
                ASSERT_TRUE(sounds[a].syllables) << line_a;
                EXPECT_TRUE(range->contains(*sounds[a].syllables)) << *sounds[a].syllables << ": " << line_a;
            }
            if (scheme[a] != 'x') {
                EXPECT_FALSE(sounds[a].rhyme_key.empty()) << line_a;
                const auto group_size = std::count(scheme.begin(), scheme.end(), scheme[a]);
                EXPECT_GE(rhyme_partners(run.verse.endings, sounds[a].rhyme_key, sounds[a].last_word), group_size - 1)
                    << line_a;
                const bool opens = scheme.find(scheme[a]) == a;
                if (opens) {  // enough sampled lines of its rhyme with other words
                    const auto& sampled = run.verse.sampled[sounds[a].rhyme_key];
                    const auto others = std::count_if(sampled.begin(), sampled.end(), [&](const std::string& w) {
                        return !same_word(run.verse.endings, w, sounds[a].last_word);
                    });
                    EXPECT_GE(others, (group_size - 1) * SAMPLED_LINES_PER_PARTNER) << line_a;
                }
            }
            for (std::size_t b = a + 1; b < n; ++b) {
                if (!run.lines[start + b].outcome.fitted) continue;
                const std::string& line_b = run.lines[start + b].text;
                if (scheme[a] == scheme[b] && scheme[a] != 'x') {
                    EXPECT_EQ(sounds[a].rhyme_key, sounds[b].rhyme_key) << line_a << " / " << line_b;
                    EXPECT_FALSE(same_word(run.verse.endings, sounds[a].last_word, sounds[b].last_word)) << line_a << " / " << line_b;
                } else if (!sounds[a].rhyme_key.empty()) {
                    EXPECT_NE(sounds[a].rhyme_key, sounds[b].rhyme_key) << line_a << " / " << line_b;
                }
            }
        }
    }
}

TEST(VerseRun, EveryGroupRhymesAndEveryLineScansOverTheFixedTable) {
    const SyllableRange range{6, 9};
    for (std::string_view scheme : {"aabb", "abab", "abba", "aaxa", "abcabc", "x"}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(scheme) + " seed " + std::to_string(seed));
            ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions(scheme, range), seed);
            run.compose(24);
            EXPECT_EQ(run.verse.unfitted_lines, 0);
            EXPECT_EQ(run.verse.lines, 24);
            expect_scheme_kept(run, scheme, range);
        }
    }
}

TEST(VerseRun, RhymeAloneAndSyllablesAlone) {
    ConditionedRun rhyme(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("abab", std::nullopt), 7);
    rhyme.compose(40);
    EXPECT_EQ(rhyme.verse.unfitted_lines, 0);
    expect_scheme_kept(rhyme, "abab", std::nullopt);

    const SyllableRange eight{8, 8};
    ConditionedRun syllables(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("", eight), 7);
    syllables.compose(40);
    EXPECT_EQ(syllables.verse.unfitted_lines, 0);
    for (const KeptLine& line : syllables.lines) {
        EXPECT_EQ(line_sound(line.text, *syllables.pronouncer).syllables, 8) << line.text;
        EXPECT_EQ(line.demand.rule, RhymeRule::ANY);
    }
}

TEST(VerseRun, DemandsFollowTheSchemeAndStartAfreshEachRepetition) {
    ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("aaxa", std::nullopt), 4);
    run.compose(5);
    const auto word = [&](int i) { return std::string(line_sound(run.lines[i].text, *run.pronouncer).last_word); };
    const auto key = [&](int i) { return line_sound(run.lines[i].text, *run.pronouncer).rhyme_key; };
    const LineDemand& first = run.lines[0].demand;
    EXPECT_EQ(first.rule, RhymeRule::OPENS_GROUP);
    EXPECT_EQ(first.partners, 2);
    EXPECT_TRUE(first.keys_taken.empty());
    const LineDemand& second = run.lines[1].demand;
    EXPECT_EQ(second.rule, RhymeRule::CONTINUES_GROUP);
    EXPECT_EQ(second.key, key(0));
    EXPECT_EQ(second.words_taken, std::vector<std::string>{word(0)});
    const LineDemand& third = run.lines[2].demand;
    EXPECT_EQ(third.rule, RhymeRule::RHYMES_WITH_NONE);
    EXPECT_EQ(third.keys_taken, std::vector<std::string>{key(0)});
    const LineDemand& fourth = run.lines[3].demand;
    EXPECT_EQ(fourth.rule, RhymeRule::CONTINUES_GROUP);
    EXPECT_EQ(fourth.words_taken, (std::vector<std::string>{word(0), word(1)}));
    const LineDemand& fifth = run.lines[4].demand;  // the next repetition
    EXPECT_EQ(fifth.rule, RhymeRule::OPENS_GROUP);
    EXPECT_EQ(fifth.partners, 2);
    EXPECT_TRUE(fifth.keys_taken.empty());
}

// Replays the run's random stream with the plain composer: line after line,
// candidates are composed from the state the kept lines left, each starting
// where the last one's draws ended. The kept line must be the candidate of
// its number, no earlier candidate may fit, and the conditioned state must
// equal the replayed state of the kept line, random generator included.
void expect_replay_matches(ConditionedRun& run, uint32_t seed) {
    auto replay = std::make_unique<CompositionState>();
    random_seed(replay->rng, seed);
    composition_start_run(*replay, 0);
    auto trial = std::make_unique<CompositionState>();
    int carried_differently = 0;  // rejected candidates that would have carried another state
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const KeptLine& kept = run.lines[i];
        PoemLine candidate;
        std::vector<std::pair<int16_t, bool>> rejected_carries;
        for (int k = 1; k <= kept.outcome.candidates; ++k) {
            *trial = *replay;
            compose_line_into(*trial, run.vocab, candidate, static_cast<int64_t>(i));
            const bool fits =
                sound_fits(line_sound(candidate.view(), *run.pronouncer), kept.demand, run.verse.endings);
            if (k < kept.outcome.candidates) {
                EXPECT_FALSE(fits) << "line " << i << " candidate " << k << " fits: " << candidate.view();
                rejected_carries.emplace_back(trial->carry, trial->quoted);
                replay->rng = trial->rng;
                continue;
            }
            EXPECT_EQ(candidate.view(), kept.text) << "line " << i;
            EXPECT_EQ(fits, kept.outcome.fitted) << "line " << i;
        }
        *replay = *trial;
        for (const auto& [carry, quoted] : rejected_carries) {
            if (carry != replay->carry || quoted != replay->quoted) ++carried_differently;
        }
    }
    EXPECT_EQ(run.state->carry, replay->carry);
    EXPECT_EQ(run.state->quoted, replay->quoted);
    EXPECT_EQ(run.state->verb_end, replay->verb_end);
    EXPECT_EQ(run.state->rng.generator, replay->rng.generator);
    EXPECT_GT(carried_differently, 0) << "no rejected candidate would have carried another state";
}

TEST(VerseRun, KeptLinesAreTheComposersCandidatesFromTheSameStream) {
    for (uint32_t seed : {11u, 12u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("abab", SyllableRange{6, 9}), seed);
        run.compose(24);
        int64_t candidates = 0;
        for (const KeptLine& line : run.lines) candidates += line.outcome.candidates;
        EXPECT_EQ(run.verse.candidates, candidates);
        EXPECT_GT(candidates, 24);
        expect_replay_matches(run, seed);
    }
}

// The state carried after every line is the kept line's: compared line by
// line, not only at the end of the run.
TEST(VerseRun, CarriedStateAfterEachLineIsTheKeptLines) {
    const uint32_t seed = 21;
    ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("aabb", SyllableRange{7, 9}), seed);
    auto replay = std::make_unique<CompositionState>();
    random_seed(replay->rng, seed);
    composition_start_run(*replay, 0);
    for (int64_t i = 0; i < 16; ++i) {
        run.compose(i + 1);
        const KeptLine& kept = run.lines.back();
        // The candidates before the kept one only move the stream on.
        for (int k = 1; k < kept.outcome.candidates; ++k) {
            auto rejected = std::make_unique<CompositionState>(*replay);
            PoemLine ignored;
            compose_line_into(*rejected, run.vocab, ignored, i);
            replay->rng = rejected->rng;
        }
        PoemLine line;
        compose_line_into(*replay, run.vocab, line, i);
        ASSERT_EQ(line.view(), kept.text) << "line " << i;
        EXPECT_EQ(run.state->carry, replay->carry) << "line " << i;
        EXPECT_EQ(run.state->quoted, replay->quoted) << "line " << i;
        EXPECT_EQ(run.state->verb_end, replay->verb_end) << "line " << i;
        EXPECT_EQ(run.state->line.question, replay->line.question) << "line " << i;
        EXPECT_EQ(run.state->line.was_quoted, replay->line.was_quoted) << "line " << i;
        EXPECT_EQ(run.state->rng.generator, replay->rng.generator) << "line " << i;
    }
}

TEST(VerseRun, AtTheBoundTheLastCandidateIsKeptAndCounted) {
    const uint32_t seed = 3;
    ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("", SyllableRange{99, 99}), seed);
    run.verse.max_candidates = 7;
    run.compose(2);
    EXPECT_EQ(run.verse.unfitted_lines, 2);
    EXPECT_EQ(run.verse.candidates, 14);
    for (const KeptLine& line : run.lines) {
        EXPECT_FALSE(line.outcome.fitted);
        EXPECT_EQ(line.outcome.candidates, 7);
    }
    // The kept lines are the 7th and 14th candidates of the stream.
    auto replay = std::make_unique<CompositionState>();
    random_seed(replay->rng, seed);
    composition_start_run(*replay, 0);
    for (int64_t i = 0; i < 2; ++i) {
        PoemLine line;
        for (int k = 1; k <= 7; ++k) {
            auto trial = std::make_unique<CompositionState>(*replay);
            compose_line_into(*trial, run.vocab, line, i);
            if (k < 7) {
                replay->rng = trial->rng;
            } else {
                *replay = *trial;
            }
        }
        EXPECT_EQ(line.view(), run.lines[static_cast<std::size_t>(i)].text);
    }
    EXPECT_EQ(run.state->rng.generator, replay->rng.generator);
    EXPECT_EQ(run.state->carry, replay->carry);
}

TEST(VerseRun, WithoutConditionsEveryLineIsTheFirstCandidate) {
    const uint32_t seed = 9;
    ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), VerseConditions{}, seed);
    run.compose(300);
    auto plain = std::make_unique<CompositionState>();
    random_seed(plain->rng, seed);
    composition_start_run(*plain, 0);
    PoemLine line;
    for (int64_t i = 0; i < 300; ++i) {
        compose_line_into(*plain, run.vocab, line, i);
        const KeptLine& kept = run.lines[static_cast<std::size_t>(i)];
        ASSERT_EQ(kept.text, line.view()) << "line " << i;
        EXPECT_EQ(kept.outcome.candidates, 1);
        EXPECT_TRUE(kept.outcome.fitted);
    }
    EXPECT_EQ(run.state->rng.generator, plain->rng.generator);
    EXPECT_EQ(run.verse.unfitted_lines, 0);
}

TEST(VerseRun, ComposesIntoTheStatesOwnPoemLines) {
    // The interactive run composes into poem_lines; the kept line must land
    // there although the state is replaced by the kept candidate's.
    ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("aa", SyllableRange{6, 9}), 5);
    ConditionedRun same(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("aa", SyllableRange{6, 9}), 5);
    same.compose(4);
    for (int i = 0; i < 4; ++i) {
        PoemLine& target = run.state->poem_lines[static_cast<std::size_t>(i)];
        compose_verse_line(run.verse, *run.state, run.vocab, *run.pronouncer, target, i);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run.state->poem_lines[static_cast<std::size_t>(i)].view(), same.lines[static_cast<std::size_t>(i)].text);
    }
}

// --- With espeak-ng on the bundled words --------------------------------------

TEST(VerseRun, BundledWordsWithEspeakRhymeAndScan) {
    PhonemeLoad load = load_espeak_phonemes();
    if (!load.source) GTEST_SKIP() << load.message;
    Vocabulary vocab;
    vocabulary_init(vocab);
    vocab.word_folder = (std::filesystem::path(VERSIFIER_SOURCE_DIR) / "words").string();
    ASSERT_FALSE(try_load_vocabulary(vocab));
    const SyllableRange range{7, 9};
    for (std::string_view scheme : {"aabb", "abab", "aaxa"}) {
        SCOPED_TRACE(scheme);
        if (!load.source) load = load_espeak_phonemes();
        ConditionedRun run(vocab, std::move(load.source), conditions(scheme, range), 1);
        run.compose(16);
        // A rhyme of the large vocabulary may be too rare for the bound now
        // and then; the run says so, and those lines are left out below.
        EXPECT_LE(run.verse.unfitted_lines, 2);
        expect_scheme_kept(run, scheme, range);
        expect_replay_matches(run, 1);
    }
}

}  // namespace
