/*
 * Chooses ending codes from a slot's current last characters, so the slot must hold its word
 * before an ending is added.
 */
#include "generator/inflection.h"

#include "generator/word_picks.h"


void add_s(PhraseSlot& word) {
    word.add_ending(s_ending(word.last_char()));
}

void add_ed(PhraseSlot& word) {
    word.add_ending(ed_ending(word.last_char()));
}

void add_ing(PhraseSlot& word) {
    // "make" gives 'e' after 'k', so "making"; "see" becomes "seeing".
    word.add_ending(ing_ending(word.last_char(), word.char_from_end(2)));
}

void add_possessive(PhraseSlot& word) {
    word.add_ending(Ending::POSSESSIVE);
}

int pick_modifier(RandomSource& rng, Vocabulary& vocab, PhraseSlot& word, PhraseSlot& adverb) {
    CheckedPicks picks{rng, vocab};
    return pick_modifier_with(picks, word, adverb);
}
