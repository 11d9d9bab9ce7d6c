#include "generator/line_patterns.h"

namespace {

using C = CategoryId;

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
int draw(Composing<P>& c, int low, int high) {
    return c.picks.draw(low, high);
}

// Picks that tell where the line ends (see compose_traced_line); the
// composer's own picks do not, and pay nothing for it.
template <class P>
constexpr bool TRACES_END = requires(P& p) { p.trace; };

template <class P>
PhraseSlot& slot(Composing<P>& c, Slot s) {
    return c.state.slots[static_cast<std::size_t>(s)];
}

// The slot := a word picked from the category.
template <class P>
void fill(Composing<P>& c, Slot s, CategoryId id) {
    c.picks.fill(slot(c, s), id);
}

template <class P>
void add_s(Composing<P>& c, Slot s) {
    c.picks.add_s(slot(c, s));
}

// Appends the slot's word (if any) and a blank to the line.
template <class P>
void place(Composing<P>& c, Slot s) {
    append_word(slot(c, s), c.line);
    if constexpr (TRACES_END<P>) {
        if (!slot(c, s).empty()) {
            c.picks.trace.last_slot = static_cast<int>(s);
            c.picks.trace.placed |= 1u << static_cast<unsigned>(s);
        }
    }
}

// --- Line start ---------------------------------------------------------------

// The eleven draws that open every line, all made before anything else.
template <class P>
void draw_line_start(Composing<P>& c) {
    LineDraws& rolls = c.rolls;
    rolls.conj_roll = draw(c, 0, 5);
    rolls.subj_mod_roll = draw(c, 0, 10);
    rolls.pp_adj_roll = draw(c, 0, 10);
    rolls.pp_place_roll = draw(c, 0, 5);
    rolls.number_roll = draw(c, 0, 1);
    rolls.obj_article_roll = draw(c, 0, 10);
    rolls.adverb_place_roll = draw(c, 0, 2);
    rolls.exclaim_roll = draw(c, 0, 10);
    rolls.aux_place_roll = draw(c, 0, 1);
    rolls.question_roll = draw(c, 0, 10);
    rolls.quote_roll = draw(c, 0, 10);
}

// What kind of line this is, from the opening draws and how the previous line
// ended: a line that must open with a conjunction (carry 1) is neither a
// question nor an exclamation, a line after a quoted one is no question, a
// quoted sentence stays quoted only while it runs on, and a new sentence may
// open a quote. Empties the slots and the line.
template <class P>
void start_line(Composing<P>& c) {
    CompositionState& s = c.state;
    const bool was_quoted = s.carried.quoted;
    c.decided = LineState{};
    c.decided.was_quoted = was_quoted;
    s.carried.quoted = s.carried.quoted && s.carried.carry != 0;
    c.decided.exclamation = c.rolls.exclaim_roll == 1 && s.carried.carry != 1;
    c.decided.question = c.rolls.question_roll == 1 && s.carried.carry != 1 && !was_quoted;
    if (c.rolls.quote_roll == 1 && s.carried.carry == 0) s.carried.quoted = true;
    for (PhraseSlot& word : s.slots) word.clear();
    c.line.length = 0;
}

// --- Fill: every slot the line may use, in the order of the draws -----------

// The subject, with the line's conjunction picked between the subject's two
// draws and its words. Half the subjects (subj_kind_roll 0-2) are pronouns,
// third person when singular (number_roll 0); the others are noun phrases:
// article, modifier and noun, a plural noun with its "s" and, 6 times in 11,
// a general article.
template <class P>
void fill_subject(Composing<P>& c) {
    c.rolls.subj_article_roll = draw(c, 0, 10);
    c.rolls.subj_kind_roll = draw(c, 0, 5);
    fill(c, Slot::CONJUNCTION, C::CONJUNCTIONS);
    const bool singular = c.rolls.number_roll == 0;
    if (c.rolls.subj_kind_roll < 3) {
        fill(c, Slot::SUBJECT, singular ? C::THIRD_PERSON_PRONOUNS : C::SUBJECT_PRONOUNS);
        return;
    }
    if (singular) fill(c, Slot::SUBJECT_ARTICLE, C::SINGULAR_ARTICLES);
    pick_modifier_with(c.picks, slot(c, Slot::SUBJECT_MODIFIER), slot(c, Slot::SUBJECT_MODIFIER_ADVERB));
    fill(c, Slot::SUBJECT, C::NOUNS);
    if (!singular) {
        if (c.rolls.subj_article_roll < 6) fill(c, Slot::SUBJECT_ARTICLE, C::GENERAL_ARTICLES);
        add_s(c, Slot::SUBJECT);
    }
}

// The first prepositional phrase: preposition, adjective and noun; singular
// with a singular article 7 times in 11, otherwise plural, with a general
// article when pp1_article_roll is above 5.
template <class P>
void fill_first_phrase(Composing<P>& c) {
    c.rolls.pp1_number_roll = draw(c, 0, 10);
    c.rolls.pp1_article_roll = draw(c, 0, 10);
    const bool singular = c.rolls.pp1_number_roll <= 6;
    fill(c, Slot::FIRST_PREPOSITION, C::PREPOSITIONS);
    fill(c, Slot::FIRST_ADJECTIVE, C::ADJECTIVES);
    if (singular) fill(c, Slot::FIRST_ARTICLE, C::SINGULAR_ARTICLES);
    fill(c, Slot::FIRST_NOUN, C::NOUNS);
    if (!singular) {
        if (c.rolls.pp1_article_roll > 5) fill(c, Slot::FIRST_ARTICLE, C::GENERAL_ARTICLES);
        add_s(c, Slot::FIRST_NOUN);
    }
}

// The adverb, then the verb: a prep-verb (verb_kind_roll 0-2), an obj-verb
// (3) or an active verb (4-10). Its form: progressive with an auxiliary and
// "ing" (verb_form_roll 0), past (1), or present (2-4), with "s" for a
// singular subject and in questions. An exclamation has no auxiliary and
// keeps the bare verb, unless it is a question too.
template <class P>
void fill_verb(Composing<P>& c) {
    c.rolls.verb_kind_roll = draw(c, 0, 10);
    c.rolls.verb_form_roll = draw(c, 0, 4);
    fill(c, Slot::ADVERB, C::ADVERBS);
    c.decided.object_verb = c.rolls.verb_kind_roll == 3;
    fill(c, Slot::VERB,
         c.rolls.verb_kind_roll >= 4 ? C::ACTIVE_VERBS
         : c.decided.object_verb      ? C::OBJ_VERBS
                                 : C::PREP_VERBS);
    PhraseSlot& verb = slot(c, Slot::VERB);
    if (c.decided.exclamation) {
        if (c.decided.question) c.picks.add_s(verb);
        return;
    }
    if (c.rolls.verb_form_roll == 0) {
        fill(c, Slot::AUXILIARY, C::PASSIVE_VERBS);
        c.decided.progressive = true;
        c.picks.add_ing(verb);
    } else if (c.rolls.verb_form_roll == 1) {
        c.picks.add_ed(verb);
    } else if (c.rolls.number_roll == 0 || c.decided.question) {
        c.picks.add_s(verb);
    }
}

// The second prepositional phrase, filled only when verb_kind_roll is below 5:
// a preposition and an object pronoun (pp2_kind_roll 1), or a preposition,
// adjective and noun, singular with a singular article (0) or plural (2-3)
// with a general article 6 times in 11.
template <class P>
void fill_second_phrase(Composing<P>& c) {
    c.rolls.pp2_kind_roll = draw(c, 0, 3);
    c.rolls.pp2_article_roll = draw(c, 0, 10);
    if (c.rolls.verb_kind_roll >= 5) return;
    fill(c, Slot::SECOND_PREPOSITION, C::PREPOSITIONS);
    if (c.rolls.pp2_kind_roll == 1) {
        fill(c, Slot::SECOND_NOUN, C::OBJECT_PRONOUNS);
        return;
    }
    fill(c, Slot::SECOND_NOUN, C::NOUNS);
    fill(c, Slot::SECOND_ADJECTIVE, C::ADJECTIVES);
    if (c.rolls.pp2_kind_roll == 0) {
        fill(c, Slot::SECOND_ARTICLE, C::SINGULAR_ARTICLES);
    } else {
        if (c.rolls.pp2_article_roll < 6) fill(c, Slot::SECOND_ARTICLE, C::GENERAL_ARTICLES);
        add_s(c, Slot::SECOND_NOUN);
    }
}

// The object: an object pronoun when object_kind_roll is below 5 and the verb
// is an active verb of verb_kind_roll 5 or more; otherwise a noun with its
// article and modifier, singular with a singular article (object_kind_roll
// above 6) or plural, with a general article when obj_article_roll is below 6.
template <class P>
void fill_object(Composing<P>& c) {
    c.rolls.object_kind_roll = draw(c, 0, 10);
    if (c.rolls.object_kind_roll < 5 && c.rolls.verb_kind_roll >= 5) {
        fill(c, Slot::OBJECT, C::OBJECT_PRONOUNS);
        c.decided.object_pronoun = true;
        return;
    }
    fill(c, Slot::OBJECT, C::NOUNS);
    if (c.rolls.object_kind_roll > 6) {
        fill(c, Slot::OBJECT_ARTICLE, C::SINGULAR_ARTICLES);
    } else {
        if (c.rolls.obj_article_roll < 6) fill(c, Slot::OBJECT_ARTICLE, C::GENERAL_ARTICLES);
        add_s(c, Slot::OBJECT);
    }
    c.decided.noun_modifier =
        pick_modifier_with(c.picks, slot(c, Slot::OBJECT_MODIFIER), slot(c, Slot::OBJECT_MODIFIER_ADVERB)) != 0;
}

// --- Build: the slots placed in the order of the pattern ---------------------

template <class P>
void place_first_phrase(Composing<P>& c, bool with_adjective) {
    place(c, Slot::FIRST_PREPOSITION);
    place(c, Slot::FIRST_ARTICLE);
    if (with_adjective) place(c, Slot::FIRST_ADJECTIVE);
    place(c, Slot::FIRST_NOUN);
}

template <class P>
void place_second_phrase(Composing<P>& c) {
    place(c, Slot::SECOND_PREPOSITION);
    place(c, Slot::SECOND_ARTICLE);
    place(c, Slot::SECOND_ADJECTIVE);
    place(c, Slot::SECOND_NOUN);
}

// The opening quote of a new quoted sentence; then, in place of the subject, a
// question word when a question starts a sentence, nothing in an
// exclamation, or else the subject phrase (its modifier when subj_mod_roll is
// below 9). The subject follows the conjunction when the line must open with
// it (carry 1) or conj_roll is 0, but never on the first line of a run nor
// after a conjunction put in front of the previous line (carry 2). That done,
// the previous line's ending has had its effect: carry goes back to 0.
template <class P>
void place_opening(Composing<P>& c, bool first_line) {
    CompositionState& s = c.state;
    if (s.carried.quoted && s.carried.carry == 0) c.line.push_back('"');
    if (c.decided.question && s.carried.carry == 0) {
        c.line.append(c.picks.question(s.question_words).view());
    } else if (!c.decided.exclamation) {
        if (!first_line && s.carried.carry != 2 && (c.rolls.conj_roll == 0 || s.carried.carry == 1)) {
            place(c, Slot::CONJUNCTION);
            c.decided.opened_with_conjunction = true;
        }
        place(c, Slot::SUBJECT_ARTICLE);
        if (c.rolls.subj_mod_roll < 9) {
            place(c, Slot::SUBJECT_MODIFIER_ADVERB);
            place(c, Slot::SUBJECT_MODIFIER);
        }
        place(c, Slot::SUBJECT);
    }
    s.carried.carry = 0;
}

// The first phrase before the verb (pp_place_roll 0-1), never in an
// exclamation.
template <class P>
void place_first_phrase_before_verb(Composing<P>& c) {
    if (c.rolls.pp_place_roll <= 1 && !c.decided.exclamation) place_first_phrase(c, true);
}

// The auxiliary right after the subject (aux_place_roll 1), never in an
// exclamation; cut_roll then cuts a progressive line short 5 times in 11: it
// ends with the object phrase, without its verb.
template <class P>
void place_early_auxiliary(Composing<P>& c) {
    if (c.rolls.aux_place_roll != 1 || c.decided.exclamation) return;
    place(c, Slot::AUXILIARY);
    const int cut_roll = draw(c, 0, 10);
    if (cut_roll < 5 && c.decided.progressive) c.decided.cut_short = true;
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
void place_verb_phrase(Composing<P>& c) {
    if (c.decided.cut_short) return;
    if (c.rolls.adverb_place_roll == 0) place(c, Slot::ADVERB);
    if (c.rolls.aux_place_roll == 0) place(c, Slot::AUXILIARY);
    place(c, Slot::VERB);
    c.state.carried.verb_end = c.line.length;
    if (c.rolls.adverb_place_roll == 1 && !c.decided.object_pronoun) place(c, Slot::ADVERB);
    if (c.rolls.verb_kind_roll <= 2 && c.rolls.pp_place_roll >= 2) {
        place_first_phrase(c, c.rolls.pp_adj_roll < 7);
        ++c.decided.phrases_after_verb;
        ++c.decided.complements;
    }
    c.rolls.pp2_place_roll = draw(c, 0, 10);
    if (c.rolls.pp2_place_roll < 7 && !c.decided.object_verb) {
        place_second_phrase(c);
        ++c.decided.phrases_after_verb;
        if (c.rolls.verb_kind_roll < 5) ++c.decided.complements;
    }
}

// The object phrase, after an obj-verb and in a cut-short line always, after
// any other verb but a prep-verb when object_roll is below 8 and fewer than
// two phrases follow the verb. A cut-short line keeps of it only the article
// of a noun modifier, the modifier and a pronoun object.
template <class P>
void place_object(Composing<P>& c) {
    c.rolls.object_roll = draw(c, 0, 10);
    const bool object_follows = c.rolls.object_roll < 8 && c.decided.phrases_after_verb < 2 && c.rolls.verb_kind_roll > 2;
    if (!object_follows && !c.decided.object_verb && !c.decided.cut_short) return;
    if (!c.decided.cut_short || c.decided.noun_modifier) place(c, Slot::OBJECT_ARTICLE);
    place(c, Slot::OBJECT_MODIFIER);
    if (!c.decided.cut_short || c.decided.object_pronoun) place(c, Slot::OBJECT);
    ++c.decided.phrases_after_verb;
    ++c.decided.complements;
}

// The second phrase after the object: pp2_place_roll 9 or 10, or 7 to 10
// after an obj-verb; never in a cut-short line.
template <class P>
void place_second_phrase_after_object(Composing<P>& c) {
    if (c.decided.cut_short || c.rolls.pp2_place_roll + (c.decided.object_verb ? 2 : 0) <= 8) return;
    place_second_phrase(c);
    ++c.decided.phrases_after_verb;
    ++c.decided.complements;
}

// The adverb at the end (adverb_place_roll 2) when object_roll is 5 or more
// and fewer than two phrases follow the verb; never in a cut-short line.
template <class P>
void place_end_adverb(Composing<P>& c) {
    if (c.rolls.adverb_place_roll == 2 && c.rolls.object_roll >= 5 && c.decided.phrases_after_verb < 2 && !c.decided.cut_short)
        place(c, Slot::ADVERB);
}

// --- End: the marks, and what passes to the next line ------------------------

// A statement that completes nothing after its verb, or ends right after it,
// ends with a comma in place of its last blank (an empty line has none to
// replace), and its sentence runs on: carry_roll gives 1 (the next line opens
// with its conjunction) or 2 (this line gets its conjunction in front).
template <class P>
void end_with_comma(Composing<P>& c) {
    if constexpr (TRACES_END<P>) c.picks.trace.length_at_comma = c.line.length;
    if (c.decided.question || c.decided.exclamation) return;
    if (c.decided.complements != 0 && c.line.length != c.state.carried.verb_end) return;
    if (c.line.length > 0) c.line.text[static_cast<std::size_t>(c.line.length - 1)] = ',';
    if constexpr (TRACES_END<P>) {
        if (c.picks.forced.carry != 0) {  // no draw: the carry was chosen with the last word
            c.state.carried.carry = c.picks.forced.carry;
            return;
        }
    }
    c.state.carried.carry = static_cast<int16_t>(draw(c, 1, 2));
}

// "?" for a question, "!" for an exclamation, then the closing quote of a
// quoted sentence that ends here.
template <class P>
void add_closing_marks(Composing<P>& c) {
    if (c.decided.question) c.line.push_back('?');
    if (c.decided.exclamation) c.line.push_back('!');
    if (c.state.carried.quoted && c.state.carried.carry == 0) c.line.push_back('"');
}

// A line that runs on with carry 2 and did not open with its conjunction gets
// it in front: the conjunction and a blank, then the line. An opening quote
// moves before the conjunction and leaves a blank in its place.
template <class P>
void put_conjunction_in_front(Composing<P>& c) {
    if (c.state.carried.carry != 2 || c.decided.opened_with_conjunction) return;
    if constexpr (TRACES_END<P>) c.picks.trace.conjunction_in_front = true;
    PoemLine& work = c.state.work;
    work.clear();
    if (c.line.length > 0 && c.line.text[0] == '"') {
        work.push_back('"');
        c.line.text[0] = ' ';
    }
    work.append(slot(c, Slot::CONJUNCTION).text());
    work.push_back(' ');
    work.append(c.line.view());
    c.line.length = 0;
    c.line.append(work.view());
}

// Composes one line with these picks: its kind, every word it may use, the
// words it has in the order of the pattern, its marks.
template <class P>
void compose(Composing<P>& c, bool first_line) {
    // What kind of line this is.
    draw_line_start(c);
    start_line(c);

    // Every word the line may use, each slot picked and inflected.
    fill_subject(c);
    fill_first_phrase(c);
    fill_verb(c);
    fill_second_phrase(c);
    fill_object(c);

    // The words the line has, in the order of the pattern.
    place_opening(c, first_line);
    place_first_phrase_before_verb(c);
    place_early_auxiliary(c);
    place_verb_phrase(c);
    place_object(c);
    place_second_phrase_after_object(c);
    place_end_adverb(c);

    // Its marks, and how the next line begins.
    end_with_comma(c);
    add_closing_marks(c);
    put_conjunction_in_front(c);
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

int16_t compose_line_text(CompositionState& state, Vocabulary& vocab, std::span<char, LINE_SIZE> out, int64_t i) {
    // Settled once a run, not tested at every pick.
    if (i == 0) state.carried.picks = plan_picks(vocab, state.question_words);
    LineText line{out, 0};
    // The source is chosen once a line, not tested at every draw.
    if (state.carried.picks.plain && !state.rng.scripted && !state.rng.record) {
        RandomState& generator = state.rng.generator;
        random_reserve(generator, MAX_LINE_DRAWS);
        PlainPicks picks{generator.words.data() + generator.next, vocab, state.carried.picks};
        Composing<PlainPicks> c{state, picks, line, state.carried.line, {}};
        compose(c, i == 0);
        generator.next = static_cast<std::size_t>(picks.values - generator.words.data());
    } else {
        CheckedPicks picks{state.rng, vocab};
        Composing<CheckedPicks> c{state, picks, line, state.carried.line, {}};
        compose(c, i == 0);
    }
    return line.length;
}

bool compose_traced_line(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i, LineEndTrace& trace,
                         const ForcedEnd& forced) {
    if (i == 0) state.carried.picks = plan_picks(vocab, state.question_words);
    if (!state.carried.picks.plain || state.rng.scripted || state.rng.record) return false;
    trace = LineEndTrace{};
    LineText text{line.text, 0};
    RandomState& generator = state.rng.generator;
    random_reserve(generator, MAX_LINE_DRAWS);
    const PhraseSlot* forced_slot =
        forced.word != nullptr && forced.slot >= 0 && forced.slot < SLOT_COUNT ? &state.slots[static_cast<std::size_t>(forced.slot)] : nullptr;
    TracedPicks picks{
        {generator.words.data() + generator.next, vocab, state.carried.picks}, trace, forced, forced_slot, state.slots.data()};
    Composing<TracedPicks> c{state, picks, text, state.carried.line, {}};
    compose(c, i == 0);
    generator.next = static_cast<std::size_t>(picks.values - generator.words.data());
    line.length = text.length;
    line.text[static_cast<std::size_t>(line.length)] = '\0';
    return true;
}
