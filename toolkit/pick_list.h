// A scrolling list with a light bar and type-ahead, in the current window.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/key_table.h"
#include "toolkit/screen_config.h"

// What pick_list returns after Esc.
inline constexpr int PICK_NONE = -1;

// Returns the index of the item chosen with Enter, or PICK_NONE after Esc.
// The list may be longer than 16-bit indices reach (a folder of many files).
int pick_list(Toolkit& tk, std::span<const std::string_view> items);

// What a key does in the list. A typed character (0x20 to 0x7E) jumps to the
// first item that begins with what was typed; any other key forgets it first.
enum class PickAction : uint8_t { type_ahead, choose, leave, down, up, next_page, previous_page };

// The list's keys. The list shows no help of its own; --help lists them.
extern const std::array<KeyRow<PickAction>, 7> PICK_KEYS;
