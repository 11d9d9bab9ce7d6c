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

// The endings a slot can take, each with the blank that follows a placed word
// (NOTHING: an empty slot, which places nothing at all).
enum class Ending : uint8_t { NOTHING, NONE, S, ES, D, ED, ING, E_ING, POSSESSIVE };

// What an ending does to the word's text: how many characters it drops from
// the end, and what it appends with the blank after it, in four bytes so that
// placing copies it in one move whatever its length.
struct EndingText {
    uint8_t drop;
    uint8_t length;  // of `text`, the blank included
    std::array<char, 4> text;
};
inline constexpr std::array<EndingText, 9> ENDING_TEXTS = {{
    {0, 0, {}},
    {0, 1, {' '}},
    {0, 2, {'s', ' '}},
    {0, 3, {'e', 's', ' '}},
    {0, 2, {'d', ' '}},
    {0, 3, {'e', 'd', ' '}},
    {0, 4, {'i', 'n', 'g', ' '}},
    {1, 4, {'i', 'n', 'g', ' '}},
    {0, 3, {'\'', 's', ' '}},
}};
inline const EndingText& ending_text(Ending e) {
    return ENDING_TEXTS[static_cast<std::size_t>(e)];
}

// One word of a line being composed, with its ending, or nothing. A word
// picked from a category is held by reference to its record, with an ending
// code: picking and inflecting copy no text, and placing copies the record
// once into the line. Text without a record of its own (a temporary word, or
// text a caller assigns) is held in the slot, with room for the longest
// ending after a word of WORD_SIZE - 1 characters.
struct PhraseSlot {
    const Word* word = &NO_WORD;  // null: the text is `chars`
    Ending ending = Ending::NOTHING;
    std::array<char, SLOT_SIZE - 1> chars{};  // the first `length` are the text, when `word` is null
    uint8_t length = 0;
    static_assert(sizeof(chars) >= sizeof(Word::chars));

    // The slot := the word, by reference; the record must outlive the slot's
    // use in the line.
    void refer(const Word& picked) {
        word = &picked;
        ending = picked.length == 0 ? Ending::NOTHING : Ending::NONE;
    }
    // The slot := what a pick chose: a loaded word by reference, a temporary
    // word as text.
    void take(const PickedWord& picked) {
        if (picked.record != nullptr) {
            refer(*picked.record);
        } else {
            assign(picked.temp);
        }
    }
    bool empty() const { return size() == 0; }
    std::size_t size() const {
        if (word == nullptr) return length;
        const EndingText& e = ending_text(ending);
        return word->length - e.drop + (e.length > 0 ? e.length - 1u : 0u);
    }
    std::string text() const {
        if (word == nullptr) return std::string(chars.data(), length);
        const EndingText& e = ending_text(ending);
        std::string out(word->view().substr(0, word->length - e.drop));
        if (e.length > 1) out.append(e.text.data(), e.length - 1u);
        return out;
    }
    // The character `back` places before the end of the text (1: the last
    // one), or '\0' when the text is shorter.
    char char_from_end(std::size_t back) const {
        const std::string t = text();
        return back == 0 || back > t.size() ? '\0' : t[t.size() - back];
    }
    char last_char() const { return char_from_end(1); }
    void clear() {
        word = &NO_WORD;
        ending = Ending::NOTHING;
    }
    // Gives the text an ending: by its code when the slot holds a record
    // without one, otherwise by appending the ending's letters.
    void add_ending(Ending e) {
        if (word != nullptr && (ending == Ending::NONE || ending == Ending::NOTHING)) {
            ending = e;
            return;
        }
        if (e == Ending::E_ING) drop_last();
        const EndingText& t = ending_text(e);
        append(std::string_view(t.text.data(), t.length > 0 ? t.length - 1u : 0u));
    }
    // The text cut to WORD_SIZE - 1 characters, held in the slot.
    void assign(std::string_view text) {
        word = nullptr;
        length = static_cast<uint8_t>(text.substr(0, WORD_SIZE - 1).copy(chars.data(), WORD_SIZE - 1));
    }
    // Appends as much of `more` as there is room for.
    void append(std::string_view more) {
        own_text();
        for (char c : more) {
            if (length >= chars.size()) break;
            chars[length++] = c;
        }
    }
    // Drops the last character of the text.
    void drop_last() {
        own_text();
        if (length > 0) --length;
    }

  private:
    // Copies a referred word with its ending into the slot's own text.
    void own_text() {
        if (word == nullptr) return;
        const std::string t = text();
        assign(t);
        length = static_cast<uint8_t>(t.copy(chars.data(), chars.size()));
    }
};

// The ending "s" takes after this text: "es" after a final lower-case s or h.
inline Ending s_ending(char last) {
    return last == 's' || last == 'h' ? Ending::ES : Ending::S;
}
inline Ending ed_ending(char last) {
    return last == 'e' ? Ending::D : Ending::ED;
}
// "ing" drops a final e that does not follow another e.
inline Ending ing_ending(char last, char before_last) {
    return last == 'e' && before_last != 'e' ? Ending::E_ING : Ending::ING;
}

// "es" after a final lower-case s or h, otherwise "s".
void add_s(PhraseSlot& word);
// "d" after a final lower-case e, otherwise "ed".
void add_ed(PhraseSlot& word);
// "ing", dropping a final e that does not follow another e.
void add_ing(PhraseSlot& word);
// "'s", whatever the last letter.
void add_possessive(PhraseSlot& word);

// Fills `word` with a modifier (participle, noun, noun with "'s", adjective)
// and sometimes `adverb` with an adverb, over any way of drawing and picking
// (see word_picks.h; pick_modifier there draws through the random source).
// Always draws kind 0-6, adverb 0-3 and possessive 0-10, in that order,
// before any word is picked. Returns 1 when the modifier is a noun, 0
// otherwise. Both slots are expected empty.
template <class Picks>
int pick_modifier_with(Picks& picks, PhraseSlot& word, PhraseSlot& adverb) {
    const int kind = picks.draw(0, 6);
    const int adverb_draw = picks.draw(0, 3);
    const int possessive_draw = picks.draw(0, 10);
    const bool noun = kind == 2 || kind == 3;
    if (adverb_draw == 1 && !noun) picks.fill(adverb, CategoryId::ADVERBS);
    if (kind == 0) {
        picks.fill(word, CategoryId::ACTIVE_VERBS);
        picks.add_ing(word);
        return 0;
    }
    if (kind == 1) {
        picks.fill(word, CategoryId::ACTIVE_VERBS);
        picks.add_ed(word);
        return 0;
    }
    if (noun) {
        picks.fill(word, CategoryId::NOUNS);
        if (possessive_draw < 3) picks.add_possessive(word);
        return 1;
    }
    picks.fill(word, CategoryId::ADJECTIVES);
    return 0;
}
