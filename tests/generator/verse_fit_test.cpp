// Lines kept for their rhyme and syllables: the parsed schemes and ranges,
// seeded runs checked by the program's own keys, and a replay of the random
// stream showing that the kept lines are the composer's own candidates and
// that the state carried on is the kept lines'.
#include "generator/verse_fit.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // A single number becomes a range whose ends are equal, "8" giving {8, 8}. A leading zero is
    // accepted and read as decimal, and a range may have equal ends.
    const std::pair<std::string_view, SyllableRange> good[] = {
        {"8", {8, 8}}, {"7-9", {7, 9}}, {"1", {1, 1}}, {"99", {99, 99}}, {"08", {8, 8}}, {"5-5", {5, 5}}, {"1-99", {1, 99}},
    };
    for (const auto& [text, range] : good) {
        std::string problem;
        const auto parsed = parse_syllable_range(text, problem);
        ASSERT_TRUE(parsed) << text << ": " << problem;
        EXPECT_EQ(*parsed, range) << text;
    }
    // Malformed text and numbers outside 1 to 99 share one message. "0-3" fails on its low end
    // alone, and blanks or a plus sign are refused rather than skipped.
    for (std::string_view text : {"", "0", "100", "7-", "-9", "a", "7-9-11", " 8", "+8", "8 ", "7--9", "0-3", "1000"}) {
        std::string problem;
        EXPECT_FALSE(parse_syllable_range(text, problem)) << text;
        EXPECT_EQ(problem, "bad syllable range '" + std::string(text) + "': N or LOW-HIGH, from 1 to 99");
    }
    std::string problem;
    // Both numbers are valid here, so the reversed order has its own message, which names the two
    // ends.
    EXPECT_FALSE(parse_syllable_range("9-7", problem));
    EXPECT_EQ(problem, "bad syllable range '9-7': 9 is above 7");
    // Both ends belong to the range: 7 and 9 are inside {7, 9}, while 6 and 10 are the nearest
    // values outside.
    EXPECT_TRUE(SyllableRange({7, 9}).contains(7));
    EXPECT_TRUE(SyllableRange({7, 9}).contains(9));
    EXPECT_FALSE(SyllableRange({7, 9}).contains(6));
    EXPECT_FALSE(SyllableRange({7, 9}).contains(10));
}

// --- The sound of a line ------------------------------------------------------

TEST(LineSound, LastWordKeyAndSyllablesOfAllWords) {
    Pronouncer pronouncer(test_phonemes());
    // The quotes and the exclamation mark must not reach the word lookup, or "moon" would not be
    // found and neither key nor count would come out.
    LineSound sound = line_sound("\"but she is singing in the moon!\"", pronouncer);
    EXPECT_EQ(sound.last_word, "moon");
    EXPECT_EQ(sound.rhyme_key, "u: n");
    EXPECT_EQ(sound.syllables, 8);  // but she is sing-ing in the moon: 1+1+1+2+1+1+1

    sound = line_sound("the cat's willow waited at last, ", pronouncer);
    EXPECT_EQ(sound.last_word, "last");
    // The terms are the, cat's, wil-low, wait-ed, and then "at" and "last" together, 8 in all. The
    // possessive adds no syllable, and the trailing comma and blank do not form a word.
    EXPECT_EQ(sound.syllables, 1 + 1 + 2 + 2 + 2);

    sound = line_sound("the zebra sings ", pronouncer);  // "zebra" is not in the table
    EXPECT_EQ(sound.last_word, "sings");
    // One word without a pronunciation leaves the whole count unset instead of giving a partial
    // sum, which could pass a range by accident. The last word is still reported.
    EXPECT_FALSE(sound.syllables);

    sound = line_sound(" , ", pronouncer);
    EXPECT_EQ(sound.last_word, "");
    EXPECT_EQ(sound.rhyme_key, "");
    // A line without words has a known count of 0, which differs from the unset count of a line
    // with an unknown word.
    EXPECT_EQ(sound.syllables, 0);
}

// --- Runs ------------------------------------------------------------------------

