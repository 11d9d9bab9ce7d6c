// Weighted word choice: the generator's one source of random integers and the
// choice of a word from a category.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vocab/vocabulary.h"

// The random generator: an additive feedback generator of degree 31 and
// separation 3, the algorithm of the GNU C library's rand() and srand(), bit
// for bit. Its sequence of 32-bit words follows w[i] = w[i - 31] + w[i - 3]
// (modulo 2^32), and each value is a word shifted right by one: 0 to
// 2^31 - 1. Being the program's own, a seed gives the same values on every
// platform and C library.
inline constexpr int RANDOM_DEGREE = 31;
inline constexpr int RANDOM_SEPARATION = 3;
// How many words of the sequence the state holds: they are made a block at a
// time ahead of the draws, so that a line's draws can be taken without a test
// each (see random_make_ahead).
inline constexpr std::size_t RANDOM_BLOCK = 512;

// The generator's state: the latest `made` words of the sequence, oldest
// first (at least RANDOM_DEGREE of them, which the recurrence reads), of
// which the first `next` have been given out as values.
struct RandomState {
    std::array<uint32_t, RANDOM_BLOCK> words{};
    std::size_t next = 0;
    std::size_t made = 0;

    // Equal when both give the same values from here on: their next
    // RANDOM_DEGREE values, which decide all the others, are the same.
    friend bool operator==(const RandomState& a, const RandomState& b);
};

// Makes the sequence's next words until the state is full, after moving the
// words still needed (those not given, and at least the latest RANDOM_DEGREE)
// to the front. Word k is word k - 31 plus word k - 3. The three words last
// made are kept in registers: the plain loop is vectorised into loads that
// overlap the stores just made, which measures slower.
void random_make_ahead(RandomState& state);

// Makes sure that at least `count` values (at most RANDOM_BLOCK -
// RANDOM_DEGREE) can be taken with random_take.
inline void random_reserve(RandomState& state, std::size_t count) {
    if (state.made - state.next < count) random_make_ahead(state);
}

// The next value, 0 to 2^31 - 1, without the test for a word made: only
// after random_reserve has made room for it.
inline uint32_t random_take(RandomState& state) {
    return state.words[state.next++] >> 1;
}

// The next value, 0 to 2^31 - 1.
inline uint32_t random_next(RandomState& state) {
    if (state.next >= state.made) [[unlikely]]
        random_make_ahead(state);
    return random_take(state);
}

// The state that seeding with `seed` gives. A seed of 0 acts as 1. The seed,
// taken as a signed 32-bit word (so that seeds of 2^31 and above start
// negative), makes 31 words by x := 16807 x mod (2^31 - 1) in signed
// arithmetic; the sequence starts with the last 28 of them followed by the
// first three, and its first 310 values are discarded.
constexpr RandomState random_state_seeded(uint32_t seed) {
    std::array<int32_t, RANDOM_DEGREE> seeded{};
    seeded[0] = static_cast<int32_t>(seed == 0 ? 1 : seed);
    for (std::size_t i = 1; i < seeded.size(); ++i) {
        // 16807 x mod (2^31 - 1) without overflow (Schrage's method). The
        // division truncates toward zero, and a negative result is corrected
        // once, so that a negative seed goes the C library's way.
        const int64_t x = seeded[i - 1];
        int64_t next = 16807 * (x % 127773) - 2836 * (x / 127773);
        if (next < 0) next += 2147483647;
        seeded[i] = static_cast<int32_t>(next);
    }
    std::array<uint32_t, RANDOM_DEGREE> ring{};
    for (std::size_t k = 0; k < ring.size(); ++k)
        ring[k] = static_cast<uint32_t>(seeded[(k + RANDOM_SEPARATION) % RANDOM_DEGREE]);
    // The 310 values discarded: ten rounds of the recurrence over the ring.
    for (int round = 0; round < 10; ++round) {
        for (std::size_t k = 0; k < ring.size(); ++k) ring[k] += ring[(k + RANDOM_DEGREE - RANDOM_SEPARATION) % RANDOM_DEGREE];
    }
    RandomState state;
    for (std::size_t k = 0; k < ring.size(); ++k) state.words[k] = ring[k];
    state.next = state.made = RANDOM_DEGREE;
    return state;
}

