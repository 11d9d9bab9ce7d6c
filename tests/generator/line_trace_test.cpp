// Lines traced draw by draw: given these draws, exactly this line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/line_patterns.h"
#include "generator_fixtures.h"

namespace {

constexpr CategoryId ACT = CategoryId::ACTIVE_VERBS, PREPV = CategoryId::PREP_VERBS,
                     PASS = CategoryId::PASSIVE_VERBS, OBJV = CategoryId::OBJ_VERBS,
                     ADJ = CategoryId::ADJECTIVES, ADV = CategoryId::ADVERBS, NOUN = CategoryId::NOUNS,
                     CONJ = CategoryId::CONJUNCTIONS, PREP = CategoryId::PREPOSITIONS,
                     GART = CategoryId::GENERAL_ARTICLES, SART = CategoryId::SINGULAR_ARTICLES,
                     SPRON = CategoryId::SUBJECT_PRONOUNS, TPRON = CategoryId::THIRD_PERSON_PRONOUNS,
                     OPRON = CategoryId::OBJECT_PRONOUNS;

// Composes lines 0, 1, ... of a fresh run with the draws of `trace`; checks
// that exactly those draws were made, in that order and with those ranges.
std::vector<std::string> compose_traced(Vocabulary& vocab, const Trace& trace, int lines,
                                        CompositionState& state) {
    composition_start_run(state, lines);
    state.rng = trace.source();
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i) {
        compose_line(state, vocab, i);
        out.emplace_back(state.poem_lines[static_cast<std::size_t>(i)].view());
    }
    EXPECT_FALSE(state.rng.exhausted) << "more draws than scripted: " << describe(state.rng.log);
    EXPECT_TRUE(same_draws(state.rng.log, trace.draws))
        << "made:     " << describe(state.rng.log) << "\nexpected: " << describe(trace.draws);
    return out;
}

struct Traced {
    Vocabulary vocab = plain_vocabulary();
    CompositionState state;
};

TEST(LineTrace, StatementWithNounSubjectAndNounObject) {
    Traced t;
    Trace tr;
    tr.start({0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0});
    tr.d(0, 10, 0).d(0, 5, 3);                              // subject: a noun phrase
    tr.w({CONJ, SART});                                     // conjunction, singular article
    tr.d(0, 6, 4).d(0, 3, 1).d(0, 10, 0).w({ADV, ADJ});     // modifier: adverb, adjective
    tr.w({NOUN});                                           // subject noun
    tr.d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});  // first phrase: singular
    tr.d(0, 10, 5).d(0, 4, 2).w({ADV, ACT});                // verb: active, present
    tr.d(0, 3, 0).d(0, 10, 0);                              // second phrase: not filled
    tr.d(0, 10, 8).w({NOUN, SART});                         // object: noun, singular article
    tr.d(0, 6, 2).d(0, 3, 1).d(0, 10, 1).w({NOUN});         // object modifier: noun with 's
    tr.d(0, 10, 7);                                         // pp2_place_roll
    tr.d(0, 10, 6);                                         // object_roll
    const auto lines = compose_traced(t.vocab, tr, 1, t.state);
    EXPECT_EQ(lines[0], "a slowly red dog under a red dog walks a dog's dog slowly ");
    EXPECT_EQ(t.state.carried.carry, 0);
}

TEST(LineTrace, QuestionWithObjectPronoun) {
    Traced t;
    Trace tr;
    tr.start({3, 9, 0, 4, 1, 0, 1, 0, 1, 1, 0});
    tr.d(0, 10, 0).d(0, 5, 0).w({CONJ, SPRON});             // subject: a pronoun
    tr.d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});  // first phrase
    tr.d(0, 10, 7).d(0, 4, 4).w({ADV, ACT});                // verb: active, present
    tr.d(0, 3, 0).d(0, 10, 0);                              // second phrase: draws only
    tr.d(0, 10, 2).w({OPRON});                              // object: a pronoun, no modifier draws
    tr.d(0, 100, 0).d(0, 1, 1);                             // question word "who "
    tr.d(0, 10, 0);                                         // cut_roll (not progressive)
    tr.d(0, 10, 3);                                         // pp2_place_roll
    tr.d(0, 10, 2);                                         // object_roll
    const auto lines = compose_traced(t.vocab, tr, 1, t.state);
    // The adverb right after the verb is left out before a pronoun object.
    EXPECT_EQ(lines[0], "who walks him ?");
    EXPECT_TRUE(t.state.carried.line.question);
}

