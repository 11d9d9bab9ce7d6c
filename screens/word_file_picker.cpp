// The word-file picker: the files of the word folder, sorted, in a window of
// their own beside the start-up menu, and the headings that tell what was
// picked. Names are UTF-8 on disk and code page 437 on the screen; the
// category keeps the name as the folder holds it.
#include "screens/word_file_picker.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"
#include "base/cp437.h"
#include "toolkit/field_editor.h"
#include "toolkit/pick_list.h"
#include "platform/platform.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace {

// Entries are at least this wide, the width of an eight-dot-three name.
constexpr std::size_t MIN_ENTRY_WIDTH = 12;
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

// A name the listing can show as it is and the category can keep: not
// hidden, and UTF-8 whose every character code page 437 has, none of them a
// control character (a blank is fine).
bool listable_name(std::string_view name) {
    if (name.empty() || name.size() >= static_cast<std::size_t>(WORD_FILE_NAME_SIZE) || name.front() == '.') {
        return false;
    }
    const std::optional<std::string> shown = cp437_text_from_utf8(name);
    return shown && std::all_of(shown->begin(), shown->end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte >= 0x20 && byte != 0x7F;
           });
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the run of digits that begins at `at`.
std::size_t digits_end(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// Two runs of digits by value: the one with fewer digits after its leading
// zeros is the smaller, else they compare digit by digit.
int compare_numbers(std::string_view a, std::string_view b) {
    const auto significant = [](std::string_view run) {
        const std::size_t zeros = std::min(run.find_first_not_of('0'), run.size() - 1);
        return run.substr(zeros);
    };
    const std::string_view x = significant(a);
    const std::string_view y = significant(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The order of names as people read them: runs of digits by value, letters
// without regard to case, other bytes by value; 0 for names equal that way.
int compare_names(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            const std::size_t end_a = digits_end(a, i);
            const std::size_t end_b = digits_end(b, j);
            const int order = compare_numbers(a.substr(i, end_a - i), b.substr(j, end_b - j));
            if (order != 0) return order;
            i = end_a;
            j = end_b;
            continue;
        }
        const auto x = static_cast<unsigned char>(ascii_lower(a[i]));
        const auto y = static_cast<unsigned char>(ascii_lower(b[j]));
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    const std::size_t rest_a = a.size() - i;
    const std::size_t rest_b = b.size() - j;
    return rest_a == rest_b ? 0 : (rest_a < rest_b ? -1 : 1);
}

// Calls take(name) for every listed file of `folder` (empty: the current
// directory) matching pattern, in the directory's order. A directory that
// cannot be read lists nothing.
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
        if (!status_ec && regular && listable_name(name) && pattern_matches(pattern, name)) take(name);
        it.increment(ec);
    }
}

// The listed names, sorted; throws std::bad_alloc when memory runs out.
std::vector<std::string> collect_names(const Toolkit& tk, std::string_view pattern, std::string_view folder) {
    if (tk.simulate_out_of_memory) throw std::bad_alloc();
    return listed_files(pattern, folder);
}

// How many cells a name takes on the screen: one a character.
std::size_t shown_length(std::string_view name) {
    return cp437_text_shown(name).size();
}

// The file window's width: the longest name, at least 12, at most what fits
// between its place and the screen's right edge (a longer name is cut).
int16_t file_window_width(const Toolkit& tk, const std::vector<std::string>& names) {
    std::size_t longest = MIN_ENTRY_WIDTH;
    for (const std::string& name : names) longest = std::max(longest, shown_length(name));
    const int room = std::max<int>(static_cast<int>(MIN_ENTRY_WIDTH), tk.cfg.screen_cols - FILE_WINDOW_LEFT);
    return static_cast<int16_t>(std::min<std::size_t>(longest, static_cast<std::size_t>(room)));
}

// Shows the names in the current window for picking, each cut to its width;
// name receives the chosen one, whole, or stays empty.
int16_t pick_from(Toolkit& tk, const std::vector<std::string>& names, std::string& name) {
    name.clear();
    if (names.empty()) return PICK_FILE_DONE;
    const auto width = static_cast<std::size_t>(std::max(view_width(tk.cfg), 1));
    std::vector<std::string> entries;
    std::vector<std::string_view> items;
    try {
        entries.reserve(names.size());
        for (const std::string& file : names) entries.push_back(listing_entry(file, width));
        items.assign(entries.begin(), entries.end());
    } catch (const std::bad_alloc&) {
        return PICK_FILE_NO_MEMORY;
    }
    const int chosen = pick_list(tk, items);
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < names.size()) name = names[static_cast<std::size_t>(chosen)];
    return PICK_FILE_DONE;
}

