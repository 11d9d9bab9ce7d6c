/*
 * Words the hint that follows a failed word-file open, and finds the installed word folder that
 * such a hint can name. A folder given by the user comes first, then the installed folder, then
 * general advice.
 */
#include "shell/word_file_hint.h"

#include <filesystem>
#include <system_error>

// The installed word folder relative to the installed program's folder; the
// build passes it from its install layout.
#ifndef VERSIFIER_WORDS_FROM_BINDIR
#define VERSIFIER_WORDS_FROM_BINDIR "../share/versifier/words"
#endif

std::string word_file_failure_hint(std::string_view word_folder, std::string_view installed_words) {
    std::string text = "versifier: ";
    if (!word_folder.empty()) {
        text += "the word folder ";
        text += word_folder;
        text += " must hold every word file (see versifier --help)";
    } else if (!installed_words.empty()) {
        text += "no word files here; use --words ";
        text += installed_words;
    } else {
        text += "run it in a folder of word files, such as words/, or use --words DIR";
    }
    text += "\n";
    return text;
}

std::string installed_word_folder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return {};
    // With the default macro, /usr/bin/versifier gives /usr/share/versifier/words. Normalising
    // only edits the text of the path; links in it are not resolved.
    const fs::path words = (program.parent_path() / VERSIFIER_WORDS_FROM_BINDIR).lexically_normal();
    if (!fs::is_directory(words, ec)) return {};
    return words.string();
}