struct KeptLine {
    std::string text;
    FitOutcome outcome;
    // The demand as it stood before the line was composed, so that a replay can judge the rejected
    // candidates by the same rule.
    LineDemand demand;
};

// One seeded run with all it needs, kept together so that tests can inspect the vocabulary, the
// carried state and the verse bookkeeping after composing. The lines vector records what was kept,
// in line order from 0.
struct ConditionedRun {
    Vocabulary vocab;
    std::unique_ptr<Pronouncer> pronouncer;
    std::unique_ptr<CompositionState> state = std::make_unique<CompositionState>();
    VerseRun verse;
    std::vector<KeptLine> lines;

    ConditionedRun(Vocabulary words, std::unique_ptr<PhonemeSource> source, const VerseConditions& conditions, uint32_t seed)
        : vocab(std::move(words)), pronouncer(std::make_unique<Pronouncer>(std::move(source))) {
        // The replays below make these same two calls in this order with the same seed. Any
        // additional draw here would shift their random stream and break the comparison line by
        // line.
        random_seed(state->rng, seed);
        composition_start_run(*state, 0);
        verse = start_verse_run(conditions, vocab, *pronouncer);
    }
    // Here n is the total number of lines wanted, not the number to add: compose(5) after
    // compose(4) adds one line, and repeating compose(5) adds none.
    void compose(int64_t n) {
        PoemLine line;
        for (int64_t i = static_cast<int64_t>(lines.size()); i < n; ++i) {
            // Read before composing, because the demand depends on the lines kept so far and this
            // is the one the candidates of line i have to meet.
            LineDemand demand = line_demand(verse, i);
            const FitOutcome outcome = compose_verse_line(verse, *state, vocab, *pronouncer, line, i);
            // The text is copied because the one PoemLine is reused by the next pass of the loop.
            lines.push_back({std::string(line.view()), outcome, std::move(demand)});
        }
    }
};

VerseConditions conditions(std::string_view scheme, std::optional<SyllableRange> syllables) {
    VerseConditions c;
    std::string problem;
    // An empty scheme leaves the rhyme condition unset. The parser's message is dropped here, so
    // callers must pass a well-formed scheme, or the run would go on without rhyme.
    if (!scheme.empty()) c.scheme = parse_rhyme_scheme(scheme, problem);
    c.syllables = syllables;
    return c;
}

// The rhyme vocabulary with more nouns, so that groups of three lines and
// poems of several groups find words of their own: three onsets each for
// "eI l", "u: n" and "a t".
const std::vector<std::string> MORE_NOUNS = {"sail", "veil", "spoon", "dune", "mat", "bat"};
const std::vector<PhonemeEntry> MORE_PHONEMES = {
    {"sail", "s 'eI l"},
    {"sails", "s 'eI l z"},
    {"sail's", "s 'eI l z"},
    {"veil", "v 'eI l"},
    {"veils", "v 'eI l z"},
    {"veil's", "v 'eI l z"},
    {"spoon", "s p 'u: n"},
    {"spoons", "s p 'u: n z"},
    {"spoon's", "s p 'u: n z"},
    {"dune", "d 'u: n"},
    {"dunes", "d 'u: n z"},
    {"dune's", "d 'u: n z"},
    {"mat", "m 'a t"},
    {"mats", "m 'a t s"},
    {"mat's", "m 'a t s"},
    {"bat", "b 'a t"},
    {"bats", "b 'a t s"},
    {"bat's", "b 'a t s"},
};

std::array<std::vector<std::string>, CATEGORY_COUNT> rich_words() {
    auto words = RHYME_WORDS;
    auto& nouns = words[static_cast<std::size_t>(CategoryId::NOUNS)];
    nouns.insert(nouns.end(), MORE_NOUNS.begin(), MORE_NOUNS.end());
    return words;
}

std::unique_ptr<PhonemeSource> rich_phonemes() {
    static const std::vector<PhonemeEntry> table = [] {
        std::vector<PhonemeEntry> all(TEST_PHONEMES.begin(), TEST_PHONEMES.end());
        all.insert(all.end(), MORE_PHONEMES.begin(), MORE_PHONEMES.end());
        return all;
    }();
    return make_table_phonemes(table);
}

