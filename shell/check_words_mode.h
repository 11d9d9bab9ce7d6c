// `versifier --check-words [--words DIR] [--dictionary PATH] [--verbose]
// [--rhyme]`: checks the fourteen word files, writes one finding a line and a
// summary to standard output, and exits. With --rhyme it also notes each word
// whose line-ending form rhymes with no other line-ending word.
#pragma once

#include <cstdio>
#include <string>

#include "vocab/pronunciation.h"

struct CheckWordsOptions {
    std::string words_dir;   // empty: the current directory
    std::string dictionary;  // the .dic file
    // Whether the command line named it: a named dictionary that cannot be
    // used is an error; the default one, when missing, only leaves the
    // dictionary's part of the check out.
    bool dictionary_named = false;
    bool verbose = false;
    // --rhyme: the notes of words that rhyme with nothing, by this
    // pronouncer; none: no such notes.
    Pronouncer* pronouncer = nullptr;
};

// Runs the check; the report goes to `out`, a problem with a named dictionary
// or the output to `err`. Without a usable default dictionary the report says
// so once, on its first line, and the other checks run. Returns the exit
// status: STATUS_OK without findings, STATUS_FINDINGS with, STATUS_USAGE for
// a named dictionary that cannot be used, STATUS_FAILED for a report that
// cannot be written.
int check_words_main(const CheckWordsOptions& options, std::FILE* out = stdout, std::FILE* err = stderr);
