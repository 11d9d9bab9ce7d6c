// Cutting composed lines into the pieces shown in the review window and
// written to the output file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "generator/line_patterns.h"

inline constexpr int MAX_PIECES = 3;

// A line's pieces: views into the line's own buffer, without the blank at each
// cut. Missing pieces are null views (data() == nullptr); a piece that is
// present but empty is a non-null view of size 0.
using LinePieces = std::array<std::string_view, MAX_PIECES>;

struct PoemLayout {
    // Entry n (n = the number of lines laid out) has a null first piece and
    // ends the list.
    std::array<LinePieces, MAX_POEM_LINES + 1> line_pieces{};
    std::array<int16_t, MAX_POEM_LINES> piece_count{};
};

// Cuts one line: a line of more than 65 characters at its first blank at
// positions 45 to 65, and the rest again at its first blank at positions
// k + 50 to k + 75 when it is longer than 75. Returns the piece count (1-3).
int cut_line(std::string_view line, LinePieces& pieces);

// Cuts lines 0 to n - 1 (n at most MAX_POEM_LINES) of `lines`.
void layout_lines(PoemLayout& layout, const std::array<PoemLine, MAX_POEM_LINES>& lines, int n);
