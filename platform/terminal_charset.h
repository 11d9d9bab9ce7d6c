// The terminal's character set, decided once when the terminal is opened
// (user_codeset), and the two things it decides: how each cell's
// byte (a code page 437 glyph) is written to the terminal, a table of 256
// entries read by the presentation for every cell; and how typed bytes are
// read (terminal_input_charset, for the input decoder).
//
// In a UTF-8 locale every glyph is its UTF-8 sequence. In any other locale a
// line or block glyph goes through the terminal's alternate character set
// where the terminal has one (terminfo smacs and rmacs) and its acsc maps that
// glyph; any other glyph is written in the locale's own set where the set has
// it (converted with iconv: ISO-8859-1 has é, ü, ½, «); otherwise it is an
// ASCII stand-in of one column ("+", "-" and "|" for frames, "#" for blocks,
// "?" for the rest). No entry holds a byte the locale's set does not define.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal_input.h"

// One glyph as the terminal is sent it.
struct GlyphBytes {
    std::string bytes;
    bool alternate = false;  // sent in the alternate character set (between smacs and rmacs)
};

struct TerminalGlyphs {
    std::array<GlyphBytes, 256> glyph;
    bool uses_alternate = false;  // some entry is sent in the alternate character set
};

// Every glyph as its UTF-8 sequence.
TerminalGlyphs terminal_glyphs_utf8();

// The table for a locale whose character set iconv calls `codeset` (as
// nl_langinfo(CODESET) names it) on a terminal with the alternate character
// set mapping `acsc` (terminfo's pairs of a line-drawing letter and the byte
// that draws it), usable when `has_alternate_set` (the terminal has smacs and
// rmacs).
TerminalGlyphs terminal_glyphs_for(std::string_view codeset, std::string_view acsc, bool has_alternate_set);

// How typed characters come in a locale whose character set iconv calls
// `codeset`: UTF-8, or one byte a character, each byte from 0x80 up the
// character iconv reads it as (none where it is no character of its own, as
// the first byte of a longer one is).
InputCharset terminal_input_charset(std::string_view codeset);

// `bytes` with each 8-bit control (0x80 to 0x9F: CSI 0x9B, SS3 0x8F ...) that
// is no part of a UTF-8 character in its 7-bit form, Esc and the byte 0x40
// below it ("\x9b" "1m" is "ESC [ 1 m"): the form an 8-bit terminal type is
// sent in a UTF-8 locale, where those bytes alone are no UTF-8.
std::string terminal_seven_bit_controls(std::string_view bytes);

