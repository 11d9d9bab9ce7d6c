// Word endings and the modifier that stands before a noun.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "generator/word_choice.h"
#include "vocab/vocabulary.h"

// The longest ending any routine appends ("ing"); a slot never gets more than
// one ending, so a word of WORD_SIZE - 1 characters always fits with it.
inline constexpr int LONGEST_ENDING = 3;
inline constexpr int SLOT_SIZE = WORD_SIZE + LONGEST_ENDING;  // counts the terminator

// One word of a line being composed, with its ending, or nothing. Holds at
// most SLOT_SIZE - 1 characters; text past that is dropped, never written
// past the buffer (no word of a category is long enough for that).
struct PhraseSlot {
    std::array<char, SLOT_SIZE> text{};
    uint8_t length = 0;

    bool empty() const { return length == 0; }
    std::string_view view() const { return {text.data(), length}; }
    void clear() {
        length = 0;
        text[0] = '\0';
    }
    void assign(std::string_view word) {
        length = 0;
        append(word);
    }
    // Appends as much of `more` as fits.
    void append(std::string_view more) {
        const std::size_t room = text.size() - 1 - length;
        const std::size_t n = more.size() < room ? more.size() : room;
        std::copy_n(more.begin(), n, text.begin() + length);
        length = static_cast<uint8_t>(length + n);
        text[length] = '\0';
    }
};

// "es" after a final lower-case s or h, otherwise "s".
void add_s(PhraseSlot& word);
// "d" after a final lower-case e, otherwise "ed".
void add_ed(PhraseSlot& word);
// "ing", dropping a final e that does not follow another e.
void add_ing(PhraseSlot& word);

// Fills `word` with a modifier (participle, noun, noun with "'s", adjective)
// and sometimes `adverb` with an adverb. Always draws kind 0-6, adverb 0-3 and
// possessive 0-10, in that order, before any word is picked. Returns 1 when
// the modifier is a noun, 0 otherwise. Both slots are expected empty.
int pick_modifier(RandomSource& rng, Vocabulary& vocab, PhraseSlot& word, PhraseSlot& adverb);
