// The one-letter command-line options of the interactive program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/screen_config.h"

// The number an option carries: its third to sixth characters read as a signed
// decimal (leading white space, one sign, digits up to the first other character;
// no digits give 0).
int16_t option_number(std::string_view arg);

// Applies the options to the screen settings, in order: S and O are collected
// and recorded once all are read; R, C and N change their settings at once and
// B switches the display to mode 2 at once. A number of 0 or less leaves R or C
// alone; after the last option the columns are kept to 3..200 and the rows to
// 3..(32767 / columns), so the screen always fits the cell memory.
void apply_options(Toolkit& tk, std::span<const std::string_view> args);

// Whether the options set the screen's rows or columns (an R or C with a
// number above 0).
bool options_set_screen_size(std::span<const std::string_view> args);