TEST(LineTrace, ExclamationWithPrepVerb) {
    Traced t;
    Trace tr;
    tr.start({0, 0, 8, 3, 0, 0, 0, 1, 1, 0, 0});
    tr.d(0, 10, 0).d(0, 5, 5).w({CONJ, SART});              // subject: a noun phrase
    tr.d(0, 6, 0).d(0, 3, 0).d(0, 10, 0).w({ACT, NOUN});    // modifier: present participle
    tr.d(0, 10, 8).d(0, 10, 6).w({PREP, ADJ, NOUN, GART});  // first phrase: plural, general article
    tr.d(0, 10, 1).d(0, 4, 0).w({ADV, PREPV});              // verb: prep-verb; no auxiliary
    tr.d(0, 3, 1).d(0, 10, 0).w({PREP, OPRON});             // second phrase: object pronoun
    tr.d(0, 10, 5).w({NOUN, GART});                         // object: noun, general article
    tr.d(0, 6, 6).d(0, 3, 1).d(0, 10, 0).w({ADV, ADJ});     // object modifier
    tr.d(0, 10, 9);                                         // pp2_place_roll (no cut_roll)
    tr.d(0, 10, 0);                                         // object_roll
    const auto lines = compose_traced(t.vocab, tr, 1, t.state);
    EXPECT_EQ(lines[0], "slowly look under the dogs under him !");
    EXPECT_EQ(t.state.carried.carry, 0);
}

TEST(LineTrace, QuotedQuestionAndExclamation) {
    Traced t;
    Trace tr;
    tr.start({1, 0, 0, 0, 1, 9, 2, 1, 0, 1, 1});
    tr.d(0, 10, 0).d(0, 5, 1).w({CONJ, SPRON});             // subject: a pronoun
    tr.d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});  // first phrase
    tr.d(0, 10, 10).d(0, 4, 1).w({ADV, ACT});               // verb: active, past: overruled by the question
    tr.d(0, 3, 2).d(0, 10, 3);                              // second phrase: draws only
    tr.d(0, 10, 9).w({NOUN, SART});                         // object: noun, singular article
    tr.d(0, 6, 3).d(0, 3, 1).d(0, 10, 5).w({NOUN});         // object modifier: noun, no adverb
    tr.d(0, 100, 0).d(0, 1, 0);                             // "what "
    tr.d(0, 10, 0).d(0, 10, 5);                             // pp2_place_roll, object_roll
    const auto lines = compose_traced(t.vocab, tr, 1, t.state);
    EXPECT_EQ(lines[0], "\"what walks a dog dog ?!\"");
}

TEST(LineTrace, ProgressiveLineCutShortAfterTheEarlyAuxiliary) {
    Traced t;
    Trace tr;
    tr.start({0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});
    tr.d(0, 10, 0).d(0, 5, 2).w({CONJ, TPRON});             // subject: a pronoun, singular
    tr.d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});  // first phrase
    tr.d(0, 10, 4).d(0, 4, 0).w({ADV, ACT, PASS});          // verb: active, progressive
    tr.d(0, 3, 0).d(0, 10, 0).w({PREP, NOUN, ADJ, SART});   // second phrase: singular
    tr.d(0, 10, 0).w({NOUN, GART});                         // object: noun, general article
    tr.d(0, 6, 2).d(0, 3, 0).d(0, 10, 2).w({NOUN});         // object modifier: noun with 's
    tr.d(0, 10, 4);                                         // cut_roll: cut short
    tr.d(0, 10, 9);                                         // object_roll (no pp2_place_roll)
    const auto lines = compose_traced(t.vocab, tr, 1, t.state);
    // No verb, no adverb, no object noun; no comma, as no verb end is known yet.
    EXPECT_EQ(lines[0], "she under a red dog is the dog's ");
    EXPECT_TRUE(t.state.carried.line.cut_short);
    EXPECT_FALSE(t.state.carried.verb_end.has_value());
}

// A line without complements: comma and carry 1; the next line opens with its
// conjunction and can be neither question nor exclamation.
TEST(LineTrace, CommaWithCarryOne) {
    Traced t;
    Trace tr;
    for (int line = 0; line < 2; ++line) {
        if (line == 0)
            tr.start({5, 0, 0, 5, 1, 0, 1, 0, 1, 0, 0});
        else
            tr.start({5, 0, 0, 5, 1, 0, 1, 1, 1, 1, 1});
        tr.d(0, 10, 0).d(0, 5, 0).w({CONJ, SPRON});
        tr.d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});
        tr.d(0, 10, 6).d(0, 4, 3).w({ADV, ACT});  // active, present, plural: bare verb
        tr.d(0, 3, 0).d(0, 10, 0);
        tr.d(0, 10, 1).w({OPRON});  // object pronoun
        tr.d(0, 10, 0);             // cut_roll
        tr.d(0, 10, 8);             // pp2_place_roll
        tr.d(0, 10, line == 0 ? 8 : 0);
        if (line == 0) tr.d(1, 2, 1);  // carry_roll
    }
    const auto lines = compose_traced(t.vocab, tr, 2, t.state);
    EXPECT_EQ(lines[0], "we walk,");
    EXPECT_EQ(lines[1], "and we walk him ");
    EXPECT_EQ(t.state.carried.carry, 0);
}

