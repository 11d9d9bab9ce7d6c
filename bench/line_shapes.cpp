// The shapes of real lines for the batch mode's floor (line_floor.c): composes
// 4096 lines of one run over the word files of the current directory (seed
// 1), records every draw, and writes one text line per verse line: for each
// draw its span and what it picks, as "SPAN:C" (C the category whose word
// the draw's value indexes, 14 for the question words) or "SPAN" (a draw
// that decides something).
//
//     line_shapes > shapes.txt        (in a folder of word files)
#include <cstdio>
#include <memory>

#include "generator/line_patterns.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

int main() {
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    if (try_load_vocabulary(*vocab)) {
        std::fputs("line_shapes: cannot load the word files\n", stderr);
        return 1;
    }
    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, 1);
    composition_start_run(*state, 0);
    state->rng.record = true;
    PoemLine line;
    for (int i = 0; i < 4096; ++i) {
        state->rng.log.clear();
        compose_line_into(*state, *vocab, line, i);
        const auto& log = state->rng.log;
        for (std::size_t k = 0; k < log.size(); ++k) {
            const int span = log[k].high - log[k].low + 1;
            // A pick's index follows its draw of 0 to 100; its span is the
            // category's word count.
            int picked = -1;
            if (k > 0 && log[k - 1].low == 0 && log[k - 1].high == 100) {
                for (int c = 0; c < CATEGORY_COUNT && picked < 0; ++c) {
                    if (loaded_word_count(vocab->categories[static_cast<std::size_t>(c)]) == span) picked = c;
                }
                if (picked < 0 && span == 2) picked = CATEGORY_COUNT;
            }
            if (picked >= 0) {
                std::printf("%s%d:%d", k > 0 ? " " : "", span, picked);
            } else {
                std::printf("%s%d", k > 0 ? " " : "", span);
            }
        }
        std::printf("\n");
    }
    return 0;
}
