// A scrolling list with a light bar and type-ahead, in the current window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/screen_config.h"

// What pick_list returns after Esc.
inline constexpr int16_t PICK_NONE = -1;

// Returns the index of the item chosen with Enter, or PICK_NONE after Esc.
int16_t pick_list(Toolkit& tk, std::span<const std::string_view> items);
