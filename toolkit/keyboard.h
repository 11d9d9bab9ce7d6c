// Keystrokes: a key code, and for extended keys (key code 0) a scan code.
#pragma once

#include <cstdint>

#include "toolkit/platform/key_codes.h"
#include "toolkit/screen_config.h"

// One keystroke: the key code, and for an extended key (key code 0) its scan
// code; for any other key the scan code is 0.
struct Keystroke {
    uint8_t key = 0;
    uint8_t scan = 0;
    friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// Reads one keystroke. When input has ended for good, reads as Esc.
Keystroke read_key(Toolkit& tk);

// Rings the bell: the BEL character written to the console.
void toolkit_beep(Toolkit& tk);
