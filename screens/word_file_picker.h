// Picking another word file for a category from the word folder (the current
// directory unless the program was given another).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

// Lists the files of `folder` (empty: the current directory) in a window and,
// when the user picks one, makes its name the category's word file; the
// heading rows then say which file the category uses. Always 0.
int16_t pick_word_file(Toolkit& tk, Category& category, std::string_view folder = {});

// The results of pick_file.
inline constexpr int16_t PICK_FILE_DONE = 0;
inline constexpr int16_t PICK_FILE_NO_MEMORY = 1;

// Shows the files of `folder` matching pattern in the current window for
// picking; name receives the chosen name, whole, or stays empty.
// PICK_FILE_NO_MEMORY when no memory was left, else PICK_FILE_DONE.
int16_t pick_file(Toolkit& tk, std::string_view pattern, std::string& name, std::string_view folder = {});

// Number of listed files of `folder` matching pattern.
int count_files(std::string_view pattern, std::string_view folder = {});

// The names of the listed files of `folder` matching pattern, in the order
// the list shows them, at most as many as count_files gives just before.
// Listed are the regular files (a symbolic link to one included) whose name
// does not begin with "." and is UTF-8 of characters that code page 437 has,
// control characters excepted.
std::vector<std::string> listed_files(std::string_view pattern, std::string_view folder = {});

// The list's order: by name, runs of digits compared by their value ("gold2"
// before "gold11"), letters without regard to case; names equal that way by
// their bytes ("Adj" before "adj", "a01" before "a1").
bool listed_before(std::string_view a, std::string_view b);

// A name as an entry of `width` cells (at least 1): its code page 437 text
// padded with blanks, or cut with the mark ► in its last cell.
std::string listing_entry(std::string_view name, std::size_t width);
