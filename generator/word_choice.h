// Weighted word choice: the generator's one source of random integers and the
// choice of a word from a category.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "vocab/vocabulary.h"

// Draws come from std::rand, one call per draw. For tests a source can be
// scripted: each draw then takes the next value of `script`, clamped into the
// draw's bounds (or the low bound once the script is used up, which sets
// `exhausted`); std::rand is not called. With `record`
// set, every draw's bounds and value are logged.
struct RandomSource {
    bool scripted = false;
    std::vector<int16_t> script;
    std::size_t next = 0;
    bool exhausted = false;

    struct Draw {
        int16_t low;
        int16_t high;
        int16_t value;
    };
    bool record = false;
    std::vector<Draw> log;
};

// Takes the next scripted value for a draw from low to high.
int16_t random_scripted(RandomSource& rng, int low, int high);

// A number from min(a, b) to max(a, b), both included: low + rand() % span.
// Defined here so that draws over fixed ranges compile to a cheap remainder.
inline int16_t random_between(RandomSource& rng, int16_t a, int16_t b) {
    const int low = a < b ? a : b;
    const int high = a < b ? b : a;
    if (rng.scripted || rng.record) [[unlikely]]
        return random_scripted(rng, low, high);
    const int span = high - low + 1;  // in int: no 16-bit overflow
    return static_cast<int16_t>(low + std::rand() % span);
}

// One of the first `count` loaded words, all equally likely, with one draw;
// the empty word (without a draw) when there are none.
inline std::string_view pick_loaded_word(RandomSource& rng, const Category& category) {
    const int loaded = static_cast<int>(category.words.size());
    const int count = category.word_count < loaded ? category.word_count : loaded;
    if (count <= 0) return {};
    const int k = random_between(rng, 0, static_cast<int16_t>(count - 1));
    return category.words[static_cast<std::size_t>(k)];
}

// pick_word for a category with temporary words.
std::string_view pick_word_with_temp_words(RandomSource& rng, Category& category);

// A temporary word with the probability its chance gives, otherwise a loaded
// word, all equally likely; rescales chances summing above 100 in place.
// Inline for the common case of no temporary words, where the first draw
// always chooses a loaded word.
inline std::string_view pick_word(RandomSource& rng, Category& category) {
    if (category.temp_count > 0) return pick_word_with_temp_words(rng, category);
    random_between(rng, 0, 100);
    return pick_loaded_word(rng, category);
}

// The fixed question words "what " and "who ".
Category make_question_words();
