#include "generator/line_patterns.h"

namespace {

// The draws of one line that its steps read, named as in the pattern and
// listed in the order they are made: the eleven that open every line, those
// of the fill, and those made while the line is built.
struct LineDraws {
    int conj_roll = 0;
    int subj_mod_roll = 0;
    int pp_adj_roll = 0;
    int pp_place_roll = 0;
    int number_roll = 0;
    int obj_article_roll = 0;
    int adverb_place_roll = 0;
    int exclaim_roll = 0;
    int aux_place_roll = 0;
    int question_roll = 0;
    int quote_roll = 0;

    int subj_article_roll = 0;
    int subj_kind_roll = 0;
    int pp1_number_roll = 0;
    int pp1_article_roll = 0;
    int verb_kind_roll = 0;
    int verb_form_roll = 0;
    int pp2_kind_roll = 0;
    int pp2_article_roll = 0;
    int object_kind_roll = 0;

    int pp2_place_roll = 0;
    int object_roll = 0;
};

// What the steps of one line work on; `picks` draws and picks the words
// (word_picks.h), chosen once for the line.
template <class Picks>
struct Composing {
    CompositionState& state;
    Picks& picks;
    LineText& line;
    LineState& decided;  // what is decided about the line
    LineDraws rolls;     // the line's draws, kept for the decisions after them
};

template <class P>
int draw(Composing<P>& composing, int low, int high) {
    return composing.picks.draw(low, high);
}

// Picks that tell where the line ends (see compose_traced_line); the
// composer's own picks do not, and pay nothing for it.
template <class P>
constexpr bool TRACES_END = requires(P& p) {
    p.trace;
};

template <class P>
PhraseSlot& slot(Composing<P>& composing, Slot which) {
    return composing.state.slots[static_cast<std::size_t>(which)];
}

// The slot := a word picked from the category.
template <class P>
void fill(Composing<P>& composing, Slot which, CategoryId id) {
    composing.picks.fill(slot(composing, which), id);
}

template <class P>
void add_s(Composing<P>& composing, Slot which) {
    composing.picks.add_s(slot(composing, which));
}

// Appends the slot's word (if any) and a blank to the line.
template <class P>
void place(Composing<P>& composing, Slot which) {
    append_word(slot(composing, which), composing.line);
    if constexpr (TRACES_END<P>) {
        if (!slot(composing, which).empty()) {
            composing.picks.trace.last_slot = static_cast<int>(which);
            composing.picks.trace.placed |= 1u << static_cast<unsigned>(which);
        }
    }
}

// --- Line start ---------------------------------------------------------------

// The eleven draws that open every line, all made before anything else.
template <class P>
void draw_line_start(Composing<P>& composing) {
    LineDraws& rolls = composing.rolls;
    rolls.conj_roll = draw(composing, 0, 5);
    rolls.subj_mod_roll = draw(composing, 0, 10);
    rolls.pp_adj_roll = draw(composing, 0, 10);
    rolls.pp_place_roll = draw(composing, 0, 5);
    rolls.number_roll = draw(composing, 0, 1);
    rolls.obj_article_roll = draw(composing, 0, 10);
    rolls.adverb_place_roll = draw(composing, 0, 2);
    rolls.exclaim_roll = draw(composing, 0, 10);
    rolls.aux_place_roll = draw(composing, 0, 1);
    rolls.question_roll = draw(composing, 0, 10);
    rolls.quote_roll = draw(composing, 0, 10);
}

// What kind of line this is, from the opening draws and how the previous line
// ended: a line that must open with a conjunction (carry 1) is neither a
// question nor an exclamation, a line after a quoted one is no question, a
// quoted sentence stays quoted only while it runs on, and a new sentence may
// open a quote. Empties the slots and the line.
template <class P>
void start_line(Composing<P>& composing) {
    CompositionState& state = composing.state;
    const bool was_quoted = state.carried.quoted;
    composing.decided = LineState{};
    composing.decided.was_quoted = was_quoted;
    state.carried.quoted = state.carried.quoted && state.carried.carry != 0;
    composing.decided.exclamation = composing.rolls.exclaim_roll == 1 && state.carried.carry != 1;
    composing.decided.question =
        composing.rolls.question_roll == 1 && state.carried.carry != 1 && !was_quoted;
    if (composing.rolls.quote_roll == 1 && state.carried.carry == 0) state.carried.quoted = true;
    for (PhraseSlot& word : state.slots) word.clear();
    composing.line.length = 0;
}

// --- Fill: every slot the line may use, in the order of the draws -----------

// The subject, with the line's conjunction picked between the subject's two
// draws and its words. Half the subjects (subj_kind_roll 0-2) are pronouns,
// third person when singular (number_roll 0); the others are noun phrases:
// article, modifier and noun, a plural noun with its "s" and, 6 times in 11,
// a general article.
template <class P>
void fill_subject(Composing<P>& composing) {
    composing.rolls.subj_article_roll = draw(composing, 0, 10);
    composing.rolls.subj_kind_roll = draw(composing, 0, 5);
    fill(composing, Slot::CONJUNCTION, CategoryId::CONJUNCTIONS);
    const bool singular = composing.rolls.number_roll == 0;
    if (composing.rolls.subj_kind_roll < 3) {
        fill(composing, Slot::SUBJECT,
             singular ? CategoryId::THIRD_PERSON_PRONOUNS : CategoryId::SUBJECT_PRONOUNS);
        return;
    }
    if (singular) fill(composing, Slot::SUBJECT_ARTICLE, CategoryId::SINGULAR_ARTICLES);
    pick_modifier_with(composing.picks, slot(composing, Slot::SUBJECT_MODIFIER),
                       slot(composing, Slot::SUBJECT_MODIFIER_ADVERB));
    fill(composing, Slot::SUBJECT, CategoryId::NOUNS);
    if (!singular) {
        if (composing.rolls.subj_article_roll < 6)
            fill(composing, Slot::SUBJECT_ARTICLE, CategoryId::GENERAL_ARTICLES);
        add_s(composing, Slot::SUBJECT);
    }
}

// The first prepositional phrase: preposition, adjective and noun; singular
// with a singular article 7 times in 11, otherwise plural, with a general
// article when pp1_article_roll is above 5.
template <class P>
void fill_first_phrase(Composing<P>& composing) {
    composing.rolls.pp1_number_roll = draw(composing, 0, 10);
    composing.rolls.pp1_article_roll = draw(composing, 0, 10);
    const bool singular = composing.rolls.pp1_number_roll <= 6;
    fill(composing, Slot::FIRST_PREPOSITION, CategoryId::PREPOSITIONS);
    fill(composing, Slot::FIRST_ADJECTIVE, CategoryId::ADJECTIVES);
    if (singular) fill(composing, Slot::FIRST_ARTICLE, CategoryId::SINGULAR_ARTICLES);
    fill(composing, Slot::FIRST_NOUN, CategoryId::NOUNS);
    if (!singular) {
        if (composing.rolls.pp1_article_roll > 5)
            fill(composing, Slot::FIRST_ARTICLE, CategoryId::GENERAL_ARTICLES);
        add_s(composing, Slot::FIRST_NOUN);
    }
}

// The adverb, then the verb: a prep-verb (verb_kind_roll 0-2), an obj-verb
// (3) or an active verb (4-10). Its form: progressive with an auxiliary and
// "ing" (verb_form_roll 0), past (1), or present (2-4), with "s" for a
// singular subject and in questions. An exclamation has no auxiliary and
// keeps the bare verb, unless it is a question too.
template <class P>
void fill_verb(Composing<P>& composing) {
    composing.rolls.verb_kind_roll = draw(composing, 0, 10);
    composing.rolls.verb_form_roll = draw(composing, 0, 4);
    fill(composing, Slot::ADVERB, CategoryId::ADVERBS);
    composing.decided.object_verb = composing.rolls.verb_kind_roll == 3;
    fill(composing, Slot::VERB,
         composing.rolls.verb_kind_roll >= 4 ? CategoryId::ACTIVE_VERBS
         : composing.decided.object_verb     ? CategoryId::OBJ_VERBS
                                             : CategoryId::PREP_VERBS);
    PhraseSlot& verb = slot(composing, Slot::VERB);
    if (composing.decided.exclamation) {
        if (composing.decided.question) composing.picks.add_s(verb);
        return;
    }
    if (composing.rolls.verb_form_roll == 0) {
        fill(composing, Slot::AUXILIARY, CategoryId::PASSIVE_VERBS);
        composing.decided.progressive = true;
        composing.picks.add_ing(verb);
    } else if (composing.rolls.verb_form_roll == 1) {
        composing.picks.add_ed(verb);
    } else if (composing.rolls.number_roll == 0 || composing.decided.question) {
        composing.picks.add_s(verb);
    }
}

// The second prepositional phrase, filled only when verb_kind_roll is below 5:
// a preposition and an object pronoun (pp2_kind_roll 1), or a preposition,
// adjective and noun, singular with a singular article (0) or plural (2-3)
// with a general article 6 times in 11.
template <class P>
void fill_second_phrase(Composing<P>& composing) {
    composing.rolls.pp2_kind_roll = draw(composing, 0, 3);
    composing.rolls.pp2_article_roll = draw(composing, 0, 10);
    if (composing.rolls.verb_kind_roll >= 5) return;
    fill(composing, Slot::SECOND_PREPOSITION, CategoryId::PREPOSITIONS);
    if (composing.rolls.pp2_kind_roll == 1) {
        fill(composing, Slot::SECOND_NOUN, CategoryId::OBJECT_PRONOUNS);
        return;
    }
    fill(composing, Slot::SECOND_NOUN, CategoryId::NOUNS);
    fill(composing, Slot::SECOND_ADJECTIVE, CategoryId::ADJECTIVES);
    if (composing.rolls.pp2_kind_roll == 0) {
        fill(composing, Slot::SECOND_ARTICLE, CategoryId::SINGULAR_ARTICLES);
    } else {
        if (composing.rolls.pp2_article_roll < 6)
            fill(composing, Slot::SECOND_ARTICLE, CategoryId::GENERAL_ARTICLES);
        add_s(composing, Slot::SECOND_NOUN);
    }
}

// The object: an object pronoun when object_kind_roll is below 5 and the verb
// is an active verb of verb_kind_roll 5 or more; otherwise a noun with its
// article and modifier, singular with a singular article (object_kind_roll
// above 6) or plural, with a general article when obj_article_roll is below 6.
template <class P>
void fill_object(Composing<P>& composing) {
    composing.rolls.object_kind_roll = draw(composing, 0, 10);
    if (composing.rolls.object_kind_roll < 5 && composing.rolls.verb_kind_roll >= 5) {
        fill(composing, Slot::OBJECT, CategoryId::OBJECT_PRONOUNS);
        composing.decided.object_pronoun = true;
        return;
    }
    fill(composing, Slot::OBJECT, CategoryId::NOUNS);
    if (composing.rolls.object_kind_roll > 6) {
        fill(composing, Slot::OBJECT_ARTICLE, CategoryId::SINGULAR_ARTICLES);
    } else {
        if (composing.rolls.obj_article_roll < 6)
            fill(composing, Slot::OBJECT_ARTICLE, CategoryId::GENERAL_ARTICLES);
        add_s(composing, Slot::OBJECT);
    }
    composing.decided.noun_modifier =
        pick_modifier_with(composing.picks, slot(composing, Slot::OBJECT_MODIFIER),
                           slot(composing, Slot::OBJECT_MODIFIER_ADVERB)) != 0;
}

// --- Build: the slots placed in the order of the pattern ---------------------

template <class P>
void place_first_phrase(Composing<P>& composing, bool with_adjective) {
    place(composing, Slot::FIRST_PREPOSITION);
    place(composing, Slot::FIRST_ARTICLE);
    if (with_adjective) place(composing, Slot::FIRST_ADJECTIVE);
    place(composing, Slot::FIRST_NOUN);
}

template <class P>
void place_second_phrase(Composing<P>& composing) {
    place(composing, Slot::SECOND_PREPOSITION);
    place(composing, Slot::SECOND_ARTICLE);
    place(composing, Slot::SECOND_ADJECTIVE);
    place(composing, Slot::SECOND_NOUN);
}

// The opening quote of a new quoted sentence; then, in place of the subject, a
// question word when a question starts a sentence, nothing in an
// exclamation, or else the subject phrase (its modifier when subj_mod_roll is
// below 9). The subject follows the conjunction when the line must open with
// it (carry 1) or conj_roll is 0, but never on the first line of a run nor
// after a conjunction put in front of the previous line (carry 2). That done,
// the previous line's ending has had its effect: carry goes back to 0.
template <class P>
void place_opening(Composing<P>& composing, bool first_line) {
    CompositionState& state = composing.state;
    if (state.carried.quoted && state.carried.carry == 0) composing.line.push_back('"');
    if (composing.decided.question && state.carried.carry == 0) {
        composing.line.append(composing.picks.question(state.question_words).view());
    } else if (!composing.decided.exclamation) {
        if (!first_line && state.carried.carry != 2 &&
            (composing.rolls.conj_roll == 0 || state.carried.carry == 1)) {
            place(composing, Slot::CONJUNCTION);
            composing.decided.opened_with_conjunction = true;
        }
        place(composing, Slot::SUBJECT_ARTICLE);
        if (composing.rolls.subj_mod_roll < 9) {
            place(composing, Slot::SUBJECT_MODIFIER_ADVERB);
            place(composing, Slot::SUBJECT_MODIFIER);
        }
        place(composing, Slot::SUBJECT);
    }
    state.carried.carry = 0;
}

// The first phrase before the verb (pp_place_roll 0-1), never in an
// exclamation.
template <class P>
void place_first_phrase_before_verb(Composing<P>& composing) {
    if (composing.rolls.pp_place_roll <= 1 && !composing.decided.exclamation)
        place_first_phrase(composing, true);
}

// The auxiliary right after the subject (aux_place_roll 1), never in an
// exclamation; cut_roll then cuts a progressive line short 5 times in 11: it
// ends with the object phrase, without its verb.
template <class P>
void place_early_auxiliary(Composing<P>& composing) {
    if (composing.rolls.aux_place_roll != 1 || composing.decided.exclamation) return;
    place(composing, Slot::AUXILIARY);
    const int cut_roll = draw(composing, 0, 10);
    if (cut_roll < 5 && composing.decided.progressive) composing.decided.cut_short = true;
}

// Unless the line is cut short: the adverb before the verb (adverb_place_roll
// 0), the auxiliary when it did not follow the subject, the verb (the line's
// length now is the verb's end), the adverb after the verb (adverb_place_roll
// 1) unless an object pronoun follows, the first phrase after a prep-verb
// (pp_place_roll 2-5, its adjective when pp_adj_roll is below 7), and the
// second phrase when pp2_place_roll is below 7 and the verb is no obj-verb.
// The phrases count as after the verb; the second only completes the clause
// when it was filled.
template <class P>
void place_verb_phrase(Composing<P>& composing) {
    if (composing.decided.cut_short) return;
    if (composing.rolls.adverb_place_roll == 0) place(composing, Slot::ADVERB);
    if (composing.rolls.aux_place_roll == 0) place(composing, Slot::AUXILIARY);
    place(composing, Slot::VERB);
    composing.state.carried.verb_end = composing.line.length;
    if (composing.rolls.adverb_place_roll == 1 && !composing.decided.object_pronoun)
        place(composing, Slot::ADVERB);
    if (composing.rolls.verb_kind_roll <= 2 && composing.rolls.pp_place_roll >= 2) {
        place_first_phrase(composing, composing.rolls.pp_adj_roll < 7);
        ++composing.decided.phrases_after_verb;
        ++composing.decided.complements;
    }
    composing.rolls.pp2_place_roll = draw(composing, 0, 10);
    if (composing.rolls.pp2_place_roll < 7 && !composing.decided.object_verb) {
        place_second_phrase(composing);
        ++composing.decided.phrases_after_verb;
        if (composing.rolls.verb_kind_roll < 5) ++composing.decided.complements;
    }
}

// The object phrase, after an obj-verb and in a cut-short line always, after
// any other verb but a prep-verb when object_roll is below 8 and fewer than
// two phrases follow the verb. A cut-short line keeps of it only the article
// of a noun modifier, the modifier and a pronoun object.
template <class P>
void place_object(Composing<P>& composing) {
    composing.rolls.object_roll = draw(composing, 0, 10);
    const bool object_follows = composing.rolls.object_roll < 8 && composing.decided.phrases_after_verb < 2 &&
                                composing.rolls.verb_kind_roll > 2;
    if (!object_follows && !composing.decided.object_verb && !composing.decided.cut_short) return;
    if (!composing.decided.cut_short || composing.decided.noun_modifier)
        place(composing, Slot::OBJECT_ARTICLE);
    place(composing, Slot::OBJECT_MODIFIER);
    if (!composing.decided.cut_short || composing.decided.object_pronoun) place(composing, Slot::OBJECT);
    ++composing.decided.phrases_after_verb;
    ++composing.decided.complements;
}

// The second phrase after the object: pp2_place_roll 9 or 10, or 7 to 10
// after an obj-verb; never in a cut-short line.
template <class P>
void place_second_phrase_after_object(Composing<P>& composing) {
    if (composing.decided.cut_short ||
        composing.rolls.pp2_place_roll + (composing.decided.object_verb ? 2 : 0) <= 8)
        return;
    place_second_phrase(composing);
    ++composing.decided.phrases_after_verb;
    ++composing.decided.complements;
}

// The adverb at the end (adverb_place_roll 2) when object_roll is 5 or more
// and fewer than two phrases follow the verb; never in a cut-short line.
template <class P>
void place_end_adverb(Composing<P>& composing) {
    if (composing.rolls.adverb_place_roll == 2 && composing.rolls.object_roll >= 5 &&
        composing.decided.phrases_after_verb < 2 && !composing.decided.cut_short)
        place(composing, Slot::ADVERB);
}

// --- End: the marks, and what passes to the next line ------------------------

// A statement that completes nothing after its verb, or ends right after it,
// ends with a comma in place of its last blank (an empty line has none to
// replace), and its sentence runs on: carry_roll gives 1 (the next line opens
// with its conjunction) or 2 (this line gets its conjunction in front).
template <class P>
void end_with_comma(Composing<P>& composing) {
    if constexpr (TRACES_END<P>) composing.picks.trace.length_at_comma = composing.line.length;
    if (composing.decided.question || composing.decided.exclamation) return;
    if (composing.decided.complements != 0 && composing.line.length != composing.state.carried.verb_end)
        return;
    if (composing.line.length > 0)
        composing.line.text[static_cast<std::size_t>(composing.line.length - 1)] = ',';
    if constexpr (TRACES_END<P>) {
        if (composing.picks.forced.carry != 0) {  // no draw: the carry was chosen with the last word
            composing.state.carried.carry = composing.picks.forced.carry;
            return;
        }
    }
    composing.state.carried.carry = static_cast<int16_t>(draw(composing, 1, 2));
}

// "?" for a question, "!" for an exclamation, then the closing quote of a
// quoted sentence that ends here.
template <class P>
void add_closing_marks(Composing<P>& composing) {
    if (composing.decided.question) composing.line.push_back('?');
    if (composing.decided.exclamation) composing.line.push_back('!');
    if (composing.state.carried.quoted && composing.state.carried.carry == 0) composing.line.push_back('"');
}

// A line that runs on with carry 2 and did not open with its conjunction gets
// it in front: the conjunction and a blank, then the line. An opening quote
// moves before the conjunction and leaves a blank in its place.
template <class P>
void put_conjunction_in_front(Composing<P>& composing) {
    if (composing.state.carried.carry != 2 || composing.decided.opened_with_conjunction) return;
    if constexpr (TRACES_END<P>) composing.picks.trace.conjunction_in_front = true;
    PoemLine& work = composing.state.work;
    work.clear();
    if (composing.line.length > 0 && composing.line.text[0] == '"') {
        work.push_back('"');
        composing.line.text[0] = ' ';
    }
    work.append(slot(composing, Slot::CONJUNCTION).text());
    work.push_back(' ');
    work.append(composing.line.view());
    composing.line.length = 0;
    composing.line.append(work.view());
}

// Composes one line with these picks: its kind, every word it may use, the
// words it has in the order of the pattern, its marks.
template <class P>
void compose(Composing<P>& composing, bool first_line) {
    // What kind of line this is.
    draw_line_start(composing);
    start_line(composing);

    // Every word the line may use, each slot picked and inflected.
    fill_subject(composing);
    fill_first_phrase(composing);
    fill_verb(composing);
    fill_second_phrase(composing);
    fill_object(composing);

    // The words the line has, in the order of the pattern.
    place_opening(composing, first_line);
    place_first_phrase_before_verb(composing);
    place_early_auxiliary(composing);
    place_verb_phrase(composing);
    place_object(composing);
    place_second_phrase_after_object(composing);
    place_end_adverb(composing);

    // Its marks, and how the next line begins.
    end_with_comma(composing);
    add_closing_marks(composing);
    put_conjunction_in_front(composing);
}

// The plain picks, telling where the line ends, and giving the forced slot
// its forced word after the draws of its pick.
struct TracedPicks : PlainPicks {
    LineEndTrace& trace;
    const ForcedEnd& forced;
    const PhraseSlot* forced_slot;
    const PhraseSlot* slots;  // the state's, where the slot's number is counted from

