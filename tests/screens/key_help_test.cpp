// The widgets' help texts against their key tables, and the keys part of
// --help built from them.
#include "screens/key_help.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "screens/line_review.h"
#include "screens/temp_vocab_editor.h"
#include "support/key_help_check.h"
#include "toolkit/data_entry_form.h"
#include "toolkit/field_editor.h"
#include "toolkit/pick_list.h"
#include "toolkit/popup_menu.h"

namespace {

std::string review_help() {
    return std::string(SELECT_HELP) + "\n" + std::string(SAVE_HELP);
}

std::string temp_vocab_help_text() {
    std::string text;
    for (const std::string_view row : TEMP_VOCAB_HELP) text += std::string(row) + "\n";
    return text;
}

struct WidgetHelp {
    const char* widget;
    std::string help;  // the help text the widget shows; empty when it shows none
    std::vector<HelpMention> rows;
};

std::vector<WidgetHelp> widget_helps() {
    std::vector<WidgetHelp> cases;
    cases.push_back({"line review", review_help(), {}});
    add_mentions<ReviewAction>(cases.back().rows, REVIEW_KEYS);
    cases.push_back({"temporary vocabulary form and its fields", temp_vocab_help_text(), {}});
    add_mentions<FormAction>(cases.back().rows, FORM_KEYS);
    add_mentions<FieldAction>(cases.back().rows, FIELD_KEYS);
    cases.push_back({"pop-up menu", "", {}});
    add_mentions<MenuAction>(cases.back().rows, MENU_KEYS);
    cases.push_back({"pick list", "", {}});
    add_mentions<PickAction>(cases.back().rows, PICK_KEYS);
    return cases;
}

TEST(KeyHelp, EachWidgetsHelpNamesItsBindingsAndNoOthers) {
    for (const WidgetHelp& c : widget_helps()) {
        SCOPED_TRACE(c.widget);
        EXPECT_EQ(help_faults(c.help, c.rows), std::vector<std::string>{});
    }
}

// The check itself, on small tables that show each fault it is there for.
TEST(KeyHelp, TheCheckFindsEachKindOfMismatch) {
    struct Case {
        const char* description;
        std::string_view help;
        std::vector<HelpMention> rows;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases = {
        {"help and rows agree",
         "<Enter> saves, <Esc> leaves",
         {{"<Enter>", ""}, {"<Esc>", ""}, {"", "why"}},
         {}},
        {"a binding without help",
         "<Enter> saves",
         {{"<Enter>", ""}, {"", ""}},
         {"row 1: a binding without help or reason"}},
        {"a binding named but absent from the help",
         "<Enter> saves",
         {{"<Enter>", ""}, {"<Tab>", ""}},
         {"row 1: the help does not name <Tab>"}},
        {"help without a binding",
         "<Enter> saves, <F1> helps",
         {{"<Enter>", ""}},
         {"the help names <F1>, which no row binds"}},
        {"help of the arrows without a binding",
         "Use arrows then <Enter>",
         {{"<Enter>", ""}},
         {"the help names arrows, which no row binds"}},
        {"a \"<\" that names no key", "Chance % < 100, <Enter> exits", {{"<Enter>", ""}}, {}},
        {"a row both named and marked left out",
         "<Enter> saves",
         {{"<Enter>", "why"}},
         {"row 0: named by the help and marked as left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(help_faults(c.help, c.rows), c.faults);
    }
}

// Every --help phrase of a table shows in the keys part, and its lines keep
// within the help text's width.
TEST(KeyHelp, TheKeysPartOfHelpSaysEachTablesPhrases) {
    const std::string text = keys_help();
    std::vector<std::string_view> phrases;
    auto add = [&phrases](const auto& table) {
        for (const auto& row : table) {
            if (!row.summary.empty()) phrases.push_back(row.summary);
        }
    };
    add(MENU_KEYS);
    add(REVIEW_KEYS);
    add(PICK_KEYS);
    add(FORM_KEYS);
    add(FIELD_KEYS);
    // Phrases run over line ends: compare with the text's words joined by blanks.
    std::string words;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i] == '\n' ? ' ' : text[i];
        if (ch == ' ' && !words.empty() && words.back() == ' ') continue;
        words += ch;
    }
    for (const std::string_view phrase : phrases) {
        EXPECT_NE(words.find(phrase), std::string::npos) << phrase;
    }
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
        start = end + 1;
    }
}

// The name --help gives a keystroke, as a pattern; empty for one it has no
// name for.
std::string key_name(Keystroke key, uint8_t through) {
    struct Named {
        Keystroke key;
        const char* name;
    };
    static const Named names[] = {
        {{keys::ENTER, 0}, "Enter"},
        {{keys::ESC, 0}, "Esc"},
        {{keys::BACKSPACE, 0}, "Backspace"},
        {extended_key(scans::UP), "Up"},
        {extended_key(scans::DOWN), "Down"},
        {extended_key(scans::LEFT), "Left"},
        {extended_key(scans::RIGHT), "Right"},
        {extended_key(scans::PGUP), "PgUp"},
        {extended_key(scans::PGDN), "PgDn"},
        {extended_key(scans::HOME), "Home"},
        {extended_key(scans::END), "End"},
        {extended_key(scans::INSERT), "Insert"},
        {extended_key(scans::DELETE), "Delete"},
    };
    if (through != 0) return through >= 'z' ? "letters?" : "";
    for (const Named& n : names) {
        if (n.key == key) return n.name;
    }
    if (key.key >= 'a' && key.key <= 'z') return std::string(1, static_cast<char>(key.key - 'a' + 'A'));
    if (key.key > ' ' && key.key < 0x7F) return std::string(1, static_cast<char>(key.key));
    return "";
}

// The text of one entry of the keys part ("  Lists        ..."), with the
// lines that go on under it.
std::string help_entry(const std::string& text, std::string_view name) {
    const std::string head = "  " + std::string(name) + " ";
    const std::string more(15, ' ');
    std::string entry;
    bool inside = false;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with(head))
            inside = true;
        else if (!line.starts_with(more))
            inside = false;
        if (inside) entry += line + "\n";
    }
    return entry;
}