// Blanks row `row` of the current window across its interior in the console's
// colour, so that console text written there leaves nothing of what the row
// held behind it; the cursor stays where it is.
void blank_row(Toolkit& tk, int16_t row) {
    ScreenConfig& cfg = tk.cfg;
    const int width = view_width(cfg);
    if (row < 1 || row > cfg.view_bottom - cfg.view_top + 1 || width < 1) return;
    field_paint(tk, 1, row, static_cast<int16_t>(width), CONSOLE_ATTR);
}

// Writes console text at (1, row) of the current window over a blanked row.
void write_heading(Toolkit& tk, int16_t row, std::string_view text) {
    blank_row(tk, row);
    win_goto(tk, 1, row);
    platform_console_write(*tk.platform, text);
}

// A heading row: console text at (1, row) of the current window over a
// blanked row, cut to the window's width.
void write_fitted_heading(Toolkit& tk, int16_t row, std::string_view text) {
    const auto width = static_cast<std::size_t>(std::max(view_width(tk.cfg), 1));
    write_heading(tk, row, cp437_cut_marked(text, width));
}

// The folder as the heading names it: its path, the current directory's own
// when it is the current directory.
std::string folder_shown(std::string_view folder) {
    if (!folder.empty()) return cp437_text_shown(folder);
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : cp437_text_shown(here.string());
}

}  // namespace

std::vector<std::string> listed_files(std::string_view pattern, std::string_view folder) {
    // Room for the files counted first, all of it taken at once; a file that
    // turns up after the count is not listed.
    const auto counted = static_cast<std::size_t>(count_files(pattern, folder));
    std::vector<std::string> names;
    names.reserve(counted);
    for_each_listed_file(pattern, folder, [&names, counted](const std::string& name) {
        if (names.size() < counted) names.push_back(name);
    });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return listed_before(a, b); });
    return names;
}

bool listed_before(std::string_view a, std::string_view b) {
    const int order = compare_names(a, b);
    return order != 0 ? order < 0 : a < b;
}

std::string listing_entry(std::string_view name, std::size_t width) {
    std::string entry = cp437_cut_marked(cp437_text_shown(name), std::max<std::size_t>(width, 1));
    entry.resize(std::max<std::size_t>(width, 1), ' ');
    return entry;
}

int count_files(std::string_view pattern, std::string_view folder) {
    int count = 0;
    for_each_listed_file(pattern, folder, [&count](const std::string&) { ++count; });
    return count;
}

int16_t pick_file(Toolkit& tk, std::string_view pattern, std::string& name, std::string_view folder) {
    name.clear();
    std::vector<std::string> names;
    try {
        names = collect_names(tk, pattern, folder);
    } catch (const std::bad_alloc&) {
        return PICK_FILE_NO_MEMORY;
    }
    return pick_from(tk, names, name);
}

int16_t pick_word_file(Toolkit& tk, Category& category, std::string_view folder) {
    write_heading(tk, 1, "Pick word file for ");
    write_heading(tk, 2, category.name.view());

    static constexpr std::string_view pattern = "*.*";
    std::vector<std::string> names;
    bool listed = true;
    try {
        names = collect_names(tk, pattern, folder);
    } catch (const std::bad_alloc&) {
        listed = false;
    }
    const uint8_t normal = tk.cfg.normal_attr;
    const int16_t id = win_open(tk, FILE_WINDOW_LEFT, FILE_WINDOW_TOP, file_window_width(tk, names),
                                FILE_WINDOW_HEIGHT, BORDER_SINGLE, "", normal, normal);
    std::string chosen;
    if (listed && pick_from(tk, names, chosen) == PICK_FILE_NO_MEMORY) chosen.clear();
    win_close(tk, id);

    if (!chosen.empty()) {
        category.file.assign(chosen);
        write_fitted_heading(tk, 2, std::string(category.name.view()) + ": " + cp437_text_shown(chosen));
        return 0;
    }
    // At the cursor closing the file window gave back, on a blanked row.
    int16_t col = 0;
    int16_t row = 0;
    win_where(tk, col, row);
    if (listed && names.empty()) write_fitted_heading(tk, 1, "No files in " + folder_shown(folder));
    blank_row(tk, row);
    win_goto(tk, col, row);
    platform_console_write(*tk.platform, "No file selected.");
    return 0;
}
