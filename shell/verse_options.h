// What the shell does before lines that rhyme and scan can be composed: it
// refuses --rhyme and --syllables in a build without espeak-ng, and loads the
// one pronouncer that the whole program then uses.
#pragma once

#include <memory>
#include <string>

#include "shell/program_options.h"
#include "vocab/pronunciation.h"

inline constexpr std::string_view VERSE_NOT_BUILT_IN =
    "rhymes and syllables are not built in: this versifier was built without espeak-ng";

// Whether the command line asks for rhymes or syllables (--check-words
// --rhyme included).
bool asks_for_verse(const CommandLine& line);

// What is wrong with the command line's --rhyme and --syllables in a build
// that has espeak-ng (`built_in`) or not: "" or one line without
// "versifier: "; the exit status is then STATUS_USAGE.
std::string verse_options_problem(const CommandLine& line, bool built_in);

// The pronouncer of espeak-ng's library, or nothing with `problem` set to one
// line saying why it could not be started.
std::unique_ptr<Pronouncer> load_pronouncer(std::string& problem);
