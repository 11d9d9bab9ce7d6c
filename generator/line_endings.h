// The words that can end a line of the pattern, and how they rhyme: which
// line-ending words rhyme with no other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/pronunciation.h"
#include "vocab/vocabulary.h"

// A word of the line as it is looked up: without the quotes, comma, question
// and exclamation marks that stand next to it in a line.
std::string_view word_core(std::string_view token);

// Calls `each` with the core of every word of the line, in order, until it
// returns false.
template <typename Each>
void for_each_word_core(std::string_view line, Each each) {
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view core = word_core(line.substr(at, end - at));
        at = end + 1;
        if (!core.empty() && !each(core)) return;
    }
}

// Whether two words are the same word (ASCII letters compared without case).
bool same_word(std::string_view a, std::string_view b);

// The endings a line's last word can be asked for.
enum class EndingAsked : uint8_t { BARE, S, ED, ING, POSSESSIVE };
inline constexpr std::size_t ENDINGS_ASKED = 5;

// The word with its ending, made by the generator's own routines.
std::string inflected(std::string_view word, EndingAsked ending);

// The categories whose words can be a line's last word, and with which
// endings. A line ends with the last slot the pattern places:
// - the verb (an active verb or a prep-verb; an obj-verb always has its object
//   after it): bare in an exclamation or after a plural subject, with "s",
//   "ed" or, progressive, "ing";
// - the adverb, after the verb or at the end;
// - the noun of a phrase after the verb, or the object noun: bare or with "s";
// - an object pronoun, as object or in the second phrase;
// - in a line cut short after its auxiliary, the object's modifier: an active
//   verb with "ing" or "ed", a noun, bare or with "'s", or an adjective.
// (With an empty category a line may end earlier; then nothing rhymes with
// that line's last word here, which only makes a rhyme group's first line
// harder to keep.)
struct CategoryEndings {
    CategoryId category;
    std::array<bool, ENDINGS_ASKED> endings;  // by EndingAsked
};
inline constexpr std::array<CategoryEndings, 6> LINE_ENDING_CATEGORIES = {{
    {CategoryId::ACTIVE_VERBS, {true, true, true, true, false}},
    {CategoryId::PREP_VERBS, {true, true, true, true, false}},
    {CategoryId::ADJECTIVES, {true, false, false, false, false}},
    {CategoryId::ADVERBS, {true, false, false, false, false}},
    {CategoryId::NOUNS, {true, true, false, false, true}},
    {CategoryId::OBJECT_PRONOUNS, {true, false, false, false, false}},
}};

// One way a vocabulary word can end a line.
struct LineEnding {
    CategoryId category = CategoryId::NOUNS;
    std::string word;  // as the category holds it, a loaded or temporary word
    std::string form;  // the last word of the line it ends: inflected, the last word of a phrase

    friend bool operator==(const LineEnding&, const LineEnding&) = default;
};

// Every way the vocabulary's words (the valid loaded words and the temporary
// words) can end a line, each once, by category in CategoryId order and by
// word in the category's order.
std::vector<LineEnding> line_endings(const Vocabulary& vocab);

// What --check-words --rhyme tells: by line-ending category, the words none
// of whose line-ending forms rhymes (true_rhyme) with another word's; and the
// sounds that two or more words end in but only as identical rhymes (each
// with its words, in lower case).
struct RhymeCheck {
    struct CategoryCount {
        CategoryId category = CategoryId::NOUNS;
        int words = 0;                          // words with a line-ending form
        std::vector<std::string> unrhymed;      // in the category's order
    };
    std::vector<CategoryCount> categories;      // in LINE_ENDING_CATEGORIES order
    std::vector<std::vector<std::string>> identical_only;
};

RhymeCheck check_rhymes(const Vocabulary& vocab, Pronouncer& pronouncer);
