// The output file's form of laid-out lines, as the tests expect it: each
// piece of a line, then "\n". Header only.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "generator/line_layout.h"

// Appends a line's pieces in the output file's form.
inline void append_line_pieces(std::string& out, const LinePieces& pieces, int piece_count) {
    for (int p = 0; p < piece_count && p < MAX_PIECES; ++p) {
        out.append(pieces[static_cast<std::size_t>(p)]);
        out.push_back('\n');
    }
}

// The output file's bytes for saving these lines of the layout in this order.
inline std::string saved_bytes(const PoemLayout& layout, std::initializer_list<int> lines) {
    std::string out;
    for (int line : lines)
        append_line_pieces(out, layout.line_pieces[static_cast<std::size_t>(line)],
                           layout.piece_count[static_cast<std::size_t>(line)]);
    return out;
}
