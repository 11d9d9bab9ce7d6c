// How each cell's byte (a code page 437 glyph) is written to the terminal, in
// the character set of the user's locale: a table of 256 entries made once
// when the terminal is opened and read by the presentation for every cell.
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

// The character set of the user's locale: nl_langinfo(CODESET) after
// setlocale(LC_ALL, ""), the program's own locale put back afterwards. Where
// the named locale is not installed, UTF-8 if its name says so (en_US.UTF-8),
// else ASCII.
std::string terminal_user_codeset();

// Whether iconv's name `codeset` is UTF-8.
bool terminal_codeset_is_utf8(std::string_view codeset);
