// The words that can end a line of the pattern, and how they rhyme: which
// line-ending words share a rhyme key, and which rhyme with no other.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vocab/pronunciation.h"
#include "vocab/vocabulary.h"

// A word of the line as it is looked up: without the quotes, comma, question
// and exclamation marks that stand next to it in a line.
std::string_view word_core(std::string_view token);

// Whether two words are the same word (ASCII letters compared without case).
bool same_word(std::string_view a, std::string_view b);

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

// The distinct line-ending forms by their rhyme key, made once for a run.
// Forms without a key (no vowel, or not known) are left out.
struct RhymeIndex {
    std::unordered_map<std::string, std::vector<std::string>> forms_by_key;
};

RhymeIndex make_rhyme_index(const Vocabulary& vocab, Pronouncer& pronouncer);

// How many line-ending forms other than `form` have the rhyme key `key`.
int rhyme_partners(const RhymeIndex& index, const std::string& key, std::string_view form);

// The line endings whose form rhymes with no other line-ending form (or has no
// rhyme key at all), in the order of line_endings.
std::vector<LineEnding> unrhymed_line_endings(const Vocabulary& vocab, Pronouncer& pronouncer);
