#include "screens/key_help.h"

#include <string_view>

#include "screens/line_review.h"
#include "toolkit/data_entry_form.h"
#include "toolkit/pick_list.h"
#include "toolkit/popup_menu.h"

namespace {

// The help text's lines stay within 79 columns; an entry's text starts at
// column 16, after its name.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kTextColumn = 15;

// One entry: its name, then its text in words, wrapped under the text's
// first column.
std::string entry(std::string_view name, std::string_view text) {
    std::string out = "  ";
    out += name;
    out.append(kTextColumn - out.size(), ' ');
    std::size_t line_start = 0;
    bool first_word = true;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        if (!first_word && out.size() - line_start + 1 + word.size() > kHelpWidth) {
            out += '\n';
            line_start = out.size();
            out.append(kTextColumn, ' ');
        } else if (!first_word) {
            out += ' ';
        }
        out += word;
        first_word = false;
    }
    return out + '\n';
}

}  // namespace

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