Vocabulary rich_vocabulary() {
    return make_vocabulary(rich_words());
}

// A run whose every repetition of the scheme is a poem of its own.
VerseConditions per_repetition(std::string_view scheme, std::optional<SyllableRange> syllables) {
    VerseConditions c = conditions(scheme, syllables);
    c.poem_lines = static_cast<int64_t>(scheme.size());
    return c;
}

// Checks every repetition of the scheme by the program's own sounds: lines
// of one letter end in different words that rhyme truly with each other (the
// same key, another onset); a group's first line has enough partners among
// the line-ending forms; lines of different letters ("x" lines included)
// have different keys; every line's syllables are in the range. A line kept
// unfitted is left out (the run counts it).
void expect_scheme_kept(ConditionedRun& run, std::string_view scheme, const std::optional<SyllableRange>& range) {
    const std::size_t n = scheme.size();
    Pronouncer& pronouncer = *run.pronouncer;
    for (std::size_t start = 0; start + n <= run.lines.size(); start += n) {
        std::vector<LineSound> sounds;
        for (std::size_t k = 0; k < n; ++k) sounds.push_back(line_sound(run.lines[start + k].text, pronouncer));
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
                if (scheme.find(scheme[a]) == a) {
                    EXPECT_GE(end_form_of_text(run.verse, sounds[a].last_word, pronouncer).partners, group_size - 1)
                        << line_a;
                }
            }
            for (std::size_t b = a + 1; b < n; ++b) {
                if (!run.lines[start + b].outcome.fitted) continue;
                const std::string& line_b = run.lines[start + b].text;
                if (scheme[a] == scheme[b] && scheme[a] != 'x') {
                    EXPECT_TRUE(true_rhyme(pronouncer.form(sounds[a].last_word), pronouncer.form(sounds[b].last_word)))
                        << line_a << " / " << line_b;
                    EXPECT_FALSE(same_word(sounds[a].last_word, sounds[b].last_word)) << line_a << " / " << line_b;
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
            ConditionedRun run(rich_vocabulary(), rich_phonemes(), per_repetition(scheme, range), seed);
            run.compose(24);
            EXPECT_EQ(run.verse.unfitted_lines, 0);
            EXPECT_EQ(run.verse.lines, 24);
            expect_scheme_kept(run, scheme, range);
        }
    }
}