    void fill(PhraseSlot& slot, CategoryId id) {
        PlainPicks::fill(slot, id);
        trace.category[static_cast<std::size_t>(&slot - slots)] = id;
        if (&slot == forced_slot) slot.word = forced.word;
    }
    const Word& question(const Category& question_words) {
        const Word& word = PlainPicks::question(question_words);
        trace.question = &word;
        return word;
    }
};

}  // namespace

[[gnu::noinline]] void append_slot_text(const PhraseSlot& slot, LineText& line) {
    if (slot.empty()) return;
    line.append(slot.text());
    line.push_back(' ');
}

void composition_start_run(CompositionState& state, int n) {
    state.carried.carry = 0;
    state.carried.quoted = false;
    state.carried.verb_end.reset();
    state.question_words = make_question_words();
    state.carried.line = LineState{};
    state.carried.picks = PickPlan{};
    for (int j = 0; j < n && j < MAX_POEM_LINES; ++j) state.poem_lines[static_cast<std::size_t>(j)].clear();
}

void compose_line(CompositionState& state, Vocabulary& vocab, int i) {
    if (i < 0 || i >= MAX_POEM_LINES) return;
    compose_line_into(state, vocab, state.poem_lines[static_cast<std::size_t>(i)], i);
}

void compose_line_into(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i) {
    line.length = compose_line_text(state, vocab, line.text, i);
    line.text[static_cast<std::size_t>(line.length)] = '\0';
}