// A quoted sentence over three lines, twice with carry 2: the conjunction goes
// in front of each comma line, the quote moved before it; the middle line has
// no quote; the last line, after a quoted line, is no question.
TEST(LineTrace, QuotedSentenceWithCarryTwo) {
    Traced t;
    Trace tr;
    tr.start({5, 0, 0, 5, 1, 0, 1, 0, 1, 0, 1});
    tr.d(0, 10, 0).d(0, 5, 0).w({CONJ, SPRON}).d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});
    tr.d(0, 10, 6).d(0, 4, 3).w({ADV, ACT}).d(0, 3, 0).d(0, 10, 0).d(0, 10, 1).w({OPRON});
    tr.d(0, 10, 0).d(0, 10, 8).d(0, 10, 8).d(1, 2, 2);

    tr.start({0, 0, 0, 5, 1, 0, 1, 0, 1, 0, 1});
    tr.d(0, 10, 0).d(0, 5, 0).w({CONJ, SPRON}).d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});
    tr.d(0, 10, 6).d(0, 4, 3).w({ADV, ACT}).d(0, 3, 0).d(0, 10, 0).d(0, 10, 1).w({OPRON});
    tr.d(0, 10, 0).d(0, 10, 8).d(0, 10, 8).d(1, 2, 2);

    tr.start({0, 0, 0, 5, 1, 0, 0, 1, 0, 1, 0});
    tr.d(0, 10, 0).d(0, 5, 0).w({CONJ, SPRON}).d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});
    tr.d(0, 10, 6).d(0, 4, 0).w({ADV, ACT}).d(0, 3, 0).d(0, 10, 0).d(0, 10, 1).w({OPRON});
    tr.d(0, 10, 8).d(0, 10, 8);

    const auto lines = compose_traced(t.vocab, tr, 3, t.state);
    EXPECT_EQ(lines[0], "\"and  we walk,");
    EXPECT_EQ(lines[1], "and we walk,");
    EXPECT_EQ(lines[2], "slowly walk !\"");
    EXPECT_FALSE(t.state.carried.line.question);
    EXPECT_TRUE(t.state.carried.line.was_quoted);
}

TEST(LineTrace, ObjVerbTakesObjectThenSecondPhrase) {
    Traced t;
    Trace tr;
    tr.start({0, 9, 0, 2, 0, 0, 2, 0, 1, 0, 0});
    tr.d(0, 10, 0).d(0, 5, 4).w({CONJ, SART});              // subject: a noun phrase
    tr.d(0, 6, 5).d(0, 3, 1).d(0, 10, 0).w({ADV, ADJ});     // subject modifier (not placed)
    tr.w({NOUN});                                           // subject noun
    tr.d(0, 10, 0).d(0, 10, 0).w({PREP, ADJ, SART, NOUN});  // first phrase
    tr.d(0, 10, 3).d(0, 4, 1).w({ADV, OBJV});               // verb: obj-verb, past
    tr.d(0, 3, 3).d(0, 10, 7).w({PREP, NOUN, ADJ});         // second phrase: plural, no article
    tr.d(0, 10, 3).w({NOUN, GART});                         // object: noun, general article
    tr.d(0, 6, 1).d(0, 3, 2).d(0, 10, 0).w({ACT});          // object modifier: past participle
    tr.d(0, 10, 3).d(0, 10, 7).d(0, 10, 9);                 // cut_roll, pp2_place_roll, object_roll
    const auto lines = compose_traced(t.vocab, tr, 1, t.state);
    EXPECT_EQ(lines[0], "a dog holded the walked dogs under red dogs ");
    EXPECT_TRUE(t.state.carried.line.object_verb);
}

TEST(LineTrace, EmptyCategoriesLeaveEndingsAndMarks) {
    std::array<std::vector<std::string>, CATEGORY_COUNT> none;
    Vocabulary vocab = make_vocabulary(none);
    {
        // Only bare endings remain; the verb's "ing" meets the verb end: comma.
        CompositionState state;
        Trace tr;
        tr.start({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        tr.d(0, 10, 0).d(0, 5, 0).e(2).d(0, 10, 0).d(0, 10, 0).e(4);
        tr.d(0, 10, 0).d(0, 4, 0).e(3).d(0, 3, 0).d(0, 10, 0).e(4);
        tr.d(0, 10, 0).e(2).d(0, 6, 0).d(0, 3, 0).d(0, 10, 0).e();
        tr.d(0, 10, 0).d(0, 10, 0).d(1, 2, 1);
        EXPECT_EQ(compose_traced(vocab, tr, 1, state)[0], "ing,");
    }
    {
        // The opening quote alone becomes the comma; the empty conjunction
        // leaves a lone blank in front.
        CompositionState state;
        Trace tr;
        tr.start({0, 0, 0, 5, 1, 0, 0, 0, 0, 0, 1});
        tr.d(0, 10, 0).d(0, 5, 0).e(2).d(0, 10, 0).d(0, 10, 0).e(4);
        tr.d(0, 10, 6).d(0, 4, 3).e(2).d(0, 3, 0).d(0, 10, 0).d(0, 10, 0).e();
        tr.d(0, 10, 8).d(0, 10, 8).d(1, 2, 2);
        EXPECT_EQ(compose_traced(vocab, tr, 1, state)[0], " ,");
        EXPECT_EQ(state.carried.carry, 2);
    }
}

}  // namespace
