// The line on standard error that follows the word-file failure messages of
// the interactive program: where to find word files.
#pragma once

#include <string>
#include <string_view>

// The hint after a word file failed to open. `word_folder` is the folder
// given with --words ("" for the current directory); `installed_words` is the
// installed program's word folder, or "" when the program is not installed.
std::string word_file_failure_hint(std::string_view word_folder, std::string_view installed_words);

// The word folder of an installed program: share/versifier/words of the
// prefix whose bin/ holds the running program, when that folder exists;
// "" otherwise (a program run from its build tree).
std::string installed_word_folder();
