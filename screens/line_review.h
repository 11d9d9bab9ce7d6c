// The Poem command's run: the line count, composition, the review window and
// the saving of lines to the output file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>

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
};

void poem_run(Toolkit& tk, Vocabulary& vocab, PoemRun& run);

// Reads a line from the keyboard and converts its first 9 characters as a
// decimal number (0 when there are no digits or input has ended). The value is
// kept in 32 bits so that the caller's range test sees it whole.
int32_t read_number(Toolkit& tk);

void review_and_save(Toolkit& tk, const Vocabulary& vocab, PoemRun& run);

// Runs the review until A or Esc; file may be null (saving disabled).
void review_lines(Toolkit& tk, std::FILE* file, const PoemLayout& layout);
