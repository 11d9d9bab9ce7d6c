// The input decoder: bytes from the terminal to keys (see terminal_input.h).
// Escape sequences are parsed as ECMA-48 lays them out: after "ESC [" any
// parameter bytes (0x30-0x3F), then intermediate bytes (0x20-0x2F), then one
// final byte (0x40-0x7E); after "ESC O" one final byte, which older terminals
// precede with a modifier digit.
#include "platform/terminal_input.h"

#include <optional>

#include "base/cp437.h"
#include "platform/key_codes.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCtrlL = 0x0C;
// Bytes a terminal sends for Enter and Backspace besides the PC's own.
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kRubout = 0x7F;
// The modifier parameter of xterm's keys: 1 + Shift 1, Alt 2, Ctrl 4.
constexpr int kCtrlModifier = 5;

InputEvent code(uint8_t value) {
    return InputEvent{InputEvent::Kind::code, value, {}};
}
InputEvent extended(uint8_t scan) {
    return InputEvent{InputEvent::Kind::extended, scan, {}};
}
const InputEvent kUnknown = extended(scans::UNKNOWN);

bool is_final(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}
bool continues_sequence(uint8_t b) {
    return b >= 0x20 && b <= 0x3F;
}
bool printable(uint8_t b) {
    return b >= 0x20 && b <= 0x7E;
}

bool is_function_key(uint8_t scan) {
    return (scan >= scans::F1 && scan < scans::F1 + 10) || scan == scans::F11 || scan == scans::F12;
}

// --- Keys that are one character ---------------------------------------------

// An ASCII byte typed on its own.
std::optional<InputEvent> ascii_key(uint8_t b) {
    switch (b) {
        case keys::EXTENDED:
            return std::nullopt;  // would read as the lead byte of an extended key
        case kLineFeed:
            return code(keys::ENTER);  // Ctrl+J
        case kRubout:
            return code(keys::BACKSPACE);
        case kCtrlL:
            return InputEvent{InputEvent::Kind::repaint, 0, {}};
        default:
            return code(b);
    }
}

// A typed character beyond ASCII: its code page 437 byte where it has one
// there. The glyphs that stand for control bytes do not count, or an arrow
// typed as text would arrive as Esc.
InputEvent character_key(char32_t c) {
    if (c < 0x80) return ascii_key(static_cast<uint8_t>(c)).value_or(kUnknown);
    const std::optional<uint8_t> byte = cp437_from_unicode(c);
    if (byte && *byte >= 0x80) return code(*byte);
    return extended(scans::UNSHOWABLE);
}

// Alt and a printable character: the letters and the top row's digits, - and
// = as the PC reports them, every other one as a key no widget acts on.
InputEvent alt_key(uint8_t b) {
    if (b >= 'a' && b <= 'z') return extended(scans::LETTERS[b - 'a']);
    if (b >= 'A' && b <= 'Z') return extended(scans::LETTERS[b - 'A']);
    if (b >= '1' && b <= '9') return extended(static_cast<uint8_t>(scans::ALT_1 + (b - '1')));
    if (b == '0') return extended(scans::ALT_0);
    if (b == '-') return extended(scans::ALT_MINUS);
    if (b == '=') return extended(scans::ALT_EQUALS);
    return kUnknown;
}

// --- Escape sequences ----------------------------------------------------------

