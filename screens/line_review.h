// The Poem command's run: the line count, composition, the review window and
// the saving of lines to the output file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>

#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

// Everything one Poem run works on, kept between runs only to be overwritten.
struct PoemRun {
    CompositionState composition;
    PoemLayout layout;
    int16_t line_count = 0;
    // Calendar time in seconds for the seed; tests may fix it.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    // The second the generator was last seeded with (none before the first run).
    std::optional<std::time_t> seed_second;
};

// Seeds the generator from the clock at the start of a run, unless the clock
// still gives the second of the previous run's seed: that run's sequence then
// goes on, so that a run started within the same second gives new lines.
void seed_unless_same_second(PoemRun& run);

void poem_run(Toolkit& tk, Vocabulary& vocab, PoemRun& run);

// Reads a line from the keyboard and converts its first 9 characters as a
// decimal number (0 when there are no digits or input has ended). The value is
// kept in 32 bits so that the caller's range test sees it whole.
int32_t read_number(Toolkit& tk);

void review_and_save(Toolkit& tk, const Vocabulary& vocab, PoemRun& run);

// The texts that stand in place of the second help row while saving fails.
inline constexpr std::string_view CANT_OPEN_MESSAGE = " Can't open poem0 file";
inline constexpr std::string_view CANT_WRITE_MESSAGE = " Can't write poem0 file";

// Runs the review until A or Esc; file may be null (saving disabled: Enter and
// A ring the bell, A still ends the review). A save the file refuses is told in
// row 2 of the window beneath the review window, and A then does not end it.
void review_lines(Toolkit& tk, std::FILE* file, const PoemLayout& layout);

// Writes `text` in row 2 of the window beneath the current one, over a row
// blanked across that window's interior in normal_attr, leaving alone every
// cell the current window's outline covers. Nothing when there is no window
// beneath or it has no second row.
void show_in_help_row(Toolkit& tk, std::string_view text);