TEST(VerseRun, RhymeAloneAndSyllablesAlone) {
    ConditionedRun rhyme(rich_vocabulary(), rich_phonemes(), per_repetition("abab", std::nullopt), 7);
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

TEST(VerseRun, DemandsFollowTheSchemeAndThePoem) {
    ConditionedRun run(rich_vocabulary(), rich_phonemes(), conditions("aaxa", std::nullopt), 4);
    run.compose(5);
    const auto word = [&](int i) { return std::string(line_sound(run.lines[i].text, *run.pronouncer).last_word); };
    const auto key = [&](int i) { return line_sound(run.lines[i].text, *run.pronouncer).rhyme_key; };
    const auto onset = [&](int i) { return run.pronouncer->form(word(i)).onset; };
    const LineDemand& first = run.lines[0].demand;
    EXPECT_EQ(first.rule, RhymeRule::OPENS_GROUP);
    EXPECT_EQ(first.partners, 2);
    EXPECT_TRUE(first.keys_taken.empty());
    const LineDemand& second = run.lines[1].demand;
    EXPECT_EQ(second.rule, RhymeRule::CONTINUES_GROUP);
    EXPECT_EQ(second.key, key(0));
    EXPECT_EQ(second.onsets_taken, std::vector<std::string>{onset(0)});
    EXPECT_EQ(second.words_taken, std::vector<std::string>{word(0)});
    const LineDemand& third = run.lines[2].demand;
    EXPECT_EQ(third.rule, RhymeRule::RHYMES_WITH_NONE);
    EXPECT_EQ(third.keys_taken, std::vector<std::string>{key(0)});
    EXPECT_EQ(third.words_taken, (std::vector<std::string>{word(0), word(1)}));
    const LineDemand& fourth = run.lines[3].demand;
    EXPECT_EQ(fourth.rule, RhymeRule::CONTINUES_GROUP);
    EXPECT_EQ(fourth.onsets_taken, (std::vector<std::string>{onset(0), onset(1)}));
    EXPECT_EQ(fourth.words_taken, (std::vector<std::string>{word(0), word(1), word(2)}));
    // The next repetition opens a new group, within the poem's window: not on
    // the sound the last one opened on, nor with a word already used.
    const LineDemand& fifth = run.lines[4].demand;
    EXPECT_EQ(fifth.rule, RhymeRule::OPENS_GROUP);
    EXPECT_EQ(fifth.partners, 2);
    EXPECT_EQ(fifth.keys_taken, std::vector<std::string>{key(0)});
    EXPECT_EQ(fifth.words_taken, (std::vector<std::string>{word(0), word(1), word(3), word(2)}));
}

TEST(VerseRun, APoemIsOneRepetitionOfEightGroupsOrAPoemRunsLines) {
    // Eight groups: each repetition is a poem, and a sound may come back.
    ConditionedRun eight(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("abcdefgh", std::nullopt), 2);
    eight.compose(9);
    EXPECT_TRUE(eight.lines[8].demand.keys_taken.empty());
    EXPECT_TRUE(eight.lines[8].demand.words_taken.empty());
    // A Poem run of four lines of "ab": the second repetition is another poem.
    VerseConditions poem = conditions("ab", std::nullopt);
    poem.poem_lines = 4;
    ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), poem, 2);
    run.compose(5);
    EXPECT_EQ(run.lines[2].demand.keys_taken.size(), 2u);
    EXPECT_EQ(run.lines[2].demand.words_taken.size(), 2u);
    EXPECT_TRUE(run.lines[4].demand.keys_taken.empty());
    EXPECT_TRUE(run.lines[4].demand.words_taken.empty());
}

// Replays the run's random stream with the plain composer, for a run by
// plain rejection: line after line, candidates are composed from the state
// the kept lines left, each starting where the last one's draws ended. The
// kept line must be the candidate of its number, no earlier candidate may
// fit, and the conditioned state must equal the replayed state of the kept
// line, random generator included.
void expect_replay_matches(ConditionedRun& run, uint32_t seed) {
    auto replay = std::make_unique<CompositionState>();
    random_seed(replay->rng, seed);
    composition_start_run(*replay, 0);
    auto trial = std::make_unique<CompositionState>();
    int carried_differently = 0;  // rejected candidates that would have carried another state
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const KeptLine& kept = run.lines[i];
        ASSERT_TRUE(kept.outcome.fitted) << "line " << i;
        PoemLine candidate;
        std::vector<std::pair<int16_t, bool>> rejected_carries;
        for (int k = 1; k <= kept.outcome.candidates; ++k) {
            *trial = *replay;
            compose_line_into(*trial, run.vocab, candidate, static_cast<int64_t>(i));
            const LineSound sound = line_sound(candidate.view(), *run.pronouncer);
            const bool fits = form_fits(run.verse, end_form_of_text(run.verse, sound.last_word, *run.pronouncer),
                                        sound.syllables, kept.demand);
            if (k < kept.outcome.candidates) {
                EXPECT_FALSE(fits) << "line " << i << " candidate " << k << " fits: " << candidate.view();
                rejected_carries.emplace_back(trial->carried.carry, trial->carried.quoted);
                replay->rng = trial->rng;
                continue;
            }
            EXPECT_EQ(candidate.view(), kept.text) << "line " << i;
            EXPECT_TRUE(fits) << "line " << i;
        }
        *replay = *trial;
        for (const auto& [carry, quoted] : rejected_carries) {
            if (carry != replay->carried.carry || quoted != replay->carried.quoted) ++carried_differently;
        }
    }
    EXPECT_EQ(run.state->carried.carry, replay->carried.carry);
    EXPECT_EQ(run.state->carried.quoted, replay->carried.quoted);
    EXPECT_EQ(run.state->carried.verb_end, replay->carried.verb_end);
    EXPECT_EQ(run.state->rng.generator, replay->rng.generator);
    EXPECT_GT(carried_differently, 0) << "no rejected candidate would have carried another state";
}