int16_t compose_line_text(CompositionState& state, Vocabulary& vocab, std::span<char, LINE_SIZE> out,
                          int64_t i) {
    // Settled once a run, not tested at every pick.
    if (i == 0) state.carried.picks = plan_picks(vocab, state.question_words);
    LineText line{out, 0};
    // The source is chosen once a line, not tested at every draw.
    if (state.carried.picks.plain && !state.rng.scripted && !state.rng.record) {
        RandomState& generator = state.rng.generator;
        random_reserve(generator, MAX_LINE_DRAWS);
        PlainPicks picks{generator.words.data() + generator.next, vocab, state.carried.picks};
        Composing<PlainPicks> composing{state, picks, line, state.carried.line, {}};
        compose(composing, i == 0);
        generator.next = static_cast<std::size_t>(picks.values - generator.words.data());
    } else {
        CheckedPicks picks{state.rng, vocab};
        Composing<CheckedPicks> composing{state, picks, line, state.carried.line, {}};
        compose(composing, i == 0);
    }
    return line.length;
}

bool compose_traced_line(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i,
                         LineEndTrace& trace, const ForcedEnd& forced) {
    if (i == 0) state.carried.picks = plan_picks(vocab, state.question_words);
    if (!state.carried.picks.plain || state.rng.scripted || state.rng.record) return false;
    trace = LineEndTrace{};
    LineText text{line.text, 0};
    RandomState& generator = state.rng.generator;
    random_reserve(generator, MAX_LINE_DRAWS);
    const PhraseSlot* forced_slot = forced.word != nullptr && forced.slot >= 0 && forced.slot < SLOT_COUNT
                                        ? &state.slots[static_cast<std::size_t>(forced.slot)]
                                        : nullptr;
    TracedPicks picks{{generator.words.data() + generator.next, vocab, state.carried.picks},
                      trace,
                      forced,
                      forced_slot,
                      state.slots.data()};
    Composing<TracedPicks> composing{state, picks, text, state.carried.line, {}};
    compose(composing, i == 0);
    generator.next = static_cast<std::size_t>(picks.values - generator.words.data());
    line.length = text.length;
    line.text[static_cast<std::size_t>(line.length)] = '\0';
    return true;
}
