#include "generator/line_patterns.h"

namespace {

using C = CategoryId;

Category& cat(Vocabulary& vocab, CategoryId id) {
    return vocab.categories[static_cast<std::size_t>(id)];
}

// The draws that open every line, in the order they are made.
struct LineStartDraws {
    int conj_roll;
    int subj_mod_roll;
    int pp_adj_roll;
    int pp_place_roll;
    int number_roll;
    int obj_article_roll;
    int adverb_place_roll;
    int exclaim_roll;
    int aux_place_roll;
    int question_roll;
    int quote_roll;
};

// A slot's text and blank need at most this room, counting what write_word
// may write past the blank.
constexpr std::size_t WORD_ROOM = SLOT_SIZE + 1;
static_assert(WORD_ROOM >= WORD_SIZE - 1 + LONGEST_ENDING + 1);

// Copies `n` characters, at most 32, with two moves of one fixed size that
// may overlap, so that the copy is a few loads and stores and not a call.
// Never reads or writes outside the `n` characters.
void copy_short(char* out, const char* in, std::size_t n) {
    if (n >= 16) {
        std::memcpy(out, in, 16);
        std::memcpy(out + n - 16, in + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(out, in, 8);
        std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
}

// Writes the slot's text and one blank at `out`, which has room for
// WORD_ROOM characters, and returns how many characters the text and blank
// take; an empty slot takes nothing. The ending and the blank go out as one
// store of four characters: what lies past the blank is overwritten by what
// follows or by the terminator.
std::size_t write_word(const PhraseSlot& slot, char* out) {
    const std::size_t stem = slot.stem.size();
    copy_short(out, slot.stem.data(), stem);
    std::memcpy(out + stem, slot.ending.data(), slot.ending.size());
    return slot.empty() ? 0 : stem + slot.ending_length + 1;
}

}  // namespace

void append_word(const PhraseSlot& slot, PoemLine& line) {
    if (slot.empty()) return;
    if (WORD_ROOM > static_cast<std::size_t>(LINE_SIZE - 1 - line.length)) {  // never for a line of slots
        line.append(slot.stem);
        line.append(slot.ending_view());
        line.push_back(' ');
        return;
    }
    line.length = static_cast<int16_t>(
        line.length + static_cast<int16_t>(write_word(slot, line.text.data() + line.length)));
    line.text[static_cast<std::size_t>(line.length)] = '\0';
}

void composition_start_run(CompositionState& state, int n) {
    state.carry = 0;
    state.quoted = false;
    state.verb_end.reset();
    state.question_words = make_question_words();
    state.line = LineState{};
    for (int j = 0; j < n && j < MAX_POEM_LINES; ++j) state.poem_lines[static_cast<std::size_t>(j)].clear();
}

void compose_line(CompositionState& state, Vocabulary& vocab, int i) {
    if (i < 0 || i >= MAX_POEM_LINES) return;
    compose_line_into(state, vocab, state.poem_lines[static_cast<std::size_t>(i)], i);
}

void compose_line_into(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i) {
    RandomSource& rng = state.rng;
    auto& slot = state.slots;
    auto draw = [&rng](int low, int high) -> int {
        return random_between(rng, static_cast<int16_t>(low), static_cast<int16_t>(high));
    };
    // Inlined at each of its many uses: a call for each pick costs more than
    // the pick's own work besides its draws.
    auto fill = [&](int k, CategoryId id) __attribute__((always_inline)) {
        slot[static_cast<std::size_t>(k)].assign(pick_word(rng, cat(vocab, id)));
        state.filled |= 1u << k;
    };
    // The slots placed, in order; an entry counts only when `when` held and
    // the slot was filled for this line. Written without branches: which
    // slots a line places follows the draws, and a mispredicted branch costs
    // more than the few instructions. A line places each slot at most once
    // and never slot 17, so the list never fills up.
    std::array<uint8_t, SLOT_COUNT> placed{};
    int placed_count = 0;
    auto place = [&](int k, bool when) {
        if (placed_count >= static_cast<int>(placed.size())) return;  // never
        placed[static_cast<std::size_t>(placed_count)] = static_cast<uint8_t>(k);
        placed_count += static_cast<int>(when) & static_cast<int>((state.filled >> k) & 1u);
    };
    // pick_modifier for a noun's modifier word and its adverb.
    auto fill_modifier = [&](int word, int adverb) {
        slot[static_cast<std::size_t>(adverb)].clear();
        state.filled |= (1u << word) | (1u << adverb);
        return pick_modifier(rng, vocab, slot[static_cast<std::size_t>(word)],
                             slot[static_cast<std::size_t>(adverb)]);
    };

    // Line start.
    LineStartDraws d{};
    d.conj_roll = draw(0, 5);
    d.subj_mod_roll = draw(0, 10);
    d.pp_adj_roll = draw(0, 10);
    d.pp_place_roll = draw(0, 5);
    d.number_roll = draw(0, 1);
    d.obj_article_roll = draw(0, 10);
    d.adverb_place_roll = draw(0, 2);
    d.exclaim_roll = draw(0, 10);
    d.aux_place_roll = draw(0, 1);
    d.question_roll = draw(0, 10);
    d.quote_roll = draw(0, 10);

    LineState& ls = state.line;
    const bool was_quoted = state.quoted;
    ls = LineState{};
    ls.was_quoted = was_quoted;
    state.quoted = state.quoted && state.carry != 0;
    ls.exclamation = d.exclaim_roll == 1 && state.carry != 1;
    ls.question = d.question_roll == 1 && state.carry != 1 && !was_quoted;
    if (d.quote_roll == 1 && state.carry == 0) state.quoted = true;
    state.filled = 0;

    // Fill.
    const int subj_article_roll = draw(0, 10);  // F1
    const int subj_kind_roll = draw(0, 5);
    fill(0, C::CONJUNCTIONS);  // F2
    if (subj_kind_roll < 3) {  // F3
        fill(4, d.number_roll == 1 ? C::SUBJECT_PRONOUNS : C::THIRD_PERSON_PRONOUNS);
    } else {  // F4
        if (d.number_roll == 0) fill(1, C::SINGULAR_ARTICLES);
        fill_modifier(3, 2);
        fill(4, C::NOUNS);
        if (d.number_roll == 1) {
            if (subj_article_roll < 6) fill(1, C::GENERAL_ARTICLES);
            add_s(slot[4]);
        }
    }
    const int pp1_number_roll = draw(0, 10);  // F5
    const int pp1_article_roll = draw(0, 10);
    fill(5, C::PREPOSITIONS);
    fill(7, C::ADJECTIVES);
    if (pp1_number_roll <= 6) fill(6, C::SINGULAR_ARTICLES);
    fill(8, C::NOUNS);
    if (pp1_number_roll > 6) {
        if (pp1_article_roll > 5) fill(6, C::GENERAL_ARTICLES);
        add_s(slot[8]);
    }
    const int verb_kind_roll = draw(0, 10);  // F6
    const int verb_form_roll = draw(0, 4);
    fill(9, C::ADVERBS);
    ls.object_verb = verb_kind_roll == 3;  // selected, not branched on: the roll is random
    fill(11, verb_kind_roll >= 4 ? C::ACTIVE_VERBS : ls.object_verb ? C::OBJ_VERBS : C::PREP_VERBS);
    if (!ls.exclamation) {  // F7
        if (verb_form_roll == 0) {
            fill(10, C::PASSIVE_VERBS);
            ls.progressive = true;
            add_ing(slot[11]);
        } else if (verb_form_roll == 1) {
            add_ed(slot[11]);
        } else if (d.number_roll == 0 || ls.question) {
            add_s(slot[11]);
        }
    } else if (ls.question) {
        add_s(slot[11]);
    }
    const int pp2_kind_roll = draw(0, 3);  // F8
    const int pp2_article_roll = draw(0, 10);
    if (verb_kind_roll < 5) {
        fill(12, C::PREPOSITIONS);
        if (pp2_kind_roll == 1) {
            fill(15, C::OBJECT_PRONOUNS);
        } else {
            fill(15, C::NOUNS);
            fill(14, C::ADJECTIVES);
            if (pp2_kind_roll == 0) {
                fill(13, C::SINGULAR_ARTICLES);
            } else {
                if (pp2_article_roll < 6) fill(13, C::GENERAL_ARTICLES);
                add_s(slot[15]);
            }
        }
    }
    const int object_kind_roll = draw(0, 10);  // F9
    if (object_kind_roll < 5 && verb_kind_roll >= 5) {
        fill(19, C::OBJECT_PRONOUNS);
        ls.object_pronoun = true;
    } else {
        fill(19, C::NOUNS);
        if (object_kind_roll > 6) {
            fill(16, C::SINGULAR_ARTICLES);
        } else {
            if (d.obj_article_roll < 6) fill(16, C::GENERAL_ARTICLES);
            add_s(slot[19]);
        }
        ls.noun_modifier = fill_modifier(18, 17) != 0;
    }

    // Build. Which slots a line places follows the draws, so the tests that
    // only decide placing are computed as flags and handed to `place` rather
    // than branched on. Only the draws (a pick, cut_roll, pp2_place_roll)
    // stand under real branches. The line's length is known once its words
    // are written, after the last of these draws.
    const bool opening_quote = state.quoted && state.carry == 0;  // B1
    const bool question_word = ls.question && state.carry == 0;   // B2
    std::string_view question_text;
    if (question_word) question_text = pick_word(rng, state.question_words);
    const bool subject = !question_word & !ls.exclamation;
    const bool conjunction =
        subject & (i > 0) & (state.carry != 2) & ((d.conj_roll == 0) | (state.carry == 1));
    place(0, conjunction);
    ls.opened_with_conjunction = conjunction;
    place(1, subject);
    const bool subject_modifier = subject & (d.subj_mod_roll < 9);
    place(2, subject_modifier);
    place(3, subject_modifier);
    place(4, subject);
    state.carry = 0;                                                     // B3
    const bool phrase_first = (d.pp_place_roll <= 1) & !ls.exclamation;  // B4
    for (int k = 5; k <= 8; ++k) place(k, phrase_first);
    const bool aux_early = (d.aux_place_roll == 1) & !ls.exclamation;  // B5
    place(10, aux_early);
    if (aux_early) {
        const int cut_roll = draw(0, 10);
        ls.cut_short = (cut_roll < 5) & ls.progressive;
    }
    const bool full = !ls.cut_short;  // B6
    place(9, full & (d.adverb_place_roll == 0));
    place(10, full & (d.aux_place_roll == 0));
    place(11, full);
    const int placed_with_verb = placed_count;  // the verb's end, when the line has it
    place(9, full & (d.adverb_place_roll == 1) & !ls.object_pronoun);
    const bool phrase_after_verb = full & (verb_kind_roll <= 2) & (d.pp_place_roll >= 2);
    place(5, phrase_after_verb);
    place(6, phrase_after_verb);
    place(7, phrase_after_verb & (d.pp_adj_roll < 7));
    place(8, phrase_after_verb);
    ls.phrases_after_verb += phrase_after_verb;
    ls.complements += phrase_after_verb;
    const int pp2_place_roll = full ? draw(0, 10) : 0;
    const bool second_phrase = full & (pp2_place_roll < 7) & !ls.object_verb;
    for (int k = 12; k <= 15; ++k) place(k, second_phrase);
    ls.phrases_after_verb += second_phrase;
    ls.complements += second_phrase & (verb_kind_roll < 5);
    const int object_roll = draw(0, 10);  // B7
    const bool object = ((object_roll < 8) & (ls.phrases_after_verb < 2) & (verb_kind_roll > 2)) |
                        ls.object_verb | ls.cut_short;
    place(16, object & (full | ls.noun_modifier));
    place(18, object);
    place(19, object & (full | ls.object_pronoun));
    ls.phrases_after_verb += object;
    ls.complements += object;
    const bool second_phrase_late = full & (pp2_place_roll + (ls.object_verb ? 2 : 0) > 8);  // B8
    for (int k = 12; k <= 15; ++k) place(k, second_phrase_late);
    ls.phrases_after_verb += second_phrase_late;
    ls.complements += second_phrase_late;
    place(9, (d.adverb_place_roll == 2) & (object_roll >= 5) & (ls.phrases_after_verb < 2) & full);  // B9

    // Write the words; the verb's end is where the words placed up to the
    // verb end. Each word goes out without a length check of its own: a line
    // of slots never comes near the end of the buffer.
    line.clear();
    if (opening_quote) line.push_back('"');
    line.append(question_text);
    std::size_t at = static_cast<std::size_t>(line.length);
    std::size_t verb_end = at;
    for (int p = 0; p < placed_count; ++p) {
        const PhraseSlot& word = slot[placed[static_cast<std::size_t>(p)]];
        if (at + WORD_ROOM > static_cast<std::size_t>(LINE_SIZE - 1)) {  // never
            line.length = static_cast<int16_t>(at);
            append_word(word, line);
            at = static_cast<std::size_t>(line.length);
        } else {
            at += write_word(word, line.text.data() + at);
        }
        if (p + 1 == placed_with_verb) verb_end = at;
    }
    line.length = static_cast<int16_t>(at);
    line.text[at] = '\0';
    if (full) state.verb_end = static_cast<int16_t>(verb_end);

    const bool comma =
        (ls.complements == 0 || line.length == state.verb_end) && !ls.question && !ls.exclamation;
    if (comma) state.carry = static_cast<int16_t>(draw(1, 2));  // B10
    if (comma && line.length > 0) line.text[static_cast<std::size_t>(line.length - 1)] = ',';
    if (ls.question) line.push_back('?');  // B11
    if (ls.exclamation) line.push_back('!');
    if (state.quoted && state.carry == 0) line.push_back('"');
    if (state.carry == 2 && !ls.opened_with_conjunction) {  // B12
        PoemLine& work = state.work;
        work.clear();
        if (line.length > 0 && line.text[0] == '"') {
            work.push_back('"');
            line.text[0] = ' ';
        }
        work.append(slot[0].stem);
        work.append(slot[0].ending_view());
        work.push_back(' ');
        work.append(line.view());
        line.clear();
        line.append(work.view());
    }
}
