// Word endings and the modifier that stands before a noun.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "generator/word_choice.h"
#include "vocab/vocabulary.h"

// The longest ending any routine appends ("ing"); a slot never gets more than
// one ending, so a word of WORD_SIZE - 1 characters always fits with it.
inline constexpr int LONGEST_ENDING = 3;
inline constexpr int SLOT_SIZE = WORD_SIZE + LONGEST_ENDING;  // counts a terminator

// One word of a line being composed, with its ending, or nothing: a copy of
// the chosen word, which takes one copy of the whole Word record, and room
// for the longest ending after a word of WORD_SIZE - 1 characters.
struct PhraseSlot {
    std::array<char, SLOT_SIZE - 1> chars{};  // the first `length` are the text
    uint8_t length = 0;
    static_assert(sizeof(chars) >= sizeof(Word::chars));

    bool empty() const { return length == 0; }
    std::size_t size() const { return length; }
    std::string_view view() const { return {chars.data(), length}; }
    std::string text() const { return std::string(view()); }
    // The character `back` places before the end of the text (1: the last
    // one), or '\0' when the text is shorter.
    char char_from_end(std::size_t back) const {
        return back == 0 || back > length ? '\0' : chars[length - back];
    }
    char last_char() const { return char_from_end(1); }
    void clear() { length = 0; }
    void assign(const Word& word) {
        std::memcpy(chars.data(), word.chars.data(), word.chars.size());
        length = word.length;
    }
    // The text cut to WORD_SIZE - 1 characters.
    void assign(std::string_view word) { assign(Word::from(word)); }
    // Appends as much of `more` as there is room for.
    void append(std::string_view more) {
        for (char c : more) {
            if (length >= chars.size()) break;
            chars[length++] = c;
        }
    }
    // Drops the last character of the text.
    void drop_last() {
        if (length > 0) --length;
    }
};

// "es" after a final lower-case s or h, otherwise "s".
void add_s(PhraseSlot& word);
// "d" after a final lower-case e, otherwise "ed".
void add_ed(PhraseSlot& word);
// "ing", dropping a final e that does not follow another e.
void add_ing(PhraseSlot& word);
// "'s", whatever the last letter.
void add_possessive(PhraseSlot& word);

// Fills `word` with a modifier (participle, noun, noun with "'s", adjective)
// and sometimes `adverb` with an adverb. Always draws kind 0-6, adverb 0-3 and
// possessive 0-10, in that order, before any word is picked. Returns 1 when
// the modifier is a noun, 0 otherwise. Both slots are expected empty.
int pick_modifier(RandomSource& rng, Vocabulary& vocab, PhraseSlot& word, PhraseSlot& adverb);
