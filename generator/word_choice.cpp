/*
 * Makes the generator's words a block at a time, serves draws from a script when a source has one,
 * and chooses between a category's temporary and loaded words. Draws reach random_scripted only
 * for scripted or recording sources, and picks reach pick_word_with_temp_words only when
 * temp_count is above 0. All changing state sits in the caller's RandomState, RandomSource and
 * Category.
 */
#include "generator/word_choice.h"

#include <array>

void random_make_ahead(RandomState& state) {
    static_assert(RANDOM_SEPARATION == 3);
    auto& w = state.words;
    if (state.made < RANDOM_DEGREE) state.next = state.made = RANDOM_DEGREE;  // a state never seeded: zeros
    const std::size_t keep_from = state.next < state.made - RANDOM_DEGREE ? state.next : state.made - RANDOM_DEGREE;
    // With made 512 and next 500, words 481 to 511 move to the front, leaving made 31 and next 19.
    // Copying upward is right although the ranges can overlap, as the target never lies above the
    // source.
    for (std::size_t k = keep_from; k < state.made; ++k) w[k - keep_from] = w[k];
    state.made -= keep_from;
    state.next -= keep_from;
    std::size_t k = state.made;
    uint32_t a = w[k - 3], b = w[k - 2], c = w[k - 1];
    for (; k + 3 <= w.size(); k += 3) {
        a = w[k] = w[k - 31] + a;
        b = w[k + 1] = w[k - 30] + b;
        c = w[k + 2] = w[k - 29] + c;
    }
    for (; k < w.size(); ++k) w[k] = w[k - 31] + w[k - 3];
    state.made = w.size();
}

int16_t random_scripted(RandomSource& rng, int low, int high) {
    int value = 0;
    if (rng.scripted) {
        if (rng.next < rng.script.size()) {
            value = rng.script[rng.next++];
            if (value < low) value = low;  // a script never leads outside the range
            if (value > high) value = high;
        } else {
            rng.exhausted = true;
            value = low;
        }
    } else {
        // Recording alone takes the same generator value as an ordinary draw, so it does not alter
        // the sequence.
        value = random_value_in(rng.generator, low, high);
    }
    const auto result = static_cast<int16_t>(value);
    if (rng.record) rng.log.push_back({static_cast<int16_t>(low), static_cast<int16_t>(high), result});
    return result;
}

PickedWord pick_word_with_temp_words(RandomSource& rng, Category& category) {
    const int temp_count = category.temp_count < 0                ? 0
                           : category.temp_count > MAX_TEMP_WORDS ? MAX_TEMP_WORDS
                                                                  : category.temp_count;
    int sum = 0;
    for (int i = 0; i < temp_count; ++i) sum += category.chances[static_cast<std::size_t>(i)];
    if (sum > 100) {
        for (int i = 0; i < temp_count; ++i) {
            auto& chance = category.chances[static_cast<std::size_t>(i)];
            chance = static_cast<int16_t>((chance * 100) / sum);
        }
        sum = 100;
    }
    std::array<int, MAX_TEMP_WORDS> cumulative;  // entries 0 .. temp_count - 1 are set
    for (int i = 0; i < temp_count; ++i) {
        const int before = i == 0 ? 100 - sum : cumulative[static_cast<std::size_t>(i - 1)];
        // Chances 30 and 20 give 80 and 100: r up to 50 takes a loaded word, 51 to 79 the first
        // temporary word, 80 to 99 the second.
        cumulative[static_cast<std::size_t>(i)] = before + category.chances[static_cast<std::size_t>(i)];
    }
    const int r = random_between(rng, 0, 100);
    if (r <= 100 - sum) return {&pick_loaded_word(rng, category), {}};
    for (int i = 0; i < temp_count; ++i) {
        if (cumulative[static_cast<std::size_t>(i)] > r)
            return {nullptr, category.temp_words[static_cast<std::size_t>(i)].view()};
    }
    // Reached when r is 100, or when rescaling rounded down: three chances of 50 become 33 each
    // and end at 99.
    return {nullptr, category.temp_words[static_cast<std::size_t>(temp_count - 1)].view()};
}

Category make_question_words() {
    Category q;
    q.words.assign({"what ", "who "});
    q.word_count = 2;
    return q;
}
