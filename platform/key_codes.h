// The key codes and scan codes of the keys the program acts on, as a PC keyboard
// reports them: a keystroke is a key code, and for an extended key (key code 0)
// a scan code after it. They live in namespaces of their own so that they never
// meet the terminal library's macros of similar names (KEY_ENTER and the like).
#pragma once

#include <array>
#include <cstdint>

namespace keys {

inline constexpr uint8_t EXTENDED = 0x00;  // the lead byte of an extended key
inline constexpr uint8_t BACKSPACE = 0x08;
inline constexpr uint8_t ENTER = 0x0D;
inline constexpr uint8_t ESC = 0x1B;

}  // namespace keys

namespace scans {

// The cursor and editing keys, as the numeric keypad lays them out.
inline constexpr uint8_t HOME = 0x47, UP = 0x48, PGUP = 0x49;
inline constexpr uint8_t LEFT = 0x4B, RIGHT = 0x4D;
inline constexpr uint8_t END = 0x4F, DOWN = 0x50, PGDN = 0x51;
inline constexpr uint8_t INSERT = 0x52, DELETE = 0x53;

// The function keys (F1 to F10 are 0x3B to 0x44) and Shift+Tab.
inline constexpr uint8_t F1 = 0x3B, F11 = 0x85, F12 = 0x86;
inline constexpr uint8_t SHIFT_TAB = 0x0F;

// The scan codes of the letter keys, A to Z, which Alt and a letter report.
inline constexpr std::array<uint8_t, 26> LETTERS = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
};

// Alt and the top row's 1 ... 9, 0, - and =: 0x78 ... 0x83.
inline constexpr uint8_t ALT_1 = 0x78, ALT_0 = 0x81, ALT_MINUS = 0x82, ALT_EQUALS = 0x83;

// Ctrl and the cursor keys that the PC reports.
inline constexpr uint8_t CTRL_LEFT = 0x73, CTRL_RIGHT = 0x74, CTRL_END = 0x75;
inline constexpr uint8_t CTRL_PGDN = 0x76, CTRL_HOME = 0x77, CTRL_PGUP = 0x84;

// Extended keys of the terminal back end's own that no PC key has. UNKNOWN is
// a key or byte the program does not know (an escape sequence it cannot
// decode, a byte that is no character, a modifier combination without a PC
// code): no widget acts on it. UNSHOWABLE is a typed character that code page
// 437 has no glyph for: the text fields ring the bell, as for a refused key,
// and no other widget acts on it.
inline constexpr uint8_t UNKNOWN = 0xFF;
inline constexpr uint8_t UNSHOWABLE = 0xFE;

}  // namespace scans

// The BEL character: written to the console, it rings the bell.
inline constexpr uint8_t CONSOLE_BELL = 0x07;
