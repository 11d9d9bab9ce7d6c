/*
 * Checks the endings a word slot can take and the choice of a modifier that uses them. The first
 * tests put endings on words directly, the last two run pick_modifier on a scripted source. There
 * a Trace serves twice: its values feed the source, and its draws are then compared with the log,
 * so a changed order or range fails too.
 */
#include "generator/inflection.h"
#include "generator/word_picks.h"

#include <gtest/gtest.h>

#include <string>

#include "generator_fixtures.h"

namespace {

// The slot views `word`, which must outlive it.
PhraseSlot slot_of(std::string_view word) {
    PhraseSlot slot;
    slot.assign(word);
    return slot;
}

TEST(Inflection, EndingTable) {
    struct Row {
        const char* word;
        const char* s;
        const char* ed;
        const char* ing;
    };
    // The endings look at the last letters only, and in lower case: add_s writes es after h or s,
    // add_ed writes just d after e, and add_ing drops a final e unless another e stands before it,
    // so love gives loving but see gives seeing. Capitals are not matched, hence DISHs and BEed.
    // An empty word yields the ending alone.
    const Row rows[] = {
        {"walk", "walks", "walked", "walking"},
        {"church", "churches", "churched", "churching"},
        {"kiss", "kisses", "kissed", "kissing"},
        {"love", "loves", "loved", "loving"},
        {"see", "sees", "seed", "seeing"},
        {"tie", "ties", "tied", "tiing"},
        {"be", "bes", "bed", "bing"},
        {"stop", "stops", "stoped", "stoping"},
        {"cry", "crys", "cryed", "crying"},
        {"box", "boxs", "boxed", "boxing"},
        {"go", "gos", "goed", "going"},
        {"e", "es", "ed", "ing"},
        {"", "s", "ed", "ing"},
        {"DISH", "DISHs", "DISHed", "DISHing"},
        {"ice cream", "ice creams", "ice creamed", "ice creaming"},
        {"BE", "BEs", "BEed", "BEing"},
    };
    for (const Row& row : rows) {
        // The add functions change the slot in place, so each ending needs a fresh one.
        PhraseSlot s = slot_of(row.word), ed = slot_of(row.word), ing = slot_of(row.word);
        add_s(s);
        add_ed(ed);
        add_ing(ing);
        EXPECT_EQ(s.text(), row.s) << row.word;
        EXPECT_EQ(ed.text(), row.ed) << row.word;
        EXPECT_EQ(ing.text(), row.ing) << row.word;
    }
}

TEST(Inflection, LongestWordKeepsItsEnding) {
    const std::string longest(WORD_SIZE - 1, 'x');
    // Dropping one x before adding the h keeps this word at WORD_SIZE - 1 characters.
    const std::string ending_in_h = longest.substr(1) + "h";
    PhraseSlot ing = slot_of(longest), s = slot_of(ending_in_h), ed = slot_of(longest);
    add_ing(ing);
    add_s(s);
    add_ed(ed);
    EXPECT_EQ(ing.text(), longest + "ing");
    EXPECT_EQ(s.text(), longest.substr(1) + "hes");
    EXPECT_EQ(ed.text(), longest + "ed");

    // Text longer than any word is cut to a word's length; its ending is kept
    // and the slot never passes SLOT_SIZE - 1 characters.
    const std::string too_long(40, 'y');
    PhraseSlot over = slot_of(too_long);
    add_ing(over);
    EXPECT_EQ(over.text(), std::string(WORD_SIZE - 1, 'y') + "ing");
    // The limit is met exactly: WORD_SIZE - 1 letters and the three of ing fill the slot.
    EXPECT_EQ(over.size(), static_cast<std::size_t>(SLOT_SIZE - 1));
}

// Each modifier kind, with the adverb draw at 1: which slots it fills, what
// it returns, and that all three draws come before any word is picked.
TEST(Inflection, PickModifierKinds) {
    struct Row {
        int kind;
        int possessive;
        const char* word;
        const char* adverb;
        int result;
    };
    const Row rows[] = {
        {0, 0, "walking", "slowly", 0}, {1, 5, "walked", "slowly", 0}, {2, 2, "dog's", "", 1},
        {3, 3, "dog", "", 1},           {4, 0, "red", "slowly", 0},    {6, 0, "red", "slowly", 0},
    };
    Vocabulary vocab = plain_vocabulary();
    for (const Row& row : rows) {
        Trace trace;
        trace.d(0, 6, row.kind).d(0, 3, 1).d(0, 10, row.possessive);
        // The adverb is picked before the word; noun rows expect none, although their adverb draw
        // is 1 too.
        if (row.adverb[0] != '\0') trace.w({CategoryId::ADVERBS});
        trace.w({row.kind < 2   ? CategoryId::ACTIVE_VERBS
                 : row.kind < 4 ? CategoryId::NOUNS
                                : CategoryId::ADJECTIVES});
        RandomSource rng = trace.source();
        PhraseSlot word, adverb;
        EXPECT_EQ(pick_modifier(rng, vocab, word, adverb), row.result);
        EXPECT_EQ(word.text(), row.word);
        EXPECT_EQ(adverb.text(), row.adverb);
        EXPECT_TRUE(same_draws(rng.log, trace.draws)) << row.kind << ": " << describe(rng.log);
    }
}

// With the adverb draw at 0 an adjective stands alone, yet the possessive draw is still made.
TEST(Inflection, PickModifierWithoutAdverbDraw) {
    Vocabulary vocab = plain_vocabulary();
    Trace trace;
    trace.d(0, 6, 5).d(0, 3, 0).d(0, 10, 0).w({CategoryId::ADJECTIVES});
    RandomSource rng = trace.source();
    PhraseSlot word, adverb;
    EXPECT_EQ(pick_modifier(rng, vocab, word, adverb), 0);
    EXPECT_EQ(word.text(), "red");
    EXPECT_TRUE(adverb.empty());
    EXPECT_TRUE(same_draws(rng.log, trace.draws)) << describe(rng.log);
}

}  // namespace