TEST(VerseRun, PlainRejectionKeepsTheFirstFittingCandidateOfTheStream) {
    for (uint32_t seed : {11u, 12u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ConditionedRun run(rich_vocabulary(), rich_phonemes(), per_repetition("abab", SyllableRange{6, 9}), seed);
        run.verse.by_rejection = true;
        run.compose(24);
        int64_t candidates = 0;
        for (const KeptLine& line : run.lines) candidates += line.outcome.candidates;
        EXPECT_EQ(run.verse.candidates, candidates);
        EXPECT_GT(candidates, 24);
        expect_replay_matches(run, seed);
    }
}

bool is_conjunction(std::string_view word) {
    const auto& conjunctions = RHYME_WORDS[static_cast<std::size_t>(CategoryId::CONJUNCTIONS)];
    return std::find(conjunctions.begin(), conjunctions.end(), word) != conjunctions.end();
}

std::string_view first_word(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \"");
    if (start == std::string_view::npos) return {};
    return line.substr(start, line.find(' ', start) - start);
}

// The state the sampler carries on after a kept line is that line's: a line
// with a comma runs on (carry 1 or 2), one without does not, and the next
// line of carry 1 opens with its conjunction.
TEST(VerseRun, TheSamplerCarriesTheKeptLinesState) {
    for (const auto& [scheme, range] : {std::pair{"aabb", SyllableRange{7, 9}}, std::pair{"abab", SyllableRange{5, 7}}}) {
        ConditionedRun run(rich_vocabulary(), rich_phonemes(), per_repetition(scheme, range), 31);
        int16_t carry_before = 0;
        int runs_on = 0;
        for (int64_t i = 0; i < 200; ++i) {
            run.compose(i + 1);
            const std::string& text = run.lines.back().text;
            const int16_t carry = run.state->carried.carry;
            EXPECT_EQ(text.back() == ',', carry != 0) << text;
            if (carry_before == 1) {
                EXPECT_TRUE(is_conjunction(first_word(text))) << text;
            }
            runs_on += carry != 0;
            carry_before = carry;
        }
        EXPECT_GT(runs_on, 0);
        EXPECT_EQ(run.verse.off_table_ends, 0);
    }
}

// --- The sampler's distribution ---------------------------------------------------

// What the test tells kept lines by: the line itself, and what it passes on.
// What the test tells kept lines by: the last word, the syllables, whether
// a conjunction opens the line, and what the line passes on. (Whole lines
// are too many to be seen often enough each.)
std::string outcome_of(std::string_view line, const CompositionState& state, Pronouncer& pronouncer) {
    const LineSound sound = line_sound(line, pronouncer);
    return std::string(sound.last_word) + "|" + std::to_string(sound.syllables.value_or(-1)) + "|" +
           (is_conjunction(first_word(line)) ? "conjunction" : "") + "|" + std::to_string(state.carried.carry) +
           (state.carried.quoted ? "q" : "");
}

// The two-sample chi-square statistic of equal-sized samples over the
// outcomes seen at least 10 times in both together, the rarer ones pooled,
// and the critical value at p = 1e-4 for its degrees of freedom
// (Wilson-Hilferty).
struct ChiSquare {
    double statistic = 0;
    double critical = 0;
    int bins = 0;
};

ChiSquare chi_square(const std::map<std::string, std::array<int, 2>>& counts) {
    ChiSquare out;
    std::array<int, 2> pooled{};
    const auto add = [&](int a, int b) {
        out.statistic += static_cast<double>(a - b) * (a - b) / (a + b);
        ++out.bins;
    };
    for (const auto& [outcome, n] : counts) {
        if (n[0] + n[1] >= 10) {
            add(n[0], n[1]);
        } else {
            pooled[0] += n[0];
            pooled[1] += n[1];
        }
    }
    if (pooled[0] + pooled[1] > 0) add(pooled[0], pooled[1]);
    const double df = out.bins - 1;
    const double z = 3.719;  // the normal's upper 1e-4 point
    const double h = 2.0 / (9.0 * df);
    out.critical = df * std::pow(1.0 - h + z * std::sqrt(h), 3);
    return out;
}

