// Picking another word file for a category from the word folder (the current
// directory unless the program was given another).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

// Lists the files of `folder` (empty: the current directory) in a window and,
// when the user picks one, makes its name the category's word file. Always 0.
int16_t pick_word_file(Toolkit& tk, Category& category, std::string_view folder = {});

// The results of pick_file.
inline constexpr int16_t PICK_FILE_DONE = 0;
inline constexpr int16_t PICK_FILE_NO_MEMORY = 1;

// Shows the files of `folder` matching pattern in the current window for
// picking; name receives the chosen name or stays empty. PICK_FILE_NO_MEMORY
// when no memory was left, else PICK_FILE_DONE.
int16_t pick_file(Toolkit& tk, std::string_view pattern, std::string& name, std::string_view folder = {});

// Number of listed files of `folder` matching pattern.
int16_t count_files(std::string_view pattern, std::string_view folder = {});
