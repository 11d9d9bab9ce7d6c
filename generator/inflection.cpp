/*
 * Each routine picks an ending from the slot's last characters and passes it to add_ending; the
 * possessive needs no look.
 */
#include "generator/inflection.h"


void add_s(PhraseSlot& word) {
    word.add_ending(s_ending(word.last_char()));
}

void add_ed(PhraseSlot& word) {
    word.add_ending(ed_ending(word.last_char()));
}

void add_ing(PhraseSlot& word) {
    word.add_ending(ing_ending(word.last_char(), word.char_from_end(2)));
}

void add_possessive(PhraseSlot& word) {
    word.add_ending(Ending::POSSESSIVE);
}
