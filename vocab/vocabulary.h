// The fourteen word categories, the output file name and the category labels
// of the two category pick lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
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
// A word file's name holds any name a folder can hold (255 bytes on this
// system): the picker lists them all and a category keeps the one picked whole.
inline constexpr int WORD_FILE_NAME_SIZE = 256;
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

// A word of at most WORD_SIZE - 1 characters in a record of fixed size, the
// form in which a category keeps its loaded words: copying one is a copy of
// the whole record, a few moves of fixed size.
struct Word {
    std::array<char, WORD_SIZE + 1> chars{};  // the characters, then zeros
    uint8_t length = 0;

    // The text cut to WORD_SIZE - 1 characters.
    static Word from(std::string_view text) {
        Word word;
        word.length = static_cast<uint8_t>(text.copy(word.chars.data(), WORD_SIZE - 1));
        return word;
    }
    std::string_view view() const { return {chars.data(), length}; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const Word& a, std::string_view b) { return a.view() == b; }
};
static_assert(sizeof(Word) == 32);

// The loaded words of a category in file order, one record after another in
// a table that is part of the Category: a word is one index away. At most
// MAX_LOADED_WORDS words of at most WORD_SIZE - 1 characters each.
class LoadedWords {
  public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Word i, for i below size().
    const Word& operator[](std::size_t i) const { return words_[i]; }
    // Adds a word after the others, cut to WORD_SIZE - 1 characters; false,
    // and nothing added, when MAX_LOADED_WORDS words are already held.
    bool push_back(std::string_view word);
    void clear() { count_ = 0; }
    // Replaces the words by these (as many as push_back takes).
    void assign(std::initializer_list<std::string_view> words);
    void assign(const std::vector<std::string>& words);
    // Copies of all the words, in order.
    std::vector<std::string> to_vector() const;

  private:
    std::array<Word, MAX_LOADED_WORDS> words_{};
    uint16_t count_ = 0;
};

struct Category {
    FixedText<30> name;
    FixedText<WORD_FILE_NAME_SIZE> file;  // the name as the folder holds it (UTF-8)
    // Loaded words in file order, each 1 to 29 characters. Entries 0 ..
    // word_count - 1 are the valid ones (see loaded_word).
    LoadedWords words;
    std::array<FixedText<WORD_SIZE>, MAX_TEMP_WORDS> temp_words{};
    std::array<int16_t, MAX_TEMP_WORDS> chances{};
    int16_t temp_count = 0;
    int16_t word_count = 0;
};

struct Vocabulary {
    std::array<Category, CATEGORY_COUNT> categories{};
    // The file saved lines are appended to, as the file system names it
    // (UTF-8): "poem0.txt", --out FILE, or a name typed at "Out file" (at
    // most FILE_NAME_SIZE - 1 characters).
    std::string output_file_name;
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

// How many loaded words are valid: word_count, but never more than are held.
inline int loaded_word_count(const Category& category) {
    const auto held = static_cast<int>(category.words.size());
    return category.word_count < 0 ? 0 : category.word_count < held ? category.word_count : held;
}

// Loaded word i of the category, or the empty word when i is not below
// loaded_word_count. The view stays valid until the category's words change.
inline std::string_view loaded_word(const Category& category, int i) {
    if (i < 0 || i >= loaded_word_count(category)) return {};
    return category.words[static_cast<std::size_t>(i)].view();
}

// The thirteen 19-character labels of the category pick lists, in pick order.
extern const std::array<std::string_view, PICK_LABEL_COUNT> category_pick_labels;

// Pick index (0..12) to category; nothing for any other index.
std::optional<CategoryId> pick_index_category(int index);

// Default word-file name, by CategoryId.
std::string_view category_default_file(CategoryId id);
