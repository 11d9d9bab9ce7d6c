// Word endings and the modifier that stands before a noun.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/word_choice.h"
#include "vocab/vocabulary.h"

// The longest ending any routine appends ("ing"); a slot never gets more than
// one ending, so a word of WORD_SIZE - 1 characters always fits with it.
inline constexpr int LONGEST_ENDING = 3;
inline constexpr int SLOT_SIZE = WORD_SIZE + LONGEST_ENDING;  // counts a terminator

// One word of a line being composed, with its ending, or nothing. The word is
// not copied: `stem` views the chosen word where the vocabulary keeps it (or
// a literal), so a slot is valid only while its source is unchanged, which
// holds while one line is composed. The stem is cut to WORD_SIZE - 1
// characters and the ending to LONGEST_ENDING, so a slot's text never passes
// SLOT_SIZE - 1 characters.
struct PhraseSlot {
    std::string_view stem;
    std::array<char, LONGEST_ENDING> ending{};
    uint8_t ending_length = 0;

    bool empty() const { return stem.empty() && ending_length == 0; }
    std::size_t size() const { return stem.size() + ending_length; }
    std::string_view ending_view() const { return {ending.data(), ending_length}; }
    std::string text() const { return std::string(stem).append(ending_view()); }
    // The character `back` places before the end of the text (1: the last
    // one), or '\0' when the text is shorter.
    char char_from_end(std::size_t back) const {
        if (back == 0) return '\0';
        if (back <= ending_length) return ending[ending_length - back];
        back -= ending_length;
        return back <= stem.size() ? stem[stem.size() - back] : '\0';
    }
    char last_char() const { return char_from_end(1); }
    void clear() {
        stem = {};
        ending_length = 0;
    }
    void assign(std::string_view word) {
        stem = word.substr(0, WORD_SIZE - 1);
        ending_length = 0;
    }
    // Appends as much of `more` as the ending has room for.
    void append(std::string_view more) {
        for (char c : more) {
            if (ending_length >= LONGEST_ENDING) break;
            ending[ending_length++] = c;
        }
    }
    // Drops the last character of the text.
    void drop_last() {
        if (ending_length > 0) {
            --ending_length;
        } else if (!stem.empty()) {
            stem.remove_suffix(1);
        }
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
