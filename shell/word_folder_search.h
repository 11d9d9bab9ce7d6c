// Where the word files are when no --words names them: the current directory
// when it holds any of the fourteen default word files, else the user's word
// folder, the system's word folders and the installed program's own, as the
// freedesktop.org base directories place them; and what the program says
// when a run fails for want of word files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether `folder` ("" for the current directory) holds at least one of the
// fourteen default word files as a regular file (or a link to one).
bool folder_holds_word_files(std::string_view folder);

// The places the search reads, taken from the environment and the program's
// own path; tests make their own.
struct SearchPlaces {
    std::optional<std::string> xdg_data_home;  // XDG_DATA_HOME
    std::optional<std::string> home;           // HOME
    std::optional<std::string> xdg_data_dirs;  // XDG_DATA_DIRS
    std::string installed;                     // installed_word_folder(), or ""
};
SearchPlaces search_places_of_this_process();

// The folders the search looks in, in order, after the current directory:
// $XDG_DATA_HOME/versifier/words (unset or empty: $HOME/.local/share/...),
// each versifier/words under $XDG_DATA_DIRS (unset or empty:
// /usr/local/share:/usr/share), then the installed folder. Relative entries
// are passed over, as the base directories have it; none is named twice.
std::vector<std::string> word_folder_candidates(const SearchPlaces& places);

struct WordFolderSearch {
    std::optional<std::string> folder;     // "" for the current directory; none when nothing was found
    std::vector<std::string> looked_in;    // the candidates after the current directory
};
WordFolderSearch find_word_folder(const SearchPlaces& places);

// The lines on standard error when the search found nothing: where it looked,
// and how to name a folder.
std::string word_folder_not_found_text(const WordFolderSearch& search);

// The word folder of an installed program: the data folder of the prefix
// whose program folder holds the running program (bin/ or games/), when that
// folder exists; "" otherwise (a program run from its build tree).
std::string installed_word_folder();

// The line on standard error that follows the word-file failure messages of
// the interactive program: the folder in use ("" for the current directory)
// must hold every word file.
std::string word_file_failure_hint(std::string_view word_folder);
