// The words that can end a line: read off the pattern, checked against many
// composed lines, and their rhymes over a fixed phoneme table.
#include "generator/line_endings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "generator/line_patterns.h"
#include "generator_fixtures.h"
#include "support/phoneme_table.h"

namespace {

std::set<std::string> forms_of(const std::vector<LineEnding>& endings) {
    std::set<std::string> forms;
    for (const LineEnding& e : endings) forms.insert(e.form);
    return forms;
}

// The last word of a line as the conditioning sees it.
std::string last_word_of(std::string_view line) {
    std::string_view rest = line;
    while (!rest.empty() && word_core(rest.substr(rest.size() - 1)).empty()) rest.remove_suffix(1);
    const std::size_t blank = rest.find_last_of(' ');
    return std::string(word_core(blank == std::string_view::npos ? rest : rest.substr(blank + 1)));
}

TEST(LineEndings, EveryFormTheTableNamesEndsSomeLineAndNoOther) {
    // The words name their category and show their ending ("NOUN's",
    // "ACTing"), so the last words of many lines show which categories and
    // endings end lines.
    Vocabulary vocab = tag_vocabulary();
    const std::set<std::string> expected = forms_of(line_endings(vocab));
    std::set<std::string> seen;
    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, 5);
    composition_start_run(*state, 0);
    PoemLine line;
    for (int64_t i = 0; i < 200000; ++i) {
        compose_line_into(*state, vocab, line, i);
        const std::string word = last_word_of(line.view());
        seen.insert(word);
        if (!expected.contains(word)) ADD_FAILURE() << "line ends in " << word << ": " << line.view();
    }
    for (const std::string& form : expected) EXPECT_TRUE(seen.contains(form)) << form << " never ends a line";
}

TEST(LineEndings, FormsByCategoryWithTheGeneratorsEndings) {
    Vocabulary vocab = make_vocabulary(RHYME_WORDS);
    Category& nouns = category(vocab, CategoryId::NOUNS);
    nouns.word_count = 2;  // "cat" and "hat" only
    nouns.temp_words[0].assign("bush");
    nouns.temp_count = 1;
    const std::vector<LineEnding> endings = line_endings(vocab);

    std::vector<std::string> noun_forms;
    for (const LineEnding& e : endings) {
        if (e.category == CategoryId::NOUNS) noun_forms.push_back(e.form);
    }
    EXPECT_EQ(noun_forms,
              (std::vector<std::string>{"cat", "cats", "cat's", "hat", "hats", "hat's", "bush", "bushes", "bush's"}));

    const auto has = [&](CategoryId id, std::string_view word, std::string_view form) {
        return std::find(endings.begin(), endings.end(), LineEnding{id, std::string(word), std::string(form)}) !=
               endings.end();
    };
    EXPECT_TRUE(has(CategoryId::ACTIVE_VERBS, "wait", "waited"));
    EXPECT_TRUE(has(CategoryId::ACTIVE_VERBS, "sing", "singing"));
    EXPECT_TRUE(has(CategoryId::PREP_VERBS, "dance", "danced"));
    EXPECT_TRUE(has(CategoryId::PREP_VERBS, "dance", "dancing"));
    EXPECT_TRUE(has(CategoryId::ADVERBS, "at last", "last"));  // a phrase ends in its last word
    EXPECT_TRUE(has(CategoryId::ADJECTIVES, "pale", "pale"));
    EXPECT_TRUE(has(CategoryId::OBJECT_PRONOUNS, "her", "her"));
    for (const LineEnding& e : endings) {
        EXPECT_NE(e.category, CategoryId::OBJ_VERBS) << e.form;  // an object always follows
        EXPECT_NE(e.category, CategoryId::CONJUNCTIONS) << e.form;
        EXPECT_NE(e.category, CategoryId::SUBJECT_PRONOUNS) << e.form;
        EXPECT_NE(e.form, "moon");  // past the valid words
    }
    // 3 active verbs and 2 prep-verbs with four forms each, 3 adjectives, 3
    // adverbs, 3 nouns with three, 3 object pronouns.
    EXPECT_EQ(endings.size(), 12u + 8u + 3u + 3u + 9u + 3u);
}

TEST(LineEndings, WordCoreAndSameWord) {
    EXPECT_EQ(word_core("\"moon!\""), "moon");
    EXPECT_EQ(word_core("moon,"), "moon");
    EXPECT_EQ(word_core("cat's?"), "cat's");
    EXPECT_EQ(word_core("\",?!"), "");
    EXPECT_TRUE(same_word("Moon", "moon"));
    EXPECT_FALSE(same_word("moon", "moons"));
    EXPECT_FALSE(same_word("caf\x82", "caf\x90"));  // é and É: only ASCII letters fold
}

}  // namespace
