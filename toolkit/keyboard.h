// Keystrokes: a key code, and for extended keys (key code 0) a scan code.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/key_codes.h"
#include "toolkit/screen_config.h"

// One keystroke: the key code, and for an extended key (key code 0) its scan
// code; for any other key the scan code is 0.
struct Keystroke {
    uint8_t key = 0;
    uint8_t scan = 0;
    friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// Reads one keystroke. When input has ended for good, reads as Esc. Mouse
// events on the way are passed over.
Keystroke read_key(Toolkit& tk);

// One input as it came: a keystroke, or a mouse event (then `mouse` is set and
// `key` is empty).
struct Input {
    Keystroke key;
    std::optional<MouseEvent> mouse;
};

// Reads the next keystroke or mouse event, in the order they came. When input
// has ended for good, reads as Esc.
Input read_input(Toolkit& tk);

// A cell of the current window's interior, 1-based as win_print counts.
struct WindowCell {
    int16_t col = 0;
    int16_t row = 0;
    friend bool operator==(const WindowCell&, const WindowCell&) = default;
};

// Where a mouse event lands in the current window: the interior cell under it
// when that cell lies inside the current window and no window above it in the
// stack covers it; nothing on its border, on another window or outside.
std::optional<WindowCell> mouse_in_current_window(const Toolkit& tk, const MouseEvent& event);

// A press or a double click: what the widgets take as a click.
bool is_click(const MouseEvent& event);

// Rings the bell: the BEL character written to the console.
void toolkit_beep(Toolkit& tk);
