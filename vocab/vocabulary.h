// The fourteen word categories, the output file name and the category labels
// of the two category pick lists.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fixed_text.h"

inline constexpr int CATEGORY_COUNT = 14;
inline constexpr int MAX_LOADED_WORDS = 500;
inline constexpr int MAX_TEMP_WORDS = 20;
inline constexpr int WORD_SIZE = 30;       // a word holds at most 29 characters
inline constexpr int FILE_NAME_SIZE = 20;  // a file name holds at most 19 characters
inline constexpr int PICK_LABEL_COUNT = 13;

enum class CategoryId : int {
    ACTIVE_VERBS = 0,
    PREP_VERBS = 1,
    PASSIVE_VERBS = 2,
    OBJ_VERBS = 3,
    ADJECTIVES = 4,
    ADVERBS = 5,
    NOUNS = 6,
    CONJUNCTIONS = 7,
    PREPOSITIONS = 8,
    GENERAL_ARTICLES = 9,
    SINGULAR_ARTICLES = 10,
    SUBJECT_PRONOUNS = 11,
    THIRD_PERSON_PRONOUNS = 12,
    OBJECT_PRONOUNS = 13,
};

struct Category {
    FixedText<30> name;
    FixedText<FILE_NAME_SIZE> file;
    // Loaded words in file order, each 1 to 29 characters; never more than
    // MAX_LOADED_WORDS. Entries 0 .. word_count - 1 are the valid ones.
    std::vector<std::string> words;
    std::array<FixedText<WORD_SIZE>, MAX_TEMP_WORDS> temp_words{};
    std::array<int16_t, MAX_TEMP_WORDS> chances{};
    int16_t temp_count = 0;
    int16_t word_count = 0;
};

struct Vocabulary {
    std::array<Category, CATEGORY_COUNT> categories{};
    FixedText<FILE_NAME_SIZE> output_file_name;
    // The folder the word files are read from and "Other Files" lists; empty
    // for the current directory. The output file is always relative to the
    // current directory.
    std::string word_folder;
};

// Names every category with its display name and default word file, and sets
// the output file name to "poem0.txt". The word folder is left as it is.
void vocabulary_init(Vocabulary& vocab);

Category& category(Vocabulary& vocab, CategoryId id);
const Category& category(const Vocabulary& vocab, CategoryId id);

// The thirteen 19-character labels of the category pick lists, in pick order.
extern const std::array<std::string_view, PICK_LABEL_COUNT> category_pick_labels;

// Pick index (0..12) to category; nothing for any other index.
std::optional<CategoryId> pick_index_category(int index);
// Category to pick index; nothing for PREP_VERBS.
std::optional<int> category_pick_index(CategoryId id);

// Default word-file names and display names, by CategoryId.
std::string_view category_default_file(CategoryId id);
std::string_view category_display_name(CategoryId id);
