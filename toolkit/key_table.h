// A widget's key bindings as one table: each row names a keystroke and the
// action it takes, how the widget's help text names the key, and the phrase
// that `versifier --help` lists for it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/keyboard.h"

template <typename Action>
struct KeyRow {
    Keystroke key;  // the key code, or for an extended key 0 and its scan code
    Action action;
    std::string_view help_name;  // how the widget's own help text names the key
    std::string_view unlisted;   // why that help text leaves the key out (empty when it names it)
    std::string_view summary;    // the key's phrase in --help; empty when another row says it
    uint8_t through = 0;         // when set, the row binds every key code from key's up to this one
};

// Whether stroke is the row's key: the same key code (or one in the row's
// range), and for an extended key the same scan code.
template <typename Action>
constexpr bool is_key(const KeyRow<Action>& row, Keystroke stroke) {
    if (row.through != 0) return stroke.key >= row.key.key && stroke.key <= row.through;
    return row.key.key == stroke.key && (stroke.key != keys::EXTENDED || row.key.scan == stroke.scan);
}

// The action bound to stroke, if any.
template <typename Action>
std::optional<Action> bound_action(std::span<const KeyRow<Action>> table, Keystroke stroke) {
    for (const KeyRow<Action>& row : table) {
        if (is_key(row, stroke)) return row.action;
    }
    return std::nullopt;
}

// The --help phrases of the rows, in table order, joined with ", ".
template <typename Action>
std::string key_summaries(std::span<const KeyRow<Action>> table) {
    std::string out;
    for (const KeyRow<Action>& row : table) {
        if (row.summary.empty()) continue;
        if (!out.empty()) out += ", ";
        out += row.summary;
    }
    return out;
}

// A keystroke of an extended key.
constexpr Keystroke extended_key(uint8_t scan) {
    return Keystroke{keys::EXTENDED, scan};
}
