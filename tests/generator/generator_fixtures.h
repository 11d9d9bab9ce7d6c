// Vocabularies and scripted draws for the generator's tests.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "generator/word_choice.h"
#include "vocab/vocabulary.h"

// Sets every category to these loaded words (one entry per CategoryId).
inline Vocabulary make_vocabulary(const std::array<std::vector<std::string>, CATEGORY_COUNT>& words) {
    Vocabulary vocab;
    for (std::size_t c = 0; c < words.size(); ++c) {
        vocab.categories[c].words.assign(words[c]);
        vocab.categories[c].word_count = static_cast<int16_t>(words[c].size());
    }
    return vocab;
}

// One plain word per category, so that traced lines read as verse. Category
// c holds c + 1 words, the plain one first, so that the range of a pick's
// index draw tells which category was picked from.
inline Vocabulary plain_vocabulary() {
    static constexpr std::array<std::string_view, CATEGORY_COUNT> plain = {
        "walk", "look", "is", "hold", "red", "slowly", "dog", "and", "under", "the", "a", "we", "she", "him"};
    std::array<std::vector<std::string>, CATEGORY_COUNT> words;
    for (std::size_t c = 0; c < words.size(); ++c) {
        words[c].emplace_back(plain[c]);
        for (std::size_t k = 0; k < c; ++k) words[c].push_back("filler" + std::to_string(k));
    }
    return make_vocabulary(words);
}

// Words that name their category (in CategoryId order); endings are lower
// case, so a word's category shows through them.
inline const std::array<std::string_view, CATEGORY_COUNT> category_tags = {
    "ACT",  "PREPV", "PASS", "OBJV", "ADJ",   "ADV",   "NOUN",
    "CONJ", "PREP",  "GART", "SART", "SPRON", "TPRON", "OPRON"};

// Two words per category: the tag and the tag with a digit.
inline Vocabulary tag_vocabulary() {
    std::array<std::vector<std::string>, CATEGORY_COUNT> words;
    for (std::size_t c = 0; c < words.size(); ++c) {
        words[c] = {std::string(category_tags[c]), std::string(category_tags[c]) + "2"};
    }
    return make_vocabulary(words);
}

// The draws a composition is expected to make, with their ranges and the
// values a scripted source gives them.
struct Trace {
    std::vector<RandomSource::Draw> draws;

    Trace& d(int low, int high, int value) {
        draws.push_back({static_cast<int16_t>(low), static_cast<int16_t>(high), static_cast<int16_t>(value)});
        return *this;
    }
    // The eleven line-start draws: conj, subj_mod, pp_adj, pp_place, number,
    // obj_article, adverb_place, exclaim, aux_place, question, quote.
    Trace& start(const std::array<int, 11>& v) {
        static constexpr std::array<int, 11> high = {5, 10, 10, 5, 1, 10, 2, 10, 1, 10, 10};
        for (std::size_t k = 0; k < v.size(); ++k) d(0, high[k], v[k]);
        return *this;
    }
    // pick_word choosing the first word of each category in turn, from
    // plain_vocabulary().
    Trace& w(std::initializer_list<CategoryId> ids) {
        for (CategoryId id : ids) d(0, 100, 0).d(0, static_cast<int>(id), 0);
        return *this;
    }
    // pick_word on a category without words: one draw, the empty word.
    Trace& e(int count = 1) {
        for (int k = 0; k < count; ++k) d(0, 100, 0);
        return *this;
    }

    RandomSource source() const {
        RandomSource rng;
        rng.scripted = true;
        rng.record = true;
        for (const auto& draw : draws) rng.script.push_back(draw.value);
        return rng;
    }
};

inline bool same_draws(const std::vector<RandomSource::Draw>& a, const std::vector<RandomSource::Draw>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].low != b[k].low || a[k].high != b[k].high || a[k].value != b[k].value) return false;
    }
    return true;
}

inline std::string describe(const std::vector<RandomSource::Draw>& draws) {
    std::string out;
    for (const auto& draw : draws) {
        out += std::to_string(draw.low) + "-" + std::to_string(draw.high) + ":" + std::to_string(draw.value) +
               " ";
    }
    return out;
}
