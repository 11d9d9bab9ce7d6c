#include "screens/key_help.h"

#include <string_view>
#include <utility>
#include <vector>

#include "screens/line_review.h"
#include "toolkit/data_entry_form.h"
#include "toolkit/pick_list.h"
#include "toolkit/popup_menu.h"

namespace {

// An entry's text starts at column 16, after its name.
constexpr std::size_t kTextColumn = 15;

// One entry: its name, then its text in words, wrapped under the text's
// first column.
std::string entry(std::string_view name, std::string_view text) {
    std::string head = "  ";
    head += name;
    head.resize(kTextColumn - 1, ' ');
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        words.emplace_back(text.substr(0, blank));
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    }
    return wrap_words(std::move(head), words, kTextColumn - 1);
}

}  // namespace

std::string wrap_words(std::string line, std::span<const std::string> words, std::size_t indent) {
    std::string text;
    for (const std::string& word : words) {
        if (line.size() + 1 + word.size() > kHelpWidth) {
            text.append(line).append("\n");
            line.assign(indent, ' ');
        }
        line.append(" ").append(word);
    }
    return text.append(line).append("\n");
}

std::string keys_help() {
    std::string out = "Keys\n";
    out += entry("Menus", key_summaries<MenuAction>(MENU_KEYS) + ".");
    out += entry("Poem", "type the number of lines (1 to 20, anything else gives 20), then " +
                             key_summaries<ReviewAction>(REVIEW_KEYS) + ".");
    out += entry("Lists", key_summaries<PickAction>(PICK_KEYS) + ".");
    out += entry("Editor", form_key_summary() + ".");
    // The terminal back end repaints on Ctrl+L itself; no widget sees the key.
    out += entry("Anywhere", "Ctrl+L draws the whole screen again.");
    return out;
}
