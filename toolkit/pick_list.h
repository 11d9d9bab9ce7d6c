// A scrolling list with a light bar and type-ahead, in the current window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/screen_config.h"

// What pick_list returns after Esc.
inline constexpr int PICK_NONE = -1;

// Returns the index of the item chosen with Enter, or PICK_NONE after Esc.
// The list may be longer than 16-bit indices reach (a folder of many files).
int pick_list(Toolkit& tk, std::span<const std::string_view> items);
