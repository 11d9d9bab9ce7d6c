// How many lines a Poem run laid out: its layout ends with an entry whose
// first piece is null. Header only.
#pragma once

#include "generator/line_layout.h"

inline int laid_out_lines(const PoemLayout& layout) {
    int n = 0;
    while (n < MAX_POEM_LINES && layout.line_pieces[static_cast<std::size_t>(n)][0].data() != nullptr) ++n;
    return n;
}