// The numbers of a sequence's parameters ("1;5" is {1, 5}); nothing when they
// hold anything but digits and semicolons (a private marker, sub-parameters).
std::optional<std::vector<int>> parameters(std::string_view text) {
    std::vector<int> out;
    if (text.empty()) return out;
    out.push_back(0);
    for (const char c : text) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (out.back() > 9999) return std::nullopt;
            out.back() = out.back() * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A cursor or editing key with its modifier: the PC's code for Ctrl where it
// has one, a key no widget acts on for every other modifier.
InputEvent with_modifier(uint8_t plain, int modifier) {
    if (modifier <= 1) return extended(plain);
    if (modifier != kCtrlModifier) return kUnknown;
    switch (plain) {
        case scans::LEFT:
            return extended(scans::CTRL_LEFT);
        case scans::RIGHT:
            return extended(scans::CTRL_RIGHT);
        case scans::HOME:
            return extended(scans::CTRL_HOME);
        case scans::END:
            return extended(scans::CTRL_END);
        case scans::PGUP:
            return extended(scans::CTRL_PGUP);
        case scans::PGDN:
            return extended(scans::CTRL_PGDN);
        default:
            return kUnknown;
    }
}

// The key a letter final byte names: the cursor keys, Home and End, and F1-F4.
std::optional<uint8_t> letter_key(char final) {
    switch (final) {
        case 'A':
            return scans::UP;
        case 'B':
            return scans::DOWN;
        case 'C':
            return scans::RIGHT;
        case 'D':
            return scans::LEFT;
        case 'H':
            return scans::HOME;
        case 'F':
            return scans::END;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return static_cast<uint8_t>(scans::F1 + (final - 'P'));
        default:
            return std::nullopt;
    }
}

// The key of "ESC [ n ~" (vt220, xterm) or "ESC [ n ^" (rxvt's Ctrl forms).
std::optional<uint8_t> tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return scans::HOME;
        case 4:
        case 8:
            return scans::END;
        case 2:
            return scans::INSERT;
        case 3:
            return scans::DELETE;
        case 5:
            return scans::PGUP;
        case 6:
            return scans::PGDN;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<uint8_t>(scans::F1 + (n - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<uint8_t>(scans::F1 + 5 + (n - 17));
        case 23:
            return scans::F11;
        case 24:
            return scans::F12;
        default:
            return std::nullopt;
    }
}

// Bracketed paste markers, 200 and 201: no keys.
constexpr int kPasteStart = 200;
constexpr int kPasteEnd = 201;

std::optional<InputEvent> decode_tilde(const std::vector<int>& p, char final) {
    if (p.empty() || p.size() > 2) return kUnknown;
    if (final == '~' && (p[0] == kPasteStart || p[0] == kPasteEnd)) return std::nullopt;
    const std::optional<uint8_t> key = tilde_key(p[0]);
    if (!key) return kUnknown;  // F13 and above, and keys no PC has
    const int modifier = final == '^' ? kCtrlModifier : p.size() == 2 ? p[1] : 1;
    if (final == '$' || final == '@') return kUnknown;  // rxvt's Shift forms
    if (is_function_key(*key) && modifier > 1) return kUnknown;
    return with_modifier(*key, modifier);
}

// "ESC [" ... : `body` is what follows the "[", final byte included.
std::optional<InputEvent> decode_csi(std::string_view body) {
    const char final = body.back();
    const std::string_view params = body.substr(0, body.size() - 1);
    if (final == 'I' || final == 'O') return std::nullopt;  // focus in and out
    const std::optional<std::vector<int>> p = parameters(params);
    if (!p) return std::nullopt;  // device answers ("ESC [ ? 1 ; 2 c") and other reports
    if (final == '~' || final == '^' || final == '$' || final == '@') return decode_tilde(*p, final);
    if (final == 'Z' && p->empty()) return extended(scans::SHIFT_TAB);
    if (final == 'R' && p->size() == 2 && (*p)[0] != 1) return std::nullopt;  // a cursor position report
    if (final == 'c' || final == 'n' || final == 't' || final == 'y') return std::nullopt;  // answers
    const std::optional<uint8_t> key = letter_key(final);
    // F1-F4 in this form only come with a modifier (xterm's Shift+F1 is "ESC [ 1 ; 2 P").
    if (!key || is_function_key(*key) || p->size() > 2 || (p->size() == 2 && (*p)[0] != 1)) return kUnknown;
    return with_modifier(*key, p->size() == 2 ? (*p)[1] : 1);
}

// The keypad in application mode ("ESC O p" is 0 ... "ESC O y" 9, "ESC O M"
// its Enter) types what its keys show.
std::optional<InputEvent> keypad_key(char final) {
    constexpr std::string_view kKeypad = "pqrstuvwxylmnjkoX";
    constexpr std::string_view kTyped = "0123456789,-.*+/=";
    if (final == 'M') return code(keys::ENTER);
    const std::size_t at = kKeypad.find(final);
    if (at == std::string_view::npos) return std::nullopt;
    return code(static_cast<uint8_t>(kTyped[at]));
}

// "ESC O" ...: `body` is what follows the "O".
InputEvent decode_ss3(std::string_view body) {
    const char final = body.back();
    int modifier = 1;
    if (body.size() == 2 && body[0] >= '1' && body[0] <= '9')
        modifier = body[0] - '0';
    else if (body.size() != 1)
        return kUnknown;
    if (modifier == 1) {
        if (const std::optional<InputEvent> keypad = keypad_key(final)) return *keypad;
        if (final == 'd') return extended(scans::CTRL_LEFT);  // rxvt's Ctrl forms
        if (final == 'c') return extended(scans::CTRL_RIGHT);
    }
    const std::optional<uint8_t> key = letter_key(final);
    if (!key) return kUnknown;
    if (is_function_key(*key) && modifier > 1) return kUnknown;
    return with_modifier(*key, modifier);
}

// "ESC [ [ A" ... "ESC [ [ E": the linux console's F1-F5.
std::optional<InputEvent> decode_linux_function(char final) {
    if (final >= 'A' && final <= 'E') return extended(static_cast<uint8_t>(scans::F1 + (final - 'A')));
    return kUnknown;
}

std::optional<InputEvent> decode_mouse(std::string_view after_esc) {
    std::vector<uint32_t> chars(after_esc.begin(), after_esc.end());
    for (uint32_t& c : chars) c &= 0xFF;
    const MouseDecode decoded = terminal_decode_mouse(chars);
    if (decoded.sequence != MouseSequence::complete || decoded.length != chars.size() || !decoded.report)
        return std::nullopt;
    return InputEvent{InputEvent::Kind::mouse, 0, *decoded.report};
}

}  // namespace