inline bool operator==(const RandomState& a, const RandomState& b) {
    RandomState x = a, y = b;
    random_reserve(x, RANDOM_DEGREE);
    random_reserve(y, RANDOM_DEGREE);
    return std::equal(x.words.begin() + static_cast<std::ptrdiff_t>(x.next),
                      x.words.begin() + static_cast<std::ptrdiff_t>(x.next + RANDOM_DEGREE),
                      y.words.begin() + static_cast<std::ptrdiff_t>(y.next));
}

inline constexpr RandomState RANDOM_STATE_OF_SEED_1 = random_state_seeded(1);

// Where every draw comes from: the generator's state, seeded with 1 until
// random_seed is called (as rand() before any srand()). For tests a source can
// be scripted: each draw then takes the next value of `script`, clamped into
// the draw's bounds (or the low bound once the script is used up, which sets
// `exhausted`), and the generator is not touched. With `record` set, every
// draw's bounds and value are logged.
struct RandomSource {
    RandomState generator = RANDOM_STATE_OF_SEED_1;

    bool scripted = false;
    bool record = false;

    std::vector<int16_t> script;
    std::size_t next = 0;
    bool exhausted = false;

    struct Draw {
        int16_t low;
        int16_t high;
        int16_t value;
    };
    std::vector<Draw> log;
};

// Seeds the source's generator; the script and the log are left alone.
inline void random_seed(RandomSource& rng, uint32_t seed) {
    rng.generator = random_state_seeded(seed);
}

// Takes the next scripted value for a draw from low to high (or, when only
// recording, the generator's), and logs the draw when recording.
int16_t random_scripted(RandomSource& rng, int low, int high);

// The generator's next value brought into low .. high (low <= high): low +
// value % span, the remainder taken of the whole value.
inline int random_value_in(RandomState& generator, int low, int high) {
    const auto span = static_cast<uint32_t>(high - low + 1);  // in 32 bits: no 16-bit overflow
    return low + static_cast<int>(random_next(generator) % span);
}

// A number from min(a, b) to max(a, b), both included: low + value % span,
// one value of the generator per draw, the remainder taken of the whole
// value. Inline so that a draw over a fixed range is a few instructions.
inline int16_t random_between(RandomSource& rng, int16_t a, int16_t b) {
    const int low = a < b ? a : b;
    const int high = a < b ? b : a;
    // `|`, not `||`: one branch for both flags, which the compose_line
    // benchmark shows pays.
    if (rng.scripted | rng.record) [[unlikely]]
        return random_scripted(rng, low, high);
    return static_cast<int16_t>(random_value_in(rng.generator, low, high));
}

// The empty word.
inline constexpr Word NO_WORD{};

// One of the loaded words (of the first `word_count`), all equally likely,
// with one draw; the empty word (without a draw) when there are none.
inline const Word& pick_loaded_word(RandomSource& rng, const Category& category) {
    const int count = loaded_word_count(category);
    if (count <= 0) return NO_WORD;
    const int k = random_between(rng, 0, static_cast<int16_t>(count - 1));
    return category.words[static_cast<std::size_t>(k)];
}

// What a pick chose: a loaded word's record, or else a temporary word's text
// (a view into the category).
struct PickedWord {
    const Word* record = nullptr;
    std::string_view temp;
};

// pick_word for a category with temporary words.
PickedWord pick_word_with_temp_words(RandomSource& rng, Category& category);

// pick_word's choice without a copy of the word; valid until the category's
// words change.
inline PickedWord pick_word_ref(RandomSource& rng, Category& category) {
    if (category.temp_count > 0) return pick_word_with_temp_words(rng, category);
    random_between(rng, 0, 100);  // chooses a loaded word whatever it gives
    return {&pick_loaded_word(rng, category), {}};
}

// A temporary word with the probability its chance gives, otherwise a loaded
// word, all equally likely; rescales chances summing above 100 in place. The
// result is a copy of the word.
inline Word pick_word(RandomSource& rng, Category& category) {
    const PickedWord picked = pick_word_ref(rng, category);
    return picked.record != nullptr ? *picked.record : Word::from(picked.temp);
}

// The fixed question words "what " and "who ".
Category make_question_words();
