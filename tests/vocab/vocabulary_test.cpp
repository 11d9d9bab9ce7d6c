/*
 * Checks the word categories against one table of expected names, files and pick indexes. Two
 * tests cover a new Vocabulary and what vocabulary_init sets or leaves alone; the others cover the
 * limits of the word store and the mapping between pick labels and categories. Each test that
 * needs a Vocabulary or Category builds its own, so only the constant table is shared.
 */
#include "vocab/vocabulary.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Expected {
    CategoryId id;
    std::string_view name;
    std::string_view file;
    // Index into category_pick_labels, or nullopt for a category that has no label.
    std::optional<int> pick;
};

// The picks are 0 to 12, each used once, and follow their own order: nouns is the seventh row but
// has pick 3.
const Expected table[] = {
    {CategoryId::ACTIVE_VERBS, "active verbs", "verbs.dat", 4},
    {CategoryId::PREP_VERBS, "prep-verbs", "prepverb.dat", std::nullopt},
    {CategoryId::PASSIVE_VERBS, "passive verbs", "pverb.dat", 6},
    {CategoryId::OBJ_VERBS, "obj-verbs", "overbs.dat", 7},
    {CategoryId::ADJECTIVES, "adjectives", "adj.dat", 2},
    {CategoryId::ADVERBS, "adverbs", "adv.dat", 5},
    {CategoryId::NOUNS, "nouns", "nouns.dat", 3},
    {CategoryId::CONJUNCTIONS, "conjunctions", "conj.dat", 12},
    {CategoryId::PREPOSITIONS, "prepositions", "prep.dat", 11},
    {CategoryId::GENERAL_ARTICLES, "general articles", "art.dat", 0},
    {CategoryId::SINGULAR_ARTICLES, "singular articles", "sing_art.dat", 1},
    {CategoryId::SUBJECT_PRONOUNS, "subject pronouns", "spron.dat", 8},
    {CategoryId::THIRD_PERSON_PRONOUNS, "3rd person pronouns", "thspron.dat", 9},
    {CategoryId::OBJECT_PRONOUNS, "object pronouns", "opron.dat", 10},
};

TEST(Vocabulary, StartsZeroAndInitNamesEveryCategory) {
    Vocabulary vocab;
    for (const Category& cat : vocab.categories) {
        EXPECT_TRUE(cat.name.empty());
        EXPECT_TRUE(cat.file.empty());
        EXPECT_TRUE(cat.words.empty());
        EXPECT_EQ(cat.word_count, 0);
        EXPECT_EQ(cat.temp_count, 0);
        for (int16_t chance : cat.chances) EXPECT_EQ(chance, 0);
        for (const auto& word : cat.temp_words) EXPECT_TRUE(word.empty());
    }
    EXPECT_TRUE(vocab.output_file_name.empty());

    vocabulary_init(vocab);
    EXPECT_EQ(vocab.output_file_name, "poem0.txt");
    for (const Expected& e : table) {
        const Category& cat = category(vocab, e.id);
        EXPECT_EQ(cat.name, e.name);
        EXPECT_EQ(cat.file, e.file);
        EXPECT_EQ(category_default_file(e.id), e.file);
        EXPECT_TRUE(cat.words.empty());
        EXPECT_EQ(cat.word_count, 0);
        // Comparing addresses proves that category returns the array element itself, at the
        // position of the enum value, so changes made through it reach the vocabulary.
        EXPECT_EQ(&cat, &vocab.categories[static_cast<std::size_t>(e.id)]);
    }
}

TEST(Vocabulary, InitLeavesWordsAndTemporaryWordsAlone) {
    Vocabulary vocab;
    Category& nouns = category(vocab, CategoryId::NOUNS);
    nouns.words.assign({"moon"});
    nouns.word_count = 1;
    nouns.temp_words[0].assign("tide");
    nouns.chances[0] = 40;
    nouns.temp_count = 1;
    // The nouns reference is used again after this call, so the checks below read the same object
    // that was filled above.
    vocabulary_init(vocab);
    EXPECT_EQ(nouns.words.to_vector(), std::vector<std::string>{"moon"});
    EXPECT_EQ(nouns.word_count, 1);
    EXPECT_EQ(nouns.temp_words[0], "tide");
    EXPECT_EQ(nouns.chances[0], 40);
    EXPECT_EQ(nouns.temp_count, 1);
}

