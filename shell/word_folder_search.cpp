// The search for a folder of word files, and the messages of a run that
// lacks them.
#include "shell/word_folder_search.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/echoed_text.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

// The installed word folder relative to the installed program's folder; the
// build passes it from its install layout.
#ifndef VERSIFIER_WORDS_FROM_BINDIR
#define VERSIFIER_WORDS_FROM_BINDIR "../share/versifier/words"
#endif

namespace {

constexpr std::string_view WORDS_BELOW_DATA_DIR = "/versifier/words";
constexpr std::string_view DEFAULT_DATA_DIRS = "/usr/local/share:/usr/share";

// Keeps an unset variable (nullopt) apart from an empty one, and copies the value out of the
// environment's own storage.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// The first occurrence keeps its place, so the order of the calls is the order of preference.
// Duplicates are found by exact text, not by resolving paths.
void add_candidate(std::vector<std::string>& folders, std::string folder) {
    if (folder.empty() || folder.front() != '/') return;
    for (const std::string& earlier : folders) {
        if (earlier == folder) return;
    }
    folders.push_back(std::move(folder));
}

}  // namespace

bool folder_holds_word_files(std::string_view folder) {
    std::error_code ec;
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        const std::string path = word_file_path(folder, category_default_file(static_cast<CategoryId>(i)));
        // With the error code passed, a folder that is missing or can't be read counts as holding
        // no file instead of throwing.
        if (std::filesystem::is_regular_file(path, ec)) return true;
    }
    return false;
}

SearchPlaces search_places_of_this_process() {
    return {environment("XDG_DATA_HOME"), environment("HOME"), environment("XDG_DATA_DIRS"), installed_word_folder()};
}

std::vector<std::string> word_folder_candidates(const SearchPlaces& places) {
    std::vector<std::string> folders;
    if (places.xdg_data_home && !places.xdg_data_home->empty()) {
        add_candidate(folders, *places.xdg_data_home + std::string(WORDS_BELOW_DATA_DIR));
    } else if (places.home && !places.home->empty()) {
        add_candidate(folders, *places.home + "/.local/share" + std::string(WORDS_BELOW_DATA_DIR));
    }
    // A view into `places` or the constant, with no copy made; `places` outlives the loop.
    const std::string_view dirs =
        places.xdg_data_dirs && !places.xdg_data_dirs->empty() ? *places.xdg_data_dirs : DEFAULT_DATA_DIRS;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // The last entry has no ':' after it, so npos is clamped to the size. For "/a:/b" the ends
        // are 2 and 5; start then becomes 6, past the size of 5, and the loop stops.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string dir(dirs.substr(start, end - start));
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        // An empty entry, as in "/a::/b", must be dropped here: with the suffix added it would
        // become "/versifier/words" and pass as absolute.
        if (!dir.empty()) add_candidate(folders, dir + std::string(WORDS_BELOW_DATA_DIR));
        start = end + 1;
    }
    add_candidate(folders, places.installed);
    return folders;
}

WordFolderSearch find_word_folder(const SearchPlaces& places) {
    WordFolderSearch search;
    // A hit here leaves `looked_in` empty and sets `folder` to "", which differs from no value,
    // the sign that nothing was found.
    if (folder_holds_word_files("")) {
        search.folder = "";
        return search;
    }
    search.looked_in = word_folder_candidates(places);
    for (const std::string& folder : search.looked_in) {
        if (folder_holds_word_files(folder)) {
            search.folder = folder;
            break;
        }
    }
    return search;
}

std::string word_folder_not_found_text(const WordFolderSearch& search) {
    std::string text = "versifier: no word files in the current directory";
    // Control bytes in a folder name become escapes, so a line end in it can't split the message.
    for (const std::string& folder : search.looked_in) text += ", nor in " + echoed_name(folder);
    text += "\nversifier: use --words DIR to name a folder of word files (see versifier --help)\n";
    return text;
}

std::string installed_word_folder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return {};
    // With the fallback path, /usr/bin/versifier gives /usr/bin/../share/versifier/words,
    // normalized to /usr/share/versifier/words. That lets add_candidate recognize it as a
    // duplicate of the system folder.
    const fs::path words = (program.parent_path() / VERSIFIER_WORDS_FROM_BINDIR).lexically_normal();
    if (!fs::is_directory(words, ec)) return {};
    return words.string();
}

std::string word_file_failure_hint(std::string_view word_folder) {
    std::string text = "versifier: ";
    text += word_folder.empty() ? std::string("the current directory") : "the word folder " + echoed_name(word_folder);
    text += " must hold every word file (see --help)\n";
    return text;
}