struct DistributionCase {
    std::string_view description;
    LineDemand demand;
    // The last verb's end, set before the line: a line cut short then gets
    // its comma when its length matches, which its last word decides.
    bool set_verb_end = false;
};

// Kept lines of one demand from many states: after a plain first line from
// seed s, the sampler's second line; from seed s + 10^6, plain rejection's.
// The same distribution, outcome by outcome.
TEST(VerseSampler, KeptLinesAreDistributedAsPlainRejectionKeepsThem) {
    const auto demand = [](RhymeRule rule, SyllableRange range) {
        LineDemand d;
        d.rule = rule;
        d.syllables = range;
        return d;
    };
    std::vector<DistributionCase> cases;
    {
        LineDemand d = demand(RhymeRule::CONTINUES_GROUP, {5, 8});
        d.key = "eI l";  // "pale", an adjective: only lines cut short end in it
        d.onsets_taken = {"g"};
        d.words_taken = {"gale"};
        cases.push_back({"a group's later line, its words in lines cut short", d});
        cases.push_back({"the same, the comma of a line cut short decided by its last word", d, true});
    }
    {
        LineDemand d = demand(RhymeRule::CONTINUES_GROUP, {6, 9});
        d.key = "u: n";
        d.onsets_taken = {"m"};
        d.words_taken = {"moon"};
        cases.push_back({"a group's later line, a noun", d});
    }
    {
        LineDemand d = demand(RhymeRule::OPENS_GROUP, {6, 9});
        d.partners = 1;
        d.keys_taken = {"u: n"};
        d.words_taken = {"cat"};
        cases.push_back({"a group's first line", d});
    }
    {
        LineDemand d = demand(RhymeRule::RHYMES_WITH_NONE, {4, 6});
        d.keys_taken = {"a t", "I l oU"};
        cases.push_back({"a line that rhymes with none", d});
    }
    cases.push_back({"syllables only", demand(RhymeRule::ANY, {5, 5})});
    {
        // With a metre the last word is drawn among those whose stresses fit
        // after the words before it.
        LineDemand d = demand(RhymeRule::ANY, {4, 8});
        d.metre = Metre{Foot::iambic, false};
        cases.push_back({"iambic lines", d});
        LineDemand later = demand(RhymeRule::CONTINUES_GROUP, {4, 9});
        later.metre = Metre{Foot::trochaic, false};
        later.key = "u: n";
        later.onsets_taken = {"m"};
        later.words_taken = {"moon"};
        cases.push_back({"trochaic lines, a group's later line", later});
        LineDemand loose = demand(RhymeRule::RHYMES_WITH_NONE, {3, 9});
        loose.metre = Metre{Foot::anapestic, true};
        loose.keys_taken = {"a t"};
        cases.push_back({"anapestic lines, loosely, that rhyme with none", loose});
    }
    const int trials = 6000;
    for (const DistributionCase& c : cases) {
        SCOPED_TRACE(c.description);
        Vocabulary vocab = rich_vocabulary();
        Pronouncer pronouncer(rich_phonemes());
        VerseConditions asked = conditions("aabb", c.demand.syllables);
        asked.metre = c.demand.metre;
        VerseRun run = start_verse_run(asked, vocab, pronouncer);
        std::map<std::string, std::array<int, 2>> counts;
        auto state = std::make_unique<CompositionState>();
        PoemLine line;
        int unfitted = 0;
        int misfits = 0;  // kept lines that do not meet the demand
        for (int trial = 0; trial < trials; ++trial) {
            for (int method = 0; method < 2; ++method) {
                random_seed(state->rng, static_cast<uint32_t>(trial + 1 + method * 1000000));
                composition_start_run(*state, 0);
                compose_line_into(*state, vocab, line, 0);
                if (c.set_verb_end) state->carried.verb_end = static_cast<int16_t>(14 + 2 * (trial % 8));
                const FitOutcome outcome =
                    method == 0 ? compose_fitting_line(run, *state, vocab, line, 1, c.demand, pronouncer)
                                : compose_fitting_line_by_rejection(run, *state, vocab, line, 1, c.demand, pronouncer);
                unfitted += !outcome.fitted;
                const LineSound sound = line_sound(line.view(), pronouncer);
                misfits += !form_fits(run, end_form_of_text(run, sound.last_word, pronouncer), sound.syllables, c.demand);
                // With a metre, the stresses of the whole line tell kept lines apart too.
                std::string seen = outcome_of(line.view(), *state, pronouncer);
                if (c.demand.metre) {
                    misfits += !line_fits_metre(line.view(), *c.demand.metre, pronouncer);
                    seen += "|" + line_demand_of_words(line.view(), pronouncer).value_or("?");
                }
                ++counts[seen][static_cast<std::size_t>(method)];
            }
        }
        EXPECT_EQ(unfitted, 0);
        EXPECT_EQ(misfits, 0);
        EXPECT_EQ(run.off_table_ends, 0);
        const ChiSquare test = chi_square(counts);
        EXPECT_GE(test.bins, 20) << "too few outcomes to tell distributions apart";
        EXPECT_LT(test.statistic, test.critical) << test.bins << " bins";
    }
}

