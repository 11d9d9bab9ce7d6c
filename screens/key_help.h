// The keys part of `versifier --help`, from the key tables of the widgets.
#pragma once

#include <cstddef>
#include <span>
#include <string>

// The help text's lines stay within this many columns.
inline constexpr std::size_t kHelpWidth = 79;

// `line` followed by `words`, each after a blank; a word that would take a
// line past kHelpWidth starts the next line, `indent` blanks deep. Each line
// ends with a line end.
std::string wrap_words(std::string line, std::span<const std::string> words, std::size_t indent);

// The "Keys" heading and one entry for each kind of screen, wrapped to the
// width of the help text; ends with a line end.
std::string keys_help();
