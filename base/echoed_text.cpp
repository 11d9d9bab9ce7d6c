/*
 * Makes user text printable in a message: escape_into walks it with utf8_decode, copies ordinary
 * characters as they are and spells the others out through echoed_byte. echoed_name sets no limit,
 * while echoed_value passes one and adds a mark when text was left over. The limit counts
 * characters read, so escapes can make the output longer.
 */
#include "base/echoed_text.h"

#include <array>

#include "base/cp437.h"
#include "base/user_codeset.h"

namespace {

bool is_control(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// The text escaped, its first `most` characters only; whether some were left.
bool escape_into(std::string& out, std::string_view text, std::size_t most) {
    std::size_t shown = 0;
    for (std::size_t at = 0; at < text.size(); ++shown) {
        // Reached only while text remains, so a value of exactly 60 characters gets no mark.
        if (shown == most) return true;
        const Utf8Char c = utf8_decode(text, at);
        if (!c.valid || is_control(c.code)) {
            // A C1 control takes two bytes: U+009B becomes \xc2\x9b.
            for (std::size_t k = 0; k < c.length; ++k) out += echoed_byte(static_cast<uint8_t>(text[at + k]));
        } else {
            out.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return false;
}

}  // namespace

std::string echoed_byte(uint8_t byte) {
    if (byte == 0x1B) return "\\e";
    constexpr std::array<char, 16> digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    return {'\\', 'x', digits[byte >> 4], digits[byte & 0x0F]};
}

std::string echoed_name(std::string_view name) {
    std::string out;
    escape_into(out, name, std::string_view::npos);
    return out;
}

std::string echoed_value(std::string_view value, bool utf8) {
    std::string out;
    if (escape_into(out, value, ECHOED_VALUE_CHARS)) out += utf8 ? "\u2026" : "...";
    return out;
}

std::string echoed_value(std::string_view value) {
    return echoed_value(value, codeset_is_utf8(user_codeset()));
}
