// Decoding what a terminal sends into the PC's keys: the bytes read from the
// terminal, one at a time, become key codes, extended keys (0 and a scan
// code), mouse reports and requests to repaint. A pure step: the back end
// reads the bytes, tells it when the Esc delay passed with nothing more, and
// passes in the key strings of the terminal's description as data.
//
// An escape sequence that has begun ("ESC [" or "ESC O") is read to its final
// byte, however late that comes, and then decoded or dropped whole: it never
// reads as Esc and text. A sequence the decoder does not know, Alt with a
// character that has no PC scan code and a byte that is no character of the
// input's character set each become one extended key, scans::UNKNOWN, that no
// widget acts on; reports that are no key (focus, bracketed paste markers,
// device answers, mouse reports of buttons the program does not use) are
// dropped. Typed characters become their code page 437 byte, or
// scans::UNSHOWABLE where code page 437 has no glyph for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_mapping.h"

// One thing the terminal sent.
struct InputEvent {
    enum class Kind : uint8_t {
        code,      // a key code: `value`
        extended,  // an extended key: 0, then scan code `value`
        mouse,     // a mouse report: `mouse`
        repaint,   // Ctrl+L: draw the whole terminal again; no key for the program
    };
    Kind kind = Kind::code;
    uint8_t value = 0;
    MouseReport mouse;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// A key string of the terminal's description (kcuu1 and the like) and the key
// it stands for. Strings that begin with Esc are used; the single bytes keep
// the meaning they have everywhere.
struct KeyBinding {
    std::string bytes;
    InputEvent key;
};

// The character set typed characters come in: UTF-8, or a set of one byte a
// character whose bytes 0x80 to 0xFF stand for the code points in `high`
// (0: no character).
struct InputCharset {
    bool utf8 = true;
    std::array<char32_t, 128> high{};
};

// The longest sequence kept whole; a longer one is still read to its final
// byte, and dropped.
inline constexpr std::size_t INPUT_SEQUENCE_MAX = 64;

// How long an Esc (or the first bytes of a character) waits for what follows
// before it stands on its own.
inline constexpr int INPUT_ESC_DELAY_MS = 25;

struct InputDecoder {
    std::vector<KeyBinding> bindings;
    InputCharset charset;
    std::string pending;      // the bytes of an unfinished sequence or character
    std::size_t dropped = 0;  // bytes of an overlong sequence not kept
};

// What the decoder waits for after the bytes fed so far.
enum class InputWait {
    nothing,    // no unfinished sequence: wait as long as the caller likes
    esc_delay,  // an Esc or a character begun: call terminal_input_timeout after the delay
    sequence,   // an escape sequence begun: wait for its final byte, however long
};

// Feeds one byte; what it completes is appended to `out`.
void terminal_input_feed(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out);
// The Esc delay passed with nothing more: an Esc stands as Esc, "ESC O" as
// Alt+O, a character begun as one unknown key. A begun sequence goes on waiting.
void terminal_input_timeout(InputDecoder& d, std::vector<InputEvent>& out);
InputWait terminal_input_waiting(const InputDecoder& d);

// The key a whole sequence after its Esc stands for ("[1;5D" is Ctrl+Left),
// without the terminal's own key strings: the forms of xterm, vt220, rxvt and
// the linux console. Nothing for a sequence that is no key (it is dropped);
// scans::UNKNOWN for one that is a key the PC has no code for.
std::optional<InputEvent> terminal_decode_sequence(std::string_view after_esc);
