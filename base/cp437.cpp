// The tables of code page 437 and the UTF-8 coding the edges of the program use.
#include "base/cp437.h"

#include <array>

namespace {

// Glyph of every byte of code page 437, control bytes included.
constexpr std::array<char32_t, 256> kGlyphs = {
    U'\x0020', U'\x263A', U'\x263B', U'\x2665', U'\x2666', U'\x2663', U'\x2660', U'\x2022',
    U'\x25D8', U'\x25CB', U'\x25D9', U'\x2642', U'\x2640', U'\x266A', U'\x266B', U'\x263C',
    U'\x25BA', U'\x25C4', U'\x2195', U'\x203C', U'\x00B6', U'\x00A7', U'\x25AC', U'\x21A8',
    U'\x2191', U'\x2193', U'\x2192', U'\x2190', U'\x221F', U'\x2194', U'\x25B2', U'\x25BC',
    U'\x0020', U'\x0021', U'\x0022', U'\x0023', U'\x0024', U'\x0025', U'\x0026', U'\x0027',
    U'\x0028', U'\x0029', U'\x002A', U'\x002B', U'\x002C', U'\x002D', U'\x002E', U'\x002F',
    U'\x0030', U'\x0031', U'\x0032', U'\x0033', U'\x0034', U'\x0035', U'\x0036', U'\x0037',
    U'\x0038', U'\x0039', U'\x003A', U'\x003B', U'\x003C', U'\x003D', U'\x003E', U'\x003F',
    U'\x0040', U'\x0041', U'\x0042', U'\x0043', U'\x0044', U'\x0045', U'\x0046', U'\x0047',
    U'\x0048', U'\x0049', U'\x004A', U'\x004B', U'\x004C', U'\x004D', U'\x004E', U'\x004F',
    U'\x0050', U'\x0051', U'\x0052', U'\x0053', U'\x0054', U'\x0055', U'\x0056', U'\x0057',
    U'\x0058', U'\x0059', U'\x005A', U'\x005B', U'\x005C', U'\x005D', U'\x005E', U'\x005F',
    U'\x0060', U'\x0061', U'\x0062', U'\x0063', U'\x0064', U'\x0065', U'\x0066', U'\x0067',
    U'\x0068', U'\x0069', U'\x006A', U'\x006B', U'\x006C', U'\x006D', U'\x006E', U'\x006F',
    U'\x0070', U'\x0071', U'\x0072', U'\x0073', U'\x0074', U'\x0075', U'\x0076', U'\x0077',
    U'\x0078', U'\x0079', U'\x007A', U'\x007B', U'\x007C', U'\x007D', U'\x007E', U'\x2302',
    U'\x00C7', U'\x00FC', U'\x00E9', U'\x00E2', U'\x00E4', U'\x00E0', U'\x00E5', U'\x00E7',
    U'\x00EA', U'\x00EB', U'\x00E8', U'\x00EF', U'\x00EE', U'\x00EC', U'\x00C4', U'\x00C5',
    U'\x00C9', U'\x00E6', U'\x00C6', U'\x00F4', U'\x00F6', U'\x00F2', U'\x00FB', U'\x00F9',
    U'\x00FF', U'\x00D6', U'\x00DC', U'\x00A2', U'\x00A3', U'\x00A5', U'\x20A7', U'\x0192',
    U'\x00E1', U'\x00ED', U'\x00F3', U'\x00FA', U'\x00F1', U'\x00D1', U'\x00AA', U'\x00BA',
    U'\x00BF', U'\x2310', U'\x00AC', U'\x00BD', U'\x00BC', U'\x00A1', U'\x00AB', U'\x00BB',
    U'\x2591', U'\x2592', U'\x2593', U'\x2502', U'\x2524', U'\x2561', U'\x2562', U'\x2556',
    U'\x2555', U'\x2563', U'\x2551', U'\x2557', U'\x255D', U'\x255C', U'\x255B', U'\x2510',
    U'\x2514', U'\x2534', U'\x252C', U'\x251C', U'\x2500', U'\x253C', U'\x255E', U'\x255F',
    U'\x255A', U'\x2554', U'\x2569', U'\x2566', U'\x2560', U'\x2550', U'\x256C', U'\x2567',
    U'\x2568', U'\x2564', U'\x2565', U'\x2559', U'\x2558', U'\x2552', U'\x2553', U'\x256B',
    U'\x256A', U'\x2518', U'\x250C', U'\x2588', U'\x2584', U'\x258C', U'\x2590', U'\x2580',
    U'\x03B1', U'\x00DF', U'\x0393', U'\x03C0', U'\x03A3', U'\x03C3', U'\x00B5', U'\x03C4',
    U'\x03A6', U'\x0398', U'\x03A9', U'\x03B4', U'\x221E', U'\x03C6', U'\x03B5', U'\x2229',
    U'\x2261', U'\x00B1', U'\x2265', U'\x2264', U'\x2320', U'\x2321', U'\x00F7', U'\x2248',
    U'\x00B0', U'\x2219', U'\x00B7', U'\x221A', U'\x207F', U'\x00B2', U'\x25A0', U'\x00A0',
};

}  // namespace

// The result has as many characters as there were bytes, not as many bytes. Even byte 0 yields a
// character, a space.
std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    // Each glyph in the table lies below U+10000 and so takes at most three bytes in UTF-8: this
    // reservation is never outgrown.
    out.reserve(bytes.size() * 3);
    // The cast matters where char is signed: byte 0x80 would otherwise be a negative index.
    for (char c : bytes) utf8_append(out, kGlyphs[static_cast<uint8_t>(c)]);
    return out;
}

