#include "generator/inflection.h"

namespace {

// Indexed here directly: the generator needs nothing of the vocabulary but its
// records.
Category& cat(Vocabulary& vocab, CategoryId id) {
    return vocab.categories[static_cast<std::size_t>(id)];
}

}  // namespace

void add_s(PhraseSlot& word) {
    const char last = word.last_char();
    word.append(last == 's' || last == 'h' ? "es" : "s");
}

void add_ed(PhraseSlot& word) {
    word.append(word.last_char() == 'e' ? "d" : "ed");
}

void add_ing(PhraseSlot& word) {
    if (word.last_char() == 'e' && (word.size() == 1 || word.char_from_end(2) != 'e')) word.drop_last();
    word.append("ing");
}

void add_possessive(PhraseSlot& word) {
    word.append("'s");
}

int pick_modifier(RandomSource& rng, Vocabulary& vocab, PhraseSlot& word, PhraseSlot& adverb) {
    const int kind = random_between(rng, 0, 6);
    const int adverb_draw = random_between(rng, 0, 3);
    const int possessive_draw = random_between(rng, 0, 10);
    const bool noun = kind == 2 || kind == 3;
    if (adverb_draw == 1 && !noun) adverb.assign(pick_word(rng, cat(vocab, CategoryId::ADVERBS)));
    if (kind == 0) {
        word.assign(pick_word(rng, cat(vocab, CategoryId::ACTIVE_VERBS)));
        add_ing(word);
        return 0;
    }
    if (kind == 1) {
        word.assign(pick_word(rng, cat(vocab, CategoryId::ACTIVE_VERBS)));
        add_ed(word);
        return 0;
    }
    if (noun) {
        word.assign(pick_word(rng, cat(vocab, CategoryId::NOUNS)));
        if (possessive_draw < 3) add_possessive(word);
        return 1;
    }
    word.assign(pick_word(rng, cat(vocab, CategoryId::ADJECTIVES)));
    return 0;
}
