#include "screens/word_file_picker.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "toolkit/field_editor.h"
#include "toolkit/pick_list.h"
#include "platform/platform.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace {

// Entries are at least this wide, the width of an eight-dot-three name.
constexpr std::size_t MIN_ENTRY_WIDTH = 12;
constexpr std::size_t MAX_LISTED_NAME = FILE_NAME_SIZE - 1;

constexpr int16_t FILE_WINDOW_LEFT = 35;
constexpr int16_t FILE_WINDOW_TOP = 2;
constexpr int16_t FILE_WINDOW_HEIGHT = 20;
// The colour console output takes.
constexpr uint8_t CONSOLE_ATTR = 0x07;

// '*' stands for any run of characters, '?' for any one; every other character
// stands for itself.
bool glob_match(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// A pattern ending in ".*" also takes names without any extension, so that
// "*.*" lists every file.
bool pattern_matches(std::string_view pattern, std::string_view name) {
    if (glob_match(pattern, name)) return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           glob_match(pattern.substr(0, pattern.size() - 2), name);
}

// A name the listing can show and the category's file name can hold: 1 to 19
// printable characters without blanks, not hidden.
bool listable_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_LISTED_NAME || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x21 && byte <= 0x7E;
    });
}

// Calls take(name) for every listed file of `folder` (empty: the current
// directory) matching pattern, in the directory's order, until take answers
// false. A directory that cannot be read lists nothing.
template <typename Take>
void for_each_listed_file(std::string_view pattern, std::string_view folder, Take take) {
    std::error_code ec;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    std::filesystem::directory_iterator it(where, ec);
    const std::filesystem::directory_iterator end;
    while (!ec && it != end) {
        const std::string name = it->path().filename().string();
        std::error_code status_ec;
        // is_regular_file follows a symbolic link to what it names.
        const bool regular = it->is_regular_file(status_ec);
        if (!status_ec && regular && listable_name(name) && pattern_matches(pattern, name)) {
            if (!take(name)) return;
        }
        it.increment(ec);
    }
}

// Width of the listing's entries: the longest listed name, at least 12.
std::size_t listing_width(std::string_view pattern, std::string_view folder) {
    std::size_t width = MIN_ENTRY_WIDTH;
    for_each_listed_file(pattern, folder, [&width](const std::string& name) {
        width = std::max(width, name.size());
        return true;
    });
    return width;
}

// Blanks row `row` of the current window across its interior in the console's
// colour, so that console text written there leaves nothing of what the row
// held behind it; the cursor stays where it is.
void blank_row(Toolkit& tk, int16_t row) {
    ScreenConfig& cfg = tk.cfg;
    const int width = cfg.view_right - cfg.view_left + 1;
    if (row < 1 || row > cfg.view_bottom - cfg.view_top + 1 || width < 1) return;
    field_paint(tk, 1, row, static_cast<int16_t>(width), CONSOLE_ATTR);
}

// Writes console text at (1, row) of the current window over a blanked row.
void write_heading(Toolkit& tk, int16_t row, std::string_view text) {
    blank_row(tk, row);
    win_goto(tk, 1, row);
    platform_console_write(*tk.platform, text);
}

std::string_view without_trailing_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

int16_t count_files(std::string_view pattern, std::string_view folder) {
    int16_t count = 0;
    for_each_listed_file(pattern, folder, [&count](const std::string&) {
        if (count == std::numeric_limits<int16_t>::max()) return false;
        ++count;
        return true;
    });
    return count;
}

int16_t pick_file(Toolkit& tk, std::string_view pattern, std::string& name, std::string_view folder) {
    name.clear();
    const int16_t n = count_files(pattern, folder);

    std::vector<std::string> entries;
    std::size_t width = MIN_ENTRY_WIDTH;
    try {
        if (tk.simulate_out_of_memory) throw std::bad_alloc();
        entries.reserve(static_cast<std::size_t>(n));
        // Files that turn up beyond the counted ones are not listed.
        for_each_listed_file(pattern, folder, [&](const std::string& file) {
            if (entries.size() >= static_cast<std::size_t>(n)) return false;
            entries.push_back(file);
            width = std::max(width, file.size());
            return true;
        });
        for (std::string& entry : entries) entry.resize(width, ' ');
    } catch (const std::bad_alloc&) {
        return PICK_FILE_NO_MEMORY;
    }
    if (entries.empty()) return PICK_FILE_DONE;

    std::vector<std::string_view> items;
    try {
        items.assign(entries.begin(), entries.end());
    } catch (const std::bad_alloc&) {
        return PICK_FILE_NO_MEMORY;
    }
    const int16_t chosen = pick_list(tk, items);
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < entries.size()) {
        name = entries[static_cast<std::size_t>(chosen)];
    }
    return PICK_FILE_DONE;
}

int16_t pick_word_file(Toolkit& tk, Category& category, std::string_view folder) {
    write_heading(tk, 1, "Pick word file for ");
    write_heading(tk, 2, category.name.view());

    static constexpr std::string_view pattern = "*.*";
    const auto width = static_cast<int16_t>(listing_width(pattern, folder));
    const uint8_t normal = tk.cfg.normal_attr;
    const int16_t id = win_open(tk, FILE_WINDOW_LEFT, FILE_WINDOW_TOP, width, FILE_WINDOW_HEIGHT,
                                BORDER_SINGLE, "", normal, normal);
    std::string name;
    pick_file(tk, pattern, name, folder);
    win_close(tk, id);

    const std::string_view chosen = without_trailing_blanks(name);
    if (chosen.empty()) {
        // At the cursor closing the file window gave back, on a blanked row.
        int16_t col = 0;
        int16_t row = 0;
        win_where(tk, col, row);
        blank_row(tk, row);
        platform_console_write(*tk.platform, "No file selected.");
    } else {
        category.file.assign(chosen);
    }
    return 0;
}
