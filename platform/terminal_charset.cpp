// The output table of the terminal's character set: see terminal_charset.h.
#include "platform/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <optional>

#include "base/cp437.h"
#include "base/user_codeset.h"

namespace {

// The line and block glyphs of code page 437 that terminfo's alternate
// character set can draw, with the acsc letter (the VT100 line-drawing
// character) that names each.
struct AlternateGlyph {
    uint8_t cell;
    char letter;
};
constexpr std::array<AlternateGlyph, 14> kAlternateGlyphs = {{
    {0xC4, 'q'},  // ─
    {0xB3, 'x'},  // │
    {0xDA, 'l'},  // ┌
    {0xBF, 'k'},  // ┐
    {0xC0, 'm'},  // └
    {0xD9, 'j'},  // ┘
    {0xC3, 't'},  // ├
    {0xB4, 'u'},  // ┤
    {0xC2, 'w'},  // ┬
    {0xC1, 'v'},  // ┴
    {0xC5, 'n'},  // ┼
    {0xB0, 'h'},  // ░ (board of squares)
    {0xB1, 'a'},  // ▒ (checker board)
    {0xDB, '0'},  // █ (solid block)
}};

// The one-column ASCII stand-in of a glyph the terminal cannot show: frames
// keep their shape, blocks stay solid, anything else is a question mark.
char stand_in(uint8_t cell) {
    switch (cell) {
        case 0xB3:
        case 0xBA:  // │ ║
            return '|';
        case 0xC4:
        case 0xCD:  // ─ ═
            return '-';
        case 0xB0:
        case 0xB1:
        case 0xB2:
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF:
            return '#';
        default:
            return cell >= 0xB3 && cell <= 0xDA ? '+' : '?';
    }
}

// An iconv descriptor, closed when it goes.
struct Converter {
    iconv_t cd;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (usable()) iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool usable() const { return cd != reinterpret_cast<iconv_t>(-1); }

    // `text` converted whole, or nothing when the target set lacks part of it.
    std::optional<std::string> convert(std::string_view text) const {
        std::string in(text);
        std::array<char, 16> out{};
        char* in_at = in.data();
        std::size_t in_left = in.size();
        char* out_at = out.data();
        std::size_t out_left = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
        if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0)
            return std::nullopt;
        if (iconv(cd, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1))
            return std::nullopt;
        return std::string(out.data(), static_cast<std::size_t>(out_at - out.data()));
    }
};

// The byte that acsc names for `letter` in the alternate set; nothing when it
// maps none.
std::optional<char> alternate_byte(std::string_view acsc, char letter) {
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == letter) return acsc[i + 1];
    return std::nullopt;
}

// Whether the locale's set defines the single byte `b` (always for ASCII; for
// the rest, iconv can read it as a character of the set).
bool locale_defines(const Converter& from_locale, char b) {
    if (static_cast<unsigned char>(b) < 0x80) return true;
    return from_locale.usable() && from_locale.convert(std::string_view(&b, 1)).has_value();
}

// The glyph in the locale's own set, when the set has it as one byte (one
// byte, one column: a multi-byte character may be two columns wide).
std::optional<std::string> in_locale_set(const Converter& to_locale, uint8_t cell) {
    const char b = static_cast<char>(cell);
    const std::string utf8 = cp437_to_utf8(std::string_view(&b, 1));
    if (utf8.size() == 1) {
        // ASCII itself; the control pictures are not ASCII's controls.
        if (std::isprint(static_cast<unsigned char>(utf8[0])) != 0) return utf8;
        return std::nullopt;
    }
    if (!to_locale.usable()) return std::nullopt;
    std::optional<std::string> bytes = to_locale.convert(utf8);
    if (!bytes || bytes->size() != 1) return std::nullopt;
    return bytes;
}

}  // namespace

TerminalGlyphs terminal_glyphs_utf8() {
    TerminalGlyphs table;
    for (int cell = 0; cell < 256; ++cell) {
        const char b = static_cast<char>(cell);
        table.glyph[static_cast<std::size_t>(cell)].bytes = cp437_to_utf8(std::string_view(&b, 1));
    }
    return table;
}

TerminalGlyphs terminal_glyphs_for(std::string_view codeset, std::string_view acsc, bool has_alternate_set) {
    if (codeset_is_utf8(codeset)) return terminal_glyphs_utf8();
    const std::string set(codeset);
    const Converter to_locale(set.c_str(), "UTF-8");
    const Converter from_locale("UTF-8", set.c_str());
    TerminalGlyphs table;
    for (int cell = 0; cell < 256; ++cell) {
        GlyphBytes& out = table.glyph[static_cast<std::size_t>(cell)];
        if (std::optional<std::string> own = in_locale_set(to_locale, static_cast<uint8_t>(cell))) {
            out.bytes = *own;
        } else {
            out.bytes = std::string(1, stand_in(static_cast<uint8_t>(cell)));
        }
    }
    if (!has_alternate_set) return table;
    for (const AlternateGlyph& g : kAlternateGlyphs) {
        const std::optional<char> b = alternate_byte(acsc, g.letter);
        // A control byte would act instead of drawing; a byte the locale's set
        // does not define is never sent.
        if (!b || static_cast<unsigned char>(*b) < 0x20 || *b == 0x7F || !locale_defines(from_locale, *b))
            continue;
        table.glyph[g.cell] = GlyphBytes{std::string(1, *b), true};
        table.uses_alternate = true;
    }
    return table;
}

std::string terminal_seven_bit_controls(std::string_view bytes) {
    constexpr unsigned char kEsc = 0x1B;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const Utf8Char character = utf8_decode(bytes, i);
        if (character.valid) {
            out.append(bytes.substr(i, character.length));
            i += character.length;
            continue;
        }
        if (b >= 0x80 && b <= 0x9F) {
            out.push_back(static_cast<char>(kEsc));
            out.push_back(static_cast<char>(b - 0x40));
        } else {
            out.push_back(static_cast<char>(b));
        }
        ++i;
    }
    return out;
}

InputCharset terminal_input_charset(std::string_view codeset) {
    InputCharset set;
    set.utf8 = codeset_is_utf8(codeset);
    if (set.utf8) return set;
    const std::string name(codeset);
    const Converter to_code_points("UTF-32BE", name.c_str());
    if (!to_code_points.usable()) return set;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        const std::optional<std::string> c = to_code_points.convert(std::string_view(&byte, 1));
        if (!c || c->size() != 4) continue;  // no character, or the start of a longer one
        char32_t code_point = 0;
        for (const char part : *c) code_point = (code_point << 8) | static_cast<unsigned char>(part);
        set.high[static_cast<std::size_t>(b - 0x80)] = code_point;
    }
    return set;
}

