/*
 * Ties each word category to its default name and file, and maps the order of a pick list to
 * categories. Two orders are in play: the defaults follow CategoryId, the labels and
 * pick_categories follow the pick index, so a pick goes through pick_index_category before
 * category can fetch its entry. LoadedWords is the bounded list that holds words as Word values.
 */
#include "vocab/vocabulary.h"

#include <cstddef>

namespace {

struct CategoryDefaults {
    std::string_view name;
    std::string_view file;
};

// By CategoryId.
constexpr std::array<CategoryDefaults, CATEGORY_COUNT> category_defaults{{
    {"active verbs", "verbs.dat"},
    {"prep-verbs", "prepverb.dat"},
    {"passive verbs", "pverb.dat"},
    {"obj-verbs", "overbs.dat"},
    {"adjectives", "adj.dat"},
    {"adverbs", "adv.dat"},
    {"nouns", "nouns.dat"},
    {"conjunctions", "conj.dat"},
    {"prepositions", "prep.dat"},
    {"general articles", "art.dat"},
    {"singular articles", "sing_art.dat"},
    {"subject pronouns", "spron.dat"},
    {"3rd person pronouns", "thspron.dat"},
    {"object pronouns", "opron.dat"},
}};

// By pick index.
constexpr std::array<CategoryId, PICK_LABEL_COUNT> pick_categories{
    CategoryId::GENERAL_ARTICLES, CategoryId::SINGULAR_ARTICLES,
    CategoryId::ADJECTIVES,       CategoryId::NOUNS,
    CategoryId::ACTIVE_VERBS,     CategoryId::ADVERBS,
    CategoryId::PASSIVE_VERBS,    CategoryId::OBJ_VERBS,
    CategoryId::SUBJECT_PRONOUNS, CategoryId::THIRD_PERSON_PRONOUNS,
    CategoryId::OBJECT_PRONOUNS,  CategoryId::PREPOSITIONS,
    CategoryId::CONJUNCTIONS,
};

// Used as a direct index into category_defaults, so the rows there must stay in CategoryId order.
constexpr std::size_t index_of(CategoryId id) {
    return static_cast<std::size_t>(id);
}

}  // namespace

// Row for row with pick_categories: a label moved here must move there too. Each is padded to 19
// characters, and "prep-verbs" has no row.
const std::array<std::string_view, PICK_LABEL_COUNT> category_pick_labels{
    "general articles   ", "singular articles  ", "adjectives         ", "general nouns      ",
    "active verbs       ", "adverbs            ", "passive verbs      ", "object verbs       ",
    "subject pronouns   ", "3rd person pronouns", "object pronouns    ", "prepositions       ",
    "conjunctions       ",
};

// When the list is full the word is dropped and the list stays as it was.
bool LoadedWords::push_back(std::string_view word) {
    if (count_ >= MAX_LOADED_WORDS) return false;
    words_[count_++] = Word::from(word);
    return true;
}

void LoadedWords::assign(std::initializer_list<std::string_view> words) {
    clear();
    for (std::string_view word : words) push_back(word);
}

// Replaces the old words. The result of push_back is ignored, so words past MAX_LOADED_WORDS are
// left out silently and the first ones stay.
void LoadedWords::assign(const std::vector<std::string>& words) {
    clear();
    for (const std::string& word : words) push_back(word);
}

std::vector<std::string> LoadedWords::to_vector() const {
    std::vector<std::string> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) out.emplace_back(words_[i].view());
    return out;
}

void vocabulary_init(Vocabulary& vocab) {
    vocab.output_file_name.assign("poem0.txt");
    for (std::size_t i = 0; i < vocab.categories.size(); ++i) {
        vocab.categories[i].file.assign(category_defaults[i].file);
    }
    for (std::size_t i = 0; i < vocab.categories.size(); ++i) {
        vocab.categories[i].name.assign(category_defaults[i].name);
    }
}

// An id outside the table throws std::out_of_range through at().
Category& category(Vocabulary& vocab, CategoryId id) {
    return vocab.categories.at(index_of(id));
}

const Category& category(const Vocabulary& vocab, CategoryId id) {
    return vocab.categories.at(index_of(id));
}

// Index 3 gives NOUNS, which is row 6 of category_defaults; -1 or PICK_LABEL_COUNT gives nothing.
std::optional<CategoryId> pick_index_category(int index) {
    if (index < 0 || index >= PICK_LABEL_COUNT) return std::nullopt;
    return pick_categories[static_cast<std::size_t>(index)];
}

std::string_view category_default_file(CategoryId id) {
    return category_defaults.at(index_of(id)).file;
}
