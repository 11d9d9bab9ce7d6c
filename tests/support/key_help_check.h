// Checks a widget's help text against its key tables: every binding is named
// by the help or carries the reason it is not, and every key the help names
// is bound.
#pragma once

#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/key_table.h"

// What the check reads of a row.
struct HelpMention {
    std::string_view help_name;
    std::string_view unlisted;
};

template <typename Action>
void add_mentions(std::vector<HelpMention>& out, std::span<const KeyRow<Action>> table) {
    for (const KeyRow<Action>& row : table) out.push_back({row.help_name, row.unlisted});
}

// The names the help gives to keys: every "<" and ">" round letters or
// digits ("<PgUp>", "<A>"; not the "< 100" of a chance), and the word
// "arrows" (Up and Down).
inline std::vector<std::string_view> help_key_names(std::string_view help) {
    std::vector<std::string_view> names;
    for (std::size_t open = help.find('<'); open != std::string_view::npos; open = help.find('<', open + 1)) {
        std::size_t end = open + 1;
        while (end < help.size() && std::isalnum(static_cast<unsigned char>(help[end]))) ++end;
        if (end > open + 1 && end < help.size() && help[end] == '>')
            names.push_back(help.substr(open, end - open + 1));
    }
    if (help.find("arrows") != std::string_view::npos) names.push_back("arrows");
    return names;
}

// One line for each fault found; none when help and rows agree.
inline std::vector<std::string> help_faults(std::string_view help, std::span<const HelpMention> rows) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HelpMention& row = rows[i];
        const std::string which = "row " + std::to_string(i);
        if (row.help_name.empty() && row.unlisted.empty())
            faults.push_back(which + ": a binding without help or reason");
        if (!row.help_name.empty() && !row.unlisted.empty())
            faults.push_back(which + ": named by the help and marked as left out");
        if (!row.help_name.empty() && help.find(row.help_name) == std::string_view::npos)
            faults.push_back(which + ": the help does not name " + std::string(row.help_name));
    }
    for (const std::string_view name : help_key_names(help)) {
        bool bound = false;
        for (const HelpMention& row : rows) bound = bound || row.help_name == name;
        if (!bound) faults.push_back("the help names " + std::string(name) + ", which no row binds");
    }
    return faults;
}