std::optional<InputEvent> terminal_decode_sequence(std::string_view after_esc) {
    if (after_esc.size() < 2) return kUnknown;
    const std::string_view body = after_esc.substr(1);
    if (after_esc[0] == 'O') return decode_ss3(body);
    if (body[0] == '<' || body[0] == 'M') return decode_mouse(after_esc);
    if (body[0] == '[') return body.size() == 2 ? decode_linux_function(body[1]) : kUnknown;
    return decode_csi(body);
}

namespace {

// --- Feeding ---------------------------------------------------------------------

const InputEvent kEscKey = code(kEsc);
// The 8-bit forms of "ESC [" and "ESC O".
constexpr uint8_t kCsi8 = 0x9B;
constexpr uint8_t kSs38 = 0x8F;

void feed_ground(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out);

// The one key that bytes begun with an Esc are when they go no further: an
// Esc alone is Esc, Esc and one printable byte Alt and that byte, anything
// else a key no widget acts on.
InputEvent cut_short(std::string_view pending) {
    if (pending.size() == 1) return kEscKey;
    const auto second = static_cast<uint8_t>(pending[1]);
    if (pending.size() == 2 && printable(second)) return alt_key(second);
    return kUnknown;
}

// The key that bytes begun with an Esc completed: with an Alt before it (an
// Esc before that Esc), one key no widget acts on.
void put_key(InputDecoder& d, const InputEvent& key, std::vector<InputEvent>& out) {
    out.push_back(d.alt ? kUnknown : key);
    d.alt = false;
}

void finish_sequence(InputDecoder& d, std::vector<InputEvent>& out) {
    const bool overlong = d.dropped > 0;
    std::string sequence;
    sequence.swap(d.pending);
    d.dropped = 0;
    if (!overlong) {  // an overlong one is dropped whole
        for (const KeyBinding& b : d.bindings) {
            if (b.bytes == sequence) return put_key(d, b.key, out);
        }
        if (const std::optional<InputEvent> key = terminal_decode_sequence(std::string_view(sequence).substr(1)))
            return put_key(d, *key, out);
    }
    d.alt = false;  // a key dropped whole is dropped with its Alt
}

void keep(InputDecoder& d, uint8_t byte) {
    if (d.pending.size() < INPUT_SEQUENCE_MAX)
        d.pending.push_back(static_cast<char>(byte));
    else
        ++d.dropped;
}

// Cut short by a byte that cannot belong to it: the sequence is dropped and
// the byte is the next key.
void abandon_sequence(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out) {
    d.pending.clear();
    d.dropped = 0;
    d.alt = false;
    feed_ground(d, byte, out);
}

// After "ESC [": parameters and intermediates, then the final byte; "ESC [ M"
// takes three bytes of any value (the old mouse report), "ESC [ [" one more
// (the linux console's function keys).
void feed_csi(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out) {
    const std::string_view p = d.pending;
    if (p.size() >= 3 && p[2] == 'M') {
        if (byte < 0x20) return abandon_sequence(d, byte, out);
        keep(d, byte);
        if (d.pending.size() == 6) finish_sequence(d, out);
        return;
    }
    if (p.size() == 3 && p[2] == '[') {
        if (!printable(byte)) return abandon_sequence(d, byte, out);
        keep(d, byte);
        return finish_sequence(d, out);
    }
    // rxvt ends its Shift forms with "$", which ECMA-48 counts as an
    // intermediate byte: after digits alone it is the final byte.
    const bool rxvt_shift =
        byte == '$' && p.size() > 2 && p.find_first_not_of("0123456789", 2) == std::string_view::npos;
    if (continues_sequence(byte) && !rxvt_shift) return keep(d, byte);
    if (!is_final(byte) && !rxvt_shift) return abandon_sequence(d, byte, out);
    keep(d, byte);
    const std::size_t length = d.pending.size() + d.dropped;
    if (length == 3 && (byte == 'M' || byte == '[')) return;  // more to come
    finish_sequence(d, out);
}

// After "ESC O": a modifier digit at most, then the final byte.
void feed_ss3(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out) {
    if (continues_sequence(byte) && d.pending.size() < 4) return keep(d, byte);
    if (!printable(byte) || continues_sequence(byte)) {
        if (d.pending.size() == 2) {  // "ESC O" and no sequence: Alt+O
            d.pending.clear();
            put_key(d, alt_key('O'), out);
            return feed_ground(d, byte, out);
        }
        return abandon_sequence(d, byte, out);
    }
    keep(d, byte);
    finish_sequence(d, out);
}

bool binding_begins(const InputDecoder& d, std::string_view start, bool* whole) {
    bool begins = false;
    for (const KeyBinding& b : d.bindings) {
        if (!std::string_view(b.bytes).starts_with(start)) continue;
        begins = true;
        if (b.bytes.size() == start.size()) *whole = true;
    }
    return begins;
}

// An Esc before an Esc: Alt with a key that itself begins with Esc (rxvt
// sends Alt+Up as "ESC ESC [ A"). The key that follows is read as usual and
// arrives as one unknown key. Two Escs with nothing after them are two Escs
// (a script's, or keys that came together), and of three the first is one.
void alt_before_esc(InputDecoder& d, std::vector<InputEvent>& out) {
    if (d.alt) out.push_back(kEscKey);
    d.alt = true;  // `pending` stays one Esc: the key after the Alt
}

// An Esc and a byte from 0x80 up: Alt with a character beyond ASCII. A UTF-8
// character is read whole first; it is one unknown key.
void alt_before_character(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out) {
    if (d.charset.utf8 && utf8_length(byte) > 0) {
        d.pending.push_back(static_cast<char>(byte));
        return;
    }
    d.pending.clear();
    put_key(d, kUnknown, out);
}

// After an Esc, or an Esc and the beginning of one of the terminal's own key
// strings that has neither "[" nor "O" second.
void feed_escape(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out) {
    if (d.pending.size() == 1) {
        if (byte == '[' || byte == 'O') return keep(d, byte);
        if (byte == kEsc) return alt_before_esc(d, out);
        if (byte >= 0x80) return alt_before_character(d, byte, out);
    }
    const std::string candidate = d.pending + static_cast<char>(byte);
    bool whole = false;
    if (binding_begins(d, candidate, &whole)) {
        d.pending = candidate;
        if (whole) finish_sequence(d, out);
        return;
    }
    if (d.pending.size() == 1) {
        // Alt and a key of one byte: a printable one as alt_key says; Enter,
        // Backspace, Tab, a Ctrl+letter (Ctrl+Alt+A) a key no widget acts on.
        d.pending.clear();
        return put_key(d, printable(byte) ? alt_key(byte) : kUnknown, out);
    }
    // A key string that went no further: the bytes so far are one key, and
    // this byte the next.
    const InputEvent key = cut_short(d.pending);
    d.pending.clear();
    put_key(d, key, out);
    feed_ground(d, byte, out);
}

// Whether `byte` may follow `before` in a UTF-8 character (no overlong forms,
// no surrogates, nothing beyond U+10FFFF). Checked byte by byte as the keys
// arrive; the character, once whole, is decoded by utf8_decode.
bool utf8_follows(std::string_view before, uint8_t byte) {
    const auto lead = static_cast<uint8_t>(before[0]);
    if (before.size() == 1) {
        if (lead == 0xE0) return byte >= 0xA0 && byte <= 0xBF;
        if (lead == 0xED) return byte >= 0x80 && byte <= 0x9F;
        if (lead == 0xF0) return byte >= 0x90 && byte <= 0xBF;
        if (lead == 0xF4) return byte >= 0x80 && byte <= 0x8F;
    }
    return byte >= 0x80 && byte <= 0xBF;
}

// The 8-bit CSI or SS3 begins a sequence, as "ESC [" or "ESC O" would.
bool begins_eight_bit_sequence(InputDecoder& d, char32_t c) {
    if (!d.eight_bit_introducers || (c != kCsi8 && c != kSs38)) return false;
    d.pending = c == kCsi8 ? "\x1b[" : "\x1bO";
    return true;
}

// The next byte of a UTF-8 character, which begins at `from` in `pending`
// (1 after the Esc of Alt).
void feed_utf8(InputDecoder& d, uint8_t byte, std::size_t from, std::vector<InputEvent>& out) {
    const std::string_view begun = std::string_view(d.pending).substr(from);
    if (!utf8_follows(begun, byte)) {
        d.pending.clear();
        d.alt = false;
        out.push_back(kUnknown);  // the character begun is one key dropped
        return feed_ground(d, byte, out);
    }
    d.pending.push_back(static_cast<char>(byte));
    if (d.pending.size() - from < utf8_length(static_cast<uint8_t>(begun[0]))) return;
    const char32_t c = utf8_decode(d.pending, from).code;
    d.pending.clear();
    if (from > 0) {
        put_key(d, kUnknown, out);  // Alt and the character
    } else if (!begins_eight_bit_sequence(d, c)) {
        out.push_back(character_key(c));
    }
}

// A key string of one control byte.
const KeyBinding* control_binding(const InputDecoder& d, uint8_t byte) {
    for (const KeyBinding& b : d.bindings)
        if (b.bytes.size() == 1 && static_cast<uint8_t>(b.bytes[0]) == byte) return &b;
    return nullptr;
}

void feed_ground(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out) {
    if (byte == kEsc) {
        d.pending.assign(1, static_cast<char>(kEsc));
        return;
    }
    if (begins_eight_bit_sequence(d, byte)) return;
    if (byte < 0x80) {
        if (const KeyBinding* b = byte < 0x20 ? control_binding(d, byte) : nullptr) {
            out.push_back(b->key);
        } else if (const std::optional<InputEvent> key = ascii_key(byte)) {
            out.push_back(*key);
        }
        return;
    }
    if (!d.charset.utf8) {
        const char32_t c = d.charset.high[byte - 0x80];
        out.push_back(c == 0 ? kUnknown : character_key(c));
        return;
    }
    if (utf8_length(byte) == 0) {
        out.push_back(kUnknown);  // no character begins with it
        return;
    }
    d.pending.assign(1, static_cast<char>(byte));
}


// The key strings that keep the meaning they have everywhere when a
// terminal's key string is that one byte, each with the types that send it.
struct KeptControl {
    uint8_t byte;
    const char* source;
};
constexpr std::array<KeptControl, 5> kKeepTheirMeaning = {{
    {keys::BACKSPACE, "kcub1 is ^H on adm3a, elks and 263 other types: Left there is Backspace"},
    {0x09, "kcuf1 is ^I (Tab) on cdc721 and coco3"},
    {kCtrlL, "kcuf1 is ^L on adm3a and 191 other types, knp on pilot: Ctrl+L repaints"},
    {keys::ENTER, "Enter on every terminal"},
    {kEsc, "the Esc key and the start of every escape sequence"},
}};

bool keeps_its_meaning(uint8_t byte) {
    for (const KeptControl& k : kKeepTheirMeaning)
        if (k.byte == byte) return true;
    return false;
}

}  // namespace

