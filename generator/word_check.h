// The word check: reads the fourteen word files exactly as the program loads
// them and reports, one finding a line in the form "FILE:LINE: message", what
// a user would otherwise find out only from the verse:
//   - what the reader did to the file: a file that cannot be opened, a file
//     without words, a run cut into pieces, words past the 500th, bytes after
//     a byte 26, a carriage return that joined the halves of a run, each
//     character that code page 437 lacks (read as '?'), each control byte
//     of a word (shown as an escape, with its glyph), and a file that is not
//     UTF-8 and holds bytes above 127, so is read as code page 437 (with a
//     word as the screen shows it);
//   - with a dictionary (asked in UTF-8), every ending the generator can put on a word of that
//     category that gives a form the dictionary does not know as that word's;
//   - "a" or "an" among the articles, which stand before words of either sound.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/spell_dictionary.h"
#include "vocab/vocabulary.h"

// The endings the generator can put on a word: "s"/"es", "d"/"ed", "ing", "'s".
enum class WordEnding { S, ED, ING, POSSESSIVE };

// The endings that the line patterns put on the words of a category (none for
// a category whose words always stand as they are).
std::span<const WordEnding> category_endings(CategoryId id);

// The word with the ending, as the generator's own routine makes it.
std::string inflected_word(std::string_view word, WordEnding ending);

struct WordCheckReport {
    // Findings and notes, one a line, in load order and, within a file, by line.
    std::vector<std::string> lines;
    int files = 0;     // files opened
    int words = 0;     // words loaded from them
    int findings = 0;  // lines that are findings (notes are not)
};

struct WordCheckOptions {
    // The directory of the word files; empty: the current directory.
    std::string dir;
    // Asked about the endings; none: only the reader's and the articles' checks.
    SpellDictionary* dictionary = nullptr;
    // Also note each word the dictionary does not know (whose endings go unchecked).
    bool verbose = false;
};

WordCheckReport check_word_files(const WordCheckOptions& options);

// "14 files, 1480 words, 2 findings".
std::string word_check_summary(const WordCheckReport& report);

// The text of a word (code page 437) in a message: in UTF-8, in double
// quotes, with a double quote, a backslash and every control byte written as
// an escape (\e for the escape byte, \x07 for the others).
std::string quoted_word(std::string_view word);
// The same for a text that is UTF-8 already.
std::string quoted_text(std::string_view utf8);
