/*
 * Cuts long lines at blanks into up to three views, copying no text, so the pieces are valid only
 * while the lines' buffers stay unchanged. layout_lines runs cut_line over the first lines of a
 * poem and closes the list with an entry of null pieces.
 */
#include "generator/line_layout.h"

#include <cstddef>

namespace {

constexpr std::size_t CUT_LENGTH = 65;      // longer lines are cut
constexpr std::size_t FIRST_CUT_FROM = 45;  // first blank searched from here ...
constexpr std::size_t FIRST_CUT_TO = 65;    // ... to here, both included
constexpr std::size_t SECOND_CUT_LENGTH = 75;
constexpr std::size_t SECOND_CUT_FROM = 50;  // counted from the first cut
constexpr std::size_t SECOND_CUT_TO = 75;

// The first blank of `line` at positions from..to, or npos.
std::size_t find_blank(std::string_view line, std::size_t from, std::size_t to) {
    for (std::size_t p = from; p <= to && p < line.size(); ++p) {
        if (line[p] == ' ') return p;
    }
    return std::string_view::npos;
}

}  // namespace

int cut_line(std::string_view line, LinePieces& pieces) {
    pieces = LinePieces{};
    pieces[0] = line;
    if (line.size() <= CUT_LENGTH) return 1;
    const std::size_t k = find_blank(line, FIRST_CUT_FROM, FIRST_CUT_TO);
    // Without a blank in the range the line stays whole, however long it is.
    if (k == std::string_view::npos) return 1;
    pieces[0] = line.substr(0, k);
    pieces[1] = std::string_view(line.data() + k + 1, line.size() - (k + 1));
    if (pieces[1].size() <= SECOND_CUT_LENGTH) return 2;
    // Positions count in the whole line: with 140 characters and k = 50, the rest has 89, so the
    // search covers 100 to 125. A blank at 110 gives pieces of 50, 59 and 29.
    const std::size_t m = find_blank(line, k + SECOND_CUT_FROM, k + SECOND_CUT_TO);
    if (m == std::string_view::npos) return 2;
    pieces[1] = std::string_view(line.data() + k + 1, m - (k + 1));
    pieces[2] = std::string_view(line.data() + m + 1, line.size() - (m + 1));
    return 3;
}

void layout_lines(PoemLayout& layout, const std::array<PoemLine, MAX_POEM_LINES>& lines, int n) {
    if (n < 0) n = 0;
    if (n > MAX_POEM_LINES) n = MAX_POEM_LINES;
    for (int j = 0; j < n; ++j) {
        const auto u = static_cast<std::size_t>(j);
        layout.piece_count[u] = static_cast<int16_t>(cut_line(lines[u].view(), layout.line_pieces[u]));
    }
    // With n at most MAX_POEM_LINES, this index stays within the one extra entry.
    layout.line_pieces[static_cast<std::size_t>(n)] = LinePieces{};
}