std::optional<uint8_t> cp437_from_unicode(char32_t c) {
    // Printable ASCII needs no search, and a space is settled here as 0x20, though byte 0 has the
    // same glyph.
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    for (std::size_t i = 1; i < kGlyphs.size(); ++i) {
        // 0x7F is searched, since its glyph is U+2302. So U+2302 gives 0x7F, and U+007F itself
        // gives nullopt.
        if (i >= 0x20 && i < 0x7F) continue;
        if (kGlyphs[i] == c) return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

// Differs from cp437_from_unicode on control bytes and their pictures: U+0001 gives 1 here and
// U+263A gives nullopt, while there U+263A gives 1 and U+0001 nullopt.
std::optional<uint8_t> cp437_byte(char32_t c) {
    if (c < 0x80) return static_cast<uint8_t>(c);
    // Starting at 0x80 keeps the pictures of the control bytes from matching. U+00E9 is found at
    // 0x82.
    for (std::size_t i = 0x80; i < kGlyphs.size(); ++i) {
        if (kGlyphs[i] == c) return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

std::string cp437_text_to_utf8(std::string_view bytes) {
    std::string out;
    // Only a first guess, exact for pure ASCII; each byte from 0x80 up grows to two or three
    // bytes.
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            utf8_append(out, kGlyphs[byte]);
        }
    }
    return out;
}

std::string cp437_text_as_shown(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Tested before the table is used, or byte 0x0A would become U+25D9 and the lines would
        // run together. A carriage return gets no such exception and is drawn as U+266A.
        if (c == '\n') {
            out.push_back(c);
        } else {
            utf8_append(out, kGlyphs[static_cast<uint8_t>(c)]);
        }
    }
    return out;
}

bool cp437_needs_glyphs(std::string_view bytes) {
    for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // A line end counts too, although cp437_text_as_shown keeps it, so true means that the
        // text may change, not that it will.
        if (byte < 0x20 || byte >= 0x7F) return true;
    }
    return false;
}

// One byte is one cell, so sizes are compared directly. With width 4, "abcd" comes back whole and
// "abcde" becomes "abc" and the mark.
std::string cp437_cut_marked(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    // Without this, width - 1 would wrap to the largest size, and the whole text would come back
    // with a mark added.
    if (width == 0) return {};
    std::string cut(text.substr(0, width - 1));
    cut.push_back(CP437_CUT_MARK);
    return cut;
}

std::size_t utf8_length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;  // a continuation byte, or the lead of an overlong pair
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    // Leads from 0xF5 up could only begin values past U+10FFFF.
    if (lead < 0xF5) return 4;
    return 0;
}

Utf8Char utf8_decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const std::size_t length = utf8_length(lead);
    if (length == 1) return {lead, 1, true};
    // A failure hands back the raw byte as the code and a length of 1, so a caller can step past
    // it and try the next byte. The size test keeps the loop below inside the text.
    if (length == 0 || at + length > text.size()) return {lead, 1, false};
    // Indexed by length: the bits of the lead that carry part of the code. Entries 0 and 1 are
    // fillers, as those lengths have already returned.
    constexpr std::array<uint8_t, 5> lead_bits = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = lead & lead_bits[length];
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[at + k]);
        // The byte that breaks the sequence is not consumed: in E2 41 the E2 is invalid alone, and
        // the next call reads 41 as "A".
        if ((next & 0xC0) != 0x80) return {lead, 1, false};
        // Each continuation byte adds six bits: E2 96 BA goes from 0x2 to 0x96 to 0x25BA.
        code = (code << 6) | (next & 0x3F);
    }
    // The shortest form only, and no surrogate or value past the last plane.
    constexpr std::array<char32_t, 5> least = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 AF has the right shape but yields 0x2F, below the 0x800 that three bytes must reach,
    // so it is refused.
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {lead, 1, false};
    return {code, length, true};
}

void utf8_append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // The top four bits go in the lead, then six in each byte after it: U+2022 becomes E2 80
        // A2.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

namespace {

// Each character of utf8 as its byte, or as `missing` where there is none;
// false when a character was missing or a byte was no character.
bool to_cp437(std::string_view utf8, std::string& out, char missing) {
    bool whole = true;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Char character = utf8_decode(utf8, at);
        // The length is at least 1 even for an invalid byte, so the loop ends.
        at += character.length;
        // An invalid byte must not be looked up by its code: a stray E9 would pass for U+00E9 and
        // become 0x82.
        const std::optional<uint8_t> byte = character.valid ? cp437_byte(character.code) : std::nullopt;
        if (!byte) whole = false;
        out.push_back(byte ? static_cast<char>(*byte) : missing);
    }
    return whole;
}

}  // namespace

std::optional<std::string> cp437_text_from_utf8(std::string_view utf8) {
    std::string out;
    // Failure is told by the returned flag, not by looking for "?", so a question mark in the name
    // itself is accepted.
    if (!to_cp437(utf8, out, '?')) return std::nullopt;
    return out;
}

std::string cp437_text_shown(std::string_view utf8) {
    std::string out;
    // The flag is ignored on purpose: the substituted text is the result wanted here.
    to_cp437(utf8, out, '?');
    return out;
}
