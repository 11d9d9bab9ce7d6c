// One-line light-bar menu with a help line, inside the caller's window.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "toolkit/screen_config.h"

struct MenuItem {
    std::string_view text;                 // empty: end of the table
    std::string_view help;
    std::function<int16_t()> action;       // empty: choosing ends the menu
    int16_t quit_value = 0;
};

// Runs the menu over table (ended by a row with empty text among rows 0..9).
// Returns 0 after Esc, the chosen item's quit_value, or an action's non-zero result.
int16_t menu_run(Toolkit& tk, std::span<const MenuItem> table, uint8_t normal, uint8_t highlight);
