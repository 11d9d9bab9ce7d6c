#include "toolkit/keyboard.h"

void read_key(Toolkit& tk, uint8_t& key, uint8_t& scan) {
    const int first = platform_key_read(*tk.platform);
    if (first == PLATFORM_INPUT_ENDED) {
        key = KEY_ESC;
        return;
    }
    if (first != 0) {
        key = static_cast<uint8_t>(first);
        return;
    }
    // Extended key: its scan code follows. Input ending in between reads as Esc.
    const int second = platform_key_read(*tk.platform);
    if (second == PLATFORM_INPUT_ENDED) {
        key = KEY_ESC;
        return;
    }
    key = 0;
    scan = static_cast<uint8_t>(second);
}

void toolkit_beep(Toolkit& tk) {
    const char bell = static_cast<char>(KEY_BELL);
    platform_console_write(*tk.platform, std::string_view(&bell, 1));
}