// Each bound key shows by its name in its table's entry of --help, so that a
// row whose phrase went missing is found. `unnamed` are the keys --help leaves
// out: typing a character, and keys the back end alone sends.
template <typename Action>
void expect_named(const std::string& text, std::string_view entry_name, std::span<const KeyRow<Action>> table,
                  std::span<const Keystroke> unnamed = {}) {
    const std::string entry = help_entry(text, entry_name);
    ASSERT_FALSE(entry.empty()) << entry_name;
    for (const KeyRow<Action>& row : table) {
        bool left_out = false;
        for (const Keystroke k : unnamed) left_out = left_out || k == row.key;
        if (left_out) continue;
        const std::string name = key_name(row.key, row.through);
        SCOPED_TRACE(std::string(entry_name) + ": key " + std::to_string(row.key.key) + "/" +
                     std::to_string(row.key.scan));
        ASSERT_FALSE(name.empty()) << "a key --help has no name for";
        const std::regex word("\\b" + name + "\\b");
        EXPECT_TRUE(std::regex_search(entry, word)) << name << " in" << entry;
    }
}

TEST(KeyHelp, TheKeysPartOfHelpNamesEveryBoundKey) {
    const std::string text = keys_help();
    // Control characters choose an item whose caption holds one; no caption does.
    const std::array<Keystroke, 1> menu_unnamed = {Keystroke{0x01, 0}};
    expect_named<MenuAction>(text, "Menus", MENU_KEYS, menu_unnamed);
    expect_named<ReviewAction>(text, "Poem", REVIEW_KEYS);
    expect_named<PickAction>(text, "Lists", PICK_KEYS);
    expect_named<FormAction>(text, "Editor", FORM_KEYS);
    // Typing needs no telling; a character the cells cannot hold rings the bell.
    const std::array<Keystroke, 2> field_unnamed = {Keystroke{' ', 0}, extended_key(scans::UNSHOWABLE)};
    expect_named<FieldAction>(text, "Editor", FIELD_KEYS, field_unnamed);
}

}  // namespace
