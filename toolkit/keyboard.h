// Keystrokes: a key code, and for extended keys (key code 0) a scan code.
#pragma once

#include <cstdint>

#include "toolkit/screen_config.h"

inline constexpr uint8_t KEY_BACKSPACE = 0x08;
inline constexpr uint8_t KEY_ENTER = 0x0D;
inline constexpr uint8_t KEY_ESC = 0x1B;
inline constexpr uint8_t KEY_BELL = 0x07;

inline constexpr uint8_t SCAN_HOME = 0x47;
inline constexpr uint8_t SCAN_UP = 0x48;
inline constexpr uint8_t SCAN_PGUP = 0x49;
inline constexpr uint8_t SCAN_LEFT = 0x4B;
inline constexpr uint8_t SCAN_RIGHT = 0x4D;
inline constexpr uint8_t SCAN_END = 0x4F;
inline constexpr uint8_t SCAN_DOWN = 0x50;
inline constexpr uint8_t SCAN_PGDN = 0x51;
inline constexpr uint8_t SCAN_INSERT = 0x52;
inline constexpr uint8_t SCAN_DELETE = 0x53;

// Reads one keystroke into key; for an extended key (key 0) also its scan code
// into scan. For any other key scan is left as the caller preset it. When input
// has ended for good, reads as Esc.
void read_key(Toolkit& tk, uint8_t& key, uint8_t& scan);

// Rings the bell: the BEL character written to the console.
void toolkit_beep(Toolkit& tk);
