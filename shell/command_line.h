// The one-letter command-line options of the interactive program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "toolkit/screen_config.h"

// The number an option carries: its third to sixth characters read as a signed
// decimal (leading white space, one sign, digits up to the first other character;
// no digits give 0).
int16_t option_number(std::string_view arg);

// What the options ask for, read in order: for each of S, O, R and C the last
// number that counts (S and O: not 0; R and C: above 0); B and N once given.
struct ScreenOptions {
    std::optional<int16_t> rows;      // R
    std::optional<int16_t> cols;      // C
    std::optional<uint16_t> segment;  // S
    std::optional<uint16_t> offset;   // O
    bool black_and_white = false;     // B
    bool no_snow_guard = false;       // N
};
ScreenOptions read_screen_options(std::span<const std::string_view> args);

// Applies the options to the screen settings: the rows and columns asked for,
// display mode 2 for B, no snow check for N, the video segment and offset; then
// the columns are kept to 3..200 and the rows to 3..(32767 / columns), so the
// screen always fits the cell memory.
void apply_options(Toolkit& tk, const ScreenOptions& options);
