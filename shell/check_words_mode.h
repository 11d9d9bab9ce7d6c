// `versifier --check-words [--words DIR] [--dictionary PATH] [--verbose]`:
// checks the fourteen word files, writes one finding a line and a summary to
// standard output, and exits.
#pragma once

#include <cstdio>
#include <string>

struct CheckWordsOptions {
    std::string words_dir;   // empty: the current directory
    std::string dictionary;  // the .dic file
    bool verbose = false;
};

// Runs the check; the report goes to `out`, a problem with the dictionary or
// the output to `err`. Returns the exit status: STATUS_OK without findings,
// STATUS_FINDINGS with, STATUS_USAGE for a dictionary that cannot be loaded,
// STATUS_FAILED for a report that cannot be written.
int check_words_main(const CheckWordsOptions& options, std::FILE* out = stdout, std::FILE* err = stderr);
