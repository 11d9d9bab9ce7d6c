// The batch mode: `versifier --print N [--as-saved] [--seed S] [--words DIR]`
// composes N lines as one run and writes them to standard output in UTF-8,
// one text line each, or with --as-saved in the pieces that saving them would
// append to the output file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "generator/verse_fit.h"
#include "vocab/pronunciation.h"

inline constexpr int64_t MAX_BATCH_LINES = 10'000'000;

// How the lines are written: each whole on one text line, or in the pieces
// that saving it would append to the output file (--as-saved).
enum class BatchFormat { whole_lines, as_saved };

struct BatchOptions {
    int64_t lines = 0;
    std::optional<unsigned> seed;  // none: seeded from the clock
    std::string word_folder;       // "" for the current directory
    BatchFormat format = BatchFormat::whole_lines;
    // --rhyme, --syllables, --metre and --form: what every line must be; used
    // only with a pronouncer (which the caller keeps alive for the run).
    VerseConditions verse;
    Pronouncer* pronouncer = nullptr;
};

// Loads the fourteen default word files of the word folder, composes the
// lines and writes them to `out`; messages go to `err`. Returns the exit
// status: STATUS_OK, or STATUS_FAILED when a word file or the output failed.
// When lines could not be made to rhyme or scan within the bound, one line
// at the end on `err` says how many (the status stays STATUS_OK).
int batch_main(const BatchOptions& options, std::FILE* out = stdout, std::FILE* err = stderr);
