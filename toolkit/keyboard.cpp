#include "toolkit/keyboard.h"

Keystroke read_key(Toolkit& tk) {
    const int first = platform_key_read(*tk.platform);
    if (first == PLATFORM_INPUT_ENDED) return {keys::ESC, 0};
    if (first != keys::EXTENDED) return {static_cast<uint8_t>(first), 0};
    // Extended key: its scan code follows. Input ending in between reads as Esc.
    const int second = platform_key_read(*tk.platform);
    if (second == PLATFORM_INPUT_ENDED) return {keys::ESC, 0};
    return {keys::EXTENDED, static_cast<uint8_t>(second)};
}

void toolkit_beep(Toolkit& tk) {
    const char bell = static_cast<char>(CONSOLE_BELL);
    platform_console_write(*tk.platform, std::string_view(&bell, 1));
}