// The store holds at most 500 words of at most 29 characters, each read back
// whole by its index; loaded_word gives only the first word_count of them.
TEST(Vocabulary, LoadedWordsHoldFiveHundredWordsOfTwentyNineCharacters) {
    Category cat;
    for (int k = 0; k < MAX_LOADED_WORDS; ++k) {
        // The number keeps the words distinct and the run of x varies the length from 1 to 41
        // characters, so some fit whole and others must be cut.
        const std::string word = std::to_string(k) + std::string(static_cast<std::size_t>(k % 40), 'x');
        // A word that is too long is still accepted and stored cut; false is kept for a full
        // store.
        ASSERT_TRUE(cat.words.push_back(word)) << k;
    }
    EXPECT_FALSE(cat.words.push_back("more"));
    ASSERT_EQ(cat.words.size(), static_cast<std::size_t>(MAX_LOADED_WORDS));
    for (int k = 0; k < MAX_LOADED_WORDS; ++k) {
        const std::string word = std::to_string(k) + std::string(static_cast<std::size_t>(k % 40), 'x');
        EXPECT_EQ(cat.words[static_cast<std::size_t>(k)], word.substr(0, WORD_SIZE - 1)) << k;
    }

    // word_count is set apart from the number of words held: the store still has 500, but only
    // indexes 0 to 2 can now be read.
    cat.word_count = 3;
    EXPECT_EQ(loaded_word_count(cat), 3);
    EXPECT_EQ(loaded_word(cat, 0), "0");
    EXPECT_EQ(loaded_word(cat, 2), "2xx");
    // Indexes 3 and 499 hold words but lie past word_count; 500 lies past the store as well. All
    // of them read as empty text.
    for (int outside : {-1, 3, 499, 500, 32767}) EXPECT_EQ(loaded_word(cat, outside), "") << outside;
    cat.word_count = 600;  // never past the words held
    EXPECT_EQ(loaded_word_count(cat), MAX_LOADED_WORDS);
    EXPECT_EQ(loaded_word(cat, 39), "39" + std::string(27, 'x'));  // cut to 29 characters
    // 499 % 40 is 19, so this word has 22 characters and is kept whole.
    EXPECT_EQ(loaded_word(cat, 499), "499" + std::string(19, 'x'));
    cat.word_count = -4;
    EXPECT_EQ(loaded_word_count(cat), 0);

    // Assigning replaces the 500 words already held instead of adding to them.
    cat.words.assign({"one", "two"});
    EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"one", "two"}));
    cat.words.clear();
    EXPECT_TRUE(cat.words.empty());
    EXPECT_EQ(loaded_word(cat, 0), "");
}

TEST(Vocabulary, PickLabelsAreNineteenCharactersAndMapBothWays) {
    // The pick index that gives the category, if one does.
    const auto pick_index_of = [](CategoryId id) -> std::optional<int> {
        for (int index = 0; index < PICK_LABEL_COUNT; ++index) {
            // An index without a category gives nullopt, which never equals an id, so the search
            // goes on.
            if (pick_index_category(index) == id) return index;
        }
        return std::nullopt;
    };
    std::set<CategoryId> labelled;
    for (const Expected& e : table) {
        EXPECT_EQ(pick_index_of(e.id), e.pick) << e.name;
        if (!e.pick) continue;
        // Stops the test here if there is no category, since the next line dereferences the
        // result.
        ASSERT_TRUE(pick_index_category(*e.pick).has_value());
        EXPECT_EQ(*pick_index_category(*e.pick), e.id);
        labelled.insert(e.id);

        const std::string_view label = category_pick_labels[static_cast<std::size_t>(*e.pick)];
        EXPECT_EQ(label.size(), 19u);
        // Drops the spaces that pad a label to 19 characters: "general nouns" has 13 and is
        // followed by six.
        std::string_view text = label.substr(0, label.find_last_not_of(' ') + 1);
        // Two labels are worded differently from their category's name; the rest must match it.
        const std::string_view shown = e.id == CategoryId::NOUNS       ? "general nouns"
                                       : e.id == CategoryId::OBJ_VERBS ? "object verbs"
                                                                       : e.name;
        EXPECT_EQ(text, shown);
    }
    // A set counts a repeated id once, so 13 means that no two labels share a category.
    EXPECT_EQ(labelled.size(), 13u);
    EXPECT_EQ(category_pick_labels[9], "3rd person pronouns");
    // There are 14 categories but 13 labels, so 13 is already the first index past the end.
    for (int outside : {-32768, -1, 13, 14, 32767})
        EXPECT_FALSE(pick_index_category(outside).has_value()) << outside;
}

}  // namespace
