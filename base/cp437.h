// Code page 437, the character set of the cells, and its meeting with UTF-8,
// the character set of everything at the program's edges.
//
// Two mappings of a byte to a character live here. The glyph of a byte is
// what the screen draws for it, the pictures of the control bytes included
// (the terminal shows every cell by its glyph). The character of a byte, for
// text that leaves or enters the program (word files, names, messages), is
// ASCII for the bytes below 128 and the code page's own letters and signs for
// those above: the control bytes stay control bytes, so that text of ASCII
// reads and writes exactly the same bytes either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The glyphs of the bytes as UTF-8, one character per byte.
std::string cp437_to_utf8(std::string_view bytes);
// The byte whose glyph is c (printable ASCII maps to itself); nullopt if none.
std::optional<uint8_t> cp437_from_unicode(char32_t c);

// The byte that stands for character c in text: c itself below 128, else the
// byte from 128 up whose character it is; nullopt when the code page lacks c.
std::optional<uint8_t> cp437_byte(char32_t c);
// Code page 437 text as UTF-8: bytes below 128 as they are, each byte above as
// its character.
std::string cp437_text_to_utf8(std::string_view bytes);
// Code page 437 text as the screen shows it, in UTF-8, for saved lines and
// printed ones: each byte as its glyph (the control bytes as their pictures,
// ☺ for 0x01, ← for ESC, ⌂ for DEL), the line ends ("\n") kept. What is
// written is then what was seen, and no byte of it commands a terminal.
std::string cp437_text_as_shown(std::string_view bytes);
// Whether a byte of the text is other than printable ASCII (below 0x20 or
// from 0x7F up): cp437_text_as_shown gives back the same bytes when none is.
bool cp437_needs_glyphs(std::string_view bytes);

// What stands in the last cell of a text cut to fit: the glyph ►.
inline constexpr char CP437_CUT_MARK = '\x10';
// Code page 437 text cut to `width` cells, with CP437_CUT_MARK in the last
// cell when it does not fit (the text as it is when it does).
std::string cp437_cut_marked(std::string_view text, std::size_t width);

// One character decoded from UTF-8: its code point and how many bytes it took;
// `valid` is false for a byte that begins no well-formed character (a stray
// continuation byte, an overlong form, a surrogate, a value above U+10FFFF, a
// sequence cut short), which then counts as one byte.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};
// The character at text[at] (at below text.size()).
Utf8Char utf8_decode(std::string_view text, std::size_t at);
// How many bytes a character that begins with `lead` takes: 1 to 4, or 0 when
// no well-formed character begins with it.
std::size_t utf8_length(uint8_t lead);
// The character c as UTF-8.
void utf8_append(std::string& out, char32_t c);

// UTF-8 text as code page 437 text, when it is well-formed and code page 437
// has every character of it; nullopt otherwise.
std::optional<std::string> cp437_text_from_utf8(std::string_view utf8);
// The same, every character the code page lacks (and every byte that is no
// character) becoming '?': for showing a name on the screen.
std::string cp437_text_shown(std::string_view utf8);
