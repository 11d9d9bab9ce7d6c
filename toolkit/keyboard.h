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

// One input as it came: a keystroke, or a mouse event (then `mouse` is set and
// `key` is empty).
struct Input {
    Keystroke key;
    std::optional<MouseEvent> mouse;
};

// Reads the next keystroke or mouse event, in the order they came. When input
// has ended for good, reads as Esc. The second press of a double click is
// passed over when a window was opened or closed since its first press was
// read: it belongs to what the first press acted on, never to a window that
// press opened or uncovered.
Input read_key(Toolkit& tk);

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

// What a list of rows (the review, the pick list) does with the mouse, found
// once for both: the wheel is Up or Down, a click on a row of the current
// window picks that row, and a choosing click is Enter on it.
enum class ClickChooses : uint8_t {
    press,         // a press picks and chooses; a double click adds nothing
    double_click,  // a press picks, a double click picks and chooses
};
struct ListMouse {
    std::optional<Keystroke> key;  // Up, Down, or Enter after the pick
    std::optional<int16_t> row;    // the interior row to pick first (1-based)
};
// Nothing for a release, for a click off the window's interior, and for a
// double click a press already chose with.
ListMouse list_mouse(const Toolkit& tk, const MouseEvent& event, ClickChooses chooses);

// Rings the bell: the BEL character written to the console.
void toolkit_beep(Toolkit& tk);
