// One-line light-bar menu with a help line, inside the caller's window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "toolkit/key_table.h"
#include "toolkit/screen_config.h"

struct MenuItem {
    std::string_view text;                 // empty: end of the table
    std::string_view help;
    std::function<int16_t()> action;       // empty: choosing ends the menu
    int16_t quit_value = 0;
};

// What an action returns to keep the menu running; any other result ends the
// menu with that result.
inline constexpr int16_t MENU_CONTINUE = 0;
// What menu_run returns after Esc, and for a table without rows.
inline constexpr int16_t MENU_ESCAPED = 0;

// Runs the menu over table (ended by a row with empty text among rows 0..9).
// Returns MENU_ESCAPED after Esc, the chosen item's quit_value, or an action's
// result other than MENU_CONTINUE.
int16_t menu_run(Toolkit& tk, std::span<const MenuItem> table, uint8_t normal, uint8_t highlight);

// What a key does on the menu's bar. A hotkey chooses the first item whose
// caption holds the key code, letters compared in capitals; the blank never
// matches.
enum class MenuAction : uint8_t { right, left, choose, hotkey, leave };

// The menu's keys. The menu's help line tells about its items, not its keys;
// --help lists them.
extern const std::array<KeyRow<MenuAction>, 6> MENU_KEYS;
