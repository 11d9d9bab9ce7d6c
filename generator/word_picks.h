// The two ways the composer draws and picks words: through the random source
// with every test (scripts, records, temporary words, empty categories), or
// straight from the generator when a run needs none of them.
#pragma once

#include <array>
#include <cstdint>

#include "generator/inflection.h"
#include "generator/word_choice.h"
#include "vocab/vocabulary.h"

// The most draws a line makes: eleven to open it, 17 for the subject, 10 for
// the first phrase, 8 for the verb, 10 for the second phrase, 12 for the
// object, 2 for a question word and five more while it is built (74).
inline constexpr std::size_t MAX_LINE_DRAWS = 80;
static_assert(MAX_LINE_DRAWS <= RANDOM_BLOCK - RANDOM_DEGREE);

// Which plan entry the question words use, after the fourteen categories.
inline constexpr std::size_t QUESTION_PLAN = CATEGORY_COUNT;

// How a run picks its words, settled once at its first line: `plain` when no
// category has temporary words and each has loaded words, none of them
// empty, so that every pick is the draw of 0 to 100 (which then decides
// nothing) and an index.
struct PickPlan {
    bool plain = false;
    std::array<uint32_t, CATEGORY_COUNT + 1> counts{};
    // 2^64 / count rounded up: the remainder by a count is then two
    // multiplications, where a division instruction measured slower.
    std::array<uint64_t, CATEGORY_COUNT + 1> inverses{};

    // value % counts[which], exactly, for every 32-bit value.
    uint32_t index(std::size_t which, uint32_t value) const {
        __extension__ using Wide = unsigned __int128;
        const uint64_t fraction = inverses[which] * value;
        return static_cast<uint32_t>((static_cast<Wide>(fraction) * counts[which]) >> 64);
    }
};

// The plan for picks from these categories and question words.
PickPlan plan_picks(const Vocabulary& vocab, const Category& question_words);

// Draws and picks through the random source, each with its tests: what the
// scripted and recording sources of the tests and the temporary words need.
struct CheckedPicks {
    RandomSource& rng;
    Vocabulary& vocab;

    int draw(int low, int high) {
        return random_between(rng, static_cast<int16_t>(low), static_cast<int16_t>(high));
    }
    void fill(PhraseSlot& slot, CategoryId id) {
        slot.take(pick_word_ref(rng, vocab.categories[static_cast<std::size_t>(id)]));
    }
    Word question(Category& question_words) { return pick_word(rng, question_words); }
    void add_s(PhraseSlot& slot) { ::add_s(slot); }
    void add_ed(PhraseSlot& slot) { ::add_ed(slot); }
    void add_ing(PhraseSlot& slot) { ::add_ing(slot); }
    void add_possessive(PhraseSlot& slot) { ::add_possessive(slot); }
};

// pick_modifier_with through the random source: fills `word` with a
// modifier and sometimes `adverb` with an adverb (see inflection.h).
int pick_modifier(RandomSource& rng, Vocabulary& vocab, PhraseSlot& word, PhraseSlot& adverb);

// Draws straight from the generator's words made ahead (random_reserve of
// MAX_LINE_DRAWS before each line) and picks by the plan: no test a draw, one
// index a pick, an ending as a code. Only for a plain plan and a source that
// is neither scripted nor recording; every draw has low <= high. The line's
// caller gives the generator back how far `values` went.
struct PlainPicks {
    // The next word of the generator to give: a copy of the cursor of its
    // own, which stays in a register where the state's would be reloaded
    // after every store into the line.
    const uint32_t* values;
    Vocabulary& vocab;
    const PickPlan& plan;

    uint32_t take() { return *values++ >> 1; }
    int draw(int low, int high) {
        const auto span = static_cast<uint32_t>(high - low + 1);
        return low + static_cast<int>(take() % span);
    }
    const Word& pick(const Category& category, std::size_t which) {
        ++values;  // the draw of 0 to 100: a loaded word whatever it gives
        return category.words[plan.index(which, take())];
    }
    [[gnu::always_inline]] void fill(PhraseSlot& slot, CategoryId id) {
        const auto which = static_cast<std::size_t>(id);
        slot.word = &pick(vocab.categories[which], which);
        slot.ending = Ending::NONE;
    }
    const Word& question(const Category& question_words) { return pick(question_words, QUESTION_PLAN); }
    // The plan's words are never empty: the last letter is always there.
    static char last(const PhraseSlot& slot) { return slot.word->chars[slot.word->length - 1u]; }
    static char before_last(const PhraseSlot& slot) {
        return slot.word->length >= 2 ? slot.word->chars[slot.word->length - 2u] : '\0';
    }
    void add_s(PhraseSlot& slot) { slot.ending = s_ending(last(slot)); }
    void add_ed(PhraseSlot& slot) { slot.ending = ed_ending(last(slot)); }
    void add_ing(PhraseSlot& slot) { slot.ending = ing_ending(last(slot), before_last(slot)); }
    void add_possessive(PhraseSlot& slot) { slot.ending = Ending::POSSESSIVE; }
};