void terminal_input_key_strings(InputDecoder& d, const std::vector<KeyBinding>& strings) {
    d.bindings.clear();
    d.eight_bit_introducers = false;
    for (const KeyBinding& s : strings) {
        if (s.bytes.empty()) continue;
        const auto first = static_cast<uint8_t>(s.bytes[0]);
        if (s.bytes.size() == 1) {
            // DEL is no control byte here (kdch1 is ^? on cons25 and 133 other
            // types): it stays Backspace, which most terminals send it for.
            if (first < 0x20 && !keeps_its_meaning(first)) d.bindings.push_back(s);
            continue;
        }
        if (first == kCsi8 || first == kSs38) {
            d.eight_bit_introducers = true;
            d.bindings.push_back(KeyBinding{(first == kCsi8 ? "\x1b[" : "\x1bO") + s.bytes.substr(1), s.key});
            continue;
        }
        if (first == kEsc) d.bindings.push_back(s);
    }
}

void terminal_input_feed(InputDecoder& d, uint8_t byte, std::vector<InputEvent>& out) {
    if (d.pending.empty()) return feed_ground(d, byte, out);
    if (static_cast<uint8_t>(d.pending[0]) != kEsc) return feed_utf8(d, byte, 0, out);
    if (d.pending.size() >= 2 && static_cast<uint8_t>(d.pending[1]) >= 0x80) return feed_utf8(d, byte, 1, out);
    if (d.pending.size() >= 2 && d.pending[1] == '[') return feed_csi(d, byte, out);
    if (d.pending.size() >= 2 && d.pending[1] == 'O') return feed_ss3(d, byte, out);
    feed_escape(d, byte, out);
}

bool terminal_input_pending(const InputDecoder& d) {
    return !d.pending.empty();
}

void terminal_input_timeout(InputDecoder& d, std::vector<InputEvent>& out) {
    if (d.pending.empty()) return;
    std::string pending;
    pending.swap(d.pending);
    d.dropped = 0;
    if (static_cast<uint8_t>(pending[0]) != kEsc) {
        out.push_back(kUnknown);  // a character begun and never finished
        return;
    }
    if (d.alt && pending.size() == 1) {  // two Escs and nothing after them
        out.push_back(kEscKey);
        out.push_back(kEscKey);
        d.alt = false;
        return;
    }
    put_key(d, cut_short(pending), out);
}
