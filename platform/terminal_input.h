// Decoding what a terminal sends into the PC's keys: the bytes read from the
// terminal, one at a time, become key codes, extended keys (0 and a scan
// code), mouse reports and requests to repaint. A pure step: the back end
// reads the bytes, tells it when the Esc delay passed with nothing more, and
// passes in the key strings of the terminal's description as data.
//
// Every key combination is one key or nothing, never Esc and text. Each byte
// of an escape sequence, a key string or a character must come within the Esc
// delay of the one before it; when the delay passes first, the bytes so far
// are one key ("ESC [" alone is Alt+[) and what comes next is a key of its
// own. Alt (an Esc before the key) with any key is one key: with a letter, a
// digit, "-" or "=" the PC's scan code; with anything else (Enter, Backspace,
// Tab, a Ctrl+letter, a character beyond ASCII as a whole, a key that is
// itself a sequence) one extended key, scans::UNKNOWN, that no widget acts on.
// A sequence the decoder does not know and a byte that is no character of the
// input's character set are that key too; reports that are no key (focus,
// bracketed paste markers, device answers, mouse reports of buttons the
// program does not use) are dropped. Typed characters become their code page
// 437 byte, or scans::UNSHOWABLE where code page 437 has no glyph for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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
// it stands for.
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

// How long each byte of a sequence or character waits for the next before
// the bytes so far stand on their own (an Esc alone is the Esc key).
inline constexpr int INPUT_ESC_DELAY_MS = 25;

struct InputDecoder {
    // The terminal's key strings, as terminal_input_key_strings leaves them.
    std::vector<KeyBinding> bindings;
    // The key strings begin with the 8-bit CSI (0x9B) or SS3 (0x8F): those
    // bytes begin a sequence as "ESC [" and "ESC O" do.
    bool eight_bit_introducers = false;
    InputCharset charset;
    std::string pending;      // the bytes of an unfinished sequence or character
    std::size_t dropped = 0;  // bytes of an overlong sequence not kept
    bool alt = false;         // an Esc came before the key in `pending`, itself begun by an Esc
};

// Hands the decoder the key strings of the terminal's description. A string
// of one control byte means its key, except the bytes that keep their meaning
// (Backspace, Tab, Enter, Esc, Ctrl+L: see kKeepTheirMeaning in
// terminal_input.cpp); a string that begins with the 8-bit CSI or SS3 is kept
// in its 7-bit form ("ESC [", "ESC O"), which the terminal may send as well;
// any other string must begin with Esc.
void terminal_input_key_strings(InputDecoder& d, const std::vector<KeyBinding>& strings);

// Feeds one byte; what it completes is appended to `out`.
void terminal_input_feed(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out);
// The Esc delay passed with nothing more: the bytes so far are one key. An
// Esc stands as Esc, Esc and one byte as Alt and that byte ("ESC O" Alt+O,
// "ESC [" Alt+[), anything longer (a sequence or character cut short) as one
// unknown key.
void terminal_input_timeout(InputDecoder& d, std::vector<InputEvent>& out);
// Whether bytes fed so far are unfinished: the caller then calls
// terminal_input_timeout when the Esc delay passes first; else it may wait as
// long as it likes.
bool terminal_input_pending(const InputDecoder& d);

// The key a whole sequence after its Esc stands for ("[1;5D" is Ctrl+Left),
// without the terminal's own key strings: the forms of xterm, vt220, rxvt and
// the linux console. Nothing for a sequence that is no key (it is dropped);
// scans::UNKNOWN for one that is a key the PC has no code for.
std::optional<InputEvent> terminal_decode_sequence(std::string_view after_esc);