TEST(VerseRun, WhenNothingFitsTheBestCandidateIsKeptAndCounted) {
    for (const bool by_rejection : {false, true}) {
        SCOPED_TRACE(by_rejection ? "plain rejection" : "sampler");
        const uint32_t seed = 3;
        ConditionedRun run(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("", SyllableRange{40, 40}), seed);
        run.verse.by_rejection = by_rejection;
        run.verse.max_candidates = 7;
        run.compose(2);
        EXPECT_EQ(run.verse.unfitted_lines, 2);
        EXPECT_EQ(run.verse.candidates, 14);
        // The kept lines are the longest (in syllables) of their 7 candidates:
        // the first of them when several are as long.
        auto replay = std::make_unique<CompositionState>();
        random_seed(replay->rng, seed);
        composition_start_run(*replay, 0);
        for (int64_t i = 0; i < 2; ++i) {
            std::string longest;
            int most = -1;
            CarriedState carried;
            for (int k = 1; k <= 7; ++k) {
                auto trial = std::make_unique<CompositionState>(*replay);
                PoemLine line;
                compose_line_into(*trial, run.vocab, line, i);
                const int n = line_sound(line.view(), *run.pronouncer).syllables.value_or(-1);
                if (n > most) {
                    most = n;
                    longest = line.view();
                    carried = trial->carried;
                }
                replay->rng = trial->rng;
            }
            replay->carried = carried;
            EXPECT_EQ(run.lines[static_cast<std::size_t>(i)].text, longest);
            EXPECT_FALSE(run.lines[static_cast<std::size_t>(i)].outcome.fitted);
        }
        EXPECT_EQ(run.state->carried.carry, replay->carried.carry);
    }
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
        // The plain composer works in place with no trial copy. Equal text and an equal generator
        // after 300 lines show that the conditioned path makes no draws of its own.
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
    // A twin with the same seed and conditions, composed into a separate PoemLine, supplies the
    // expected text.
    ConditionedRun same(make_vocabulary(RHYME_WORDS), test_phonemes(), conditions("aa", SyllableRange{6, 9}), 5);
    same.compose(4);
    for (int i = 0; i < 4; ++i) {
        // The target lies inside the very state passed in the next call, so replacing that state
        // could overwrite the finished line.
        PoemLine& target = run.state->poem_lines[static_cast<std::size_t>(i)];
        compose_verse_line(run.verse, *run.state, run.vocab, *run.pronouncer, target, i);
    }
    // Compared only after all four lines are composed, so a later line that damaged an earlier one
    // would show up too.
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
        run.compose(48);
        EXPECT_LE(run.verse.unfitted_lines, 1);
        EXPECT_EQ(run.verse.off_table_ends, 0);
        expect_scheme_kept(run, scheme, range);
    }
}

}  // namespace
