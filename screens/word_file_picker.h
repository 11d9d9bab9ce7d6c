// Picking another word file for a category from the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

// Lists the current directory's files in a window and, when the user picks one,
// makes it the category's word file. Always 0.
int16_t pick_word_file(Toolkit& tk, Category& category);

// Shows the files matching pattern in the current window for picking; name
// receives the chosen name or stays empty. 1 when no memory was left, else 0.
int16_t pick_file(Toolkit& tk, std::string_view pattern, std::string& name);

// Number of listed files matching pattern.
int16_t count_files(std::string_view pattern);
