// Presenting the cell screen on a terminal, as a pure step: from the cells the
// terminal shows, the cells now, the cursor and the terminal's capabilities to
// the exact bytes that bring the terminal up to date. Nothing here touches a
// terminal; the back end writes the bytes.
//
// Rows that moved up or down as a block (a window's contents scrolled) are
// moved by the terminal itself, in a scrolling region, when that is cheaper
// than drawing them. Then, per run of changed cells on a row, the output is
// one cursor move (or, where cheaper, a forward move or the unchanged cells
// between two runs written again), an attribute change only where the
// attribute changes, and the cells' glyphs in the locale's character set
// (terminal_charset.h: UTF-8, or the locale's own set with the terminal's
// alternate character set for lines and blocks); a row that ends in normal
// blanks is cleared to its end instead where that is cheaper. The cursor is
// placed last, and only when it is shown.
//
// On a terminal that wraps as soon as the last column is written (automatic
// margins without the late wrap), the bottom-right cell is written with the
// margins off for that one cell, or, where the terminal cannot turn them off,
// one column to its left and pushed into place by an inserted character: the
// screen never scrolls, and every frame ends with the margins on.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_charset.h"
#include "platform/terminal_expand.h"
#include "platform/terminal_mapping.h"

// What the presentation needs of a terminal, taken once from the terminal
// database: the strings as the database gives them without their padding (""
// when the terminal has none; the parameterised ones are expanded by
// terminal_expand), a few flags, and how the cells' glyphs are written.
struct TerminalCaps {
    std::string cup;    // cursor to (row, column)
    std::string cuf;    // cursor forward n columns
    std::string clear;  // clear the screen, cursor home
    std::string sgr0;   // all attributes off
    std::string bold;
    std::string blink;
    std::string rev;
    // Where `rev` is missing, the strongest attribute the terminal has of
    // standout, bold, underline and blink stands for it (terminal_caps_pick_standin); "" for none.
    std::string rev_standin;
    std::string setaf;  // foreground colour n
    std::string setab;  // background colour n
    std::string civis;  // cursor hidden
    std::string cnorm;  // cursor normal
    std::string cvvis;  // cursor very visible (the block)
    std::string smam;   // automatic margins on
    std::string rmam;   // automatic margins off
    std::string bel;
    std::string el;           // clear to the end of the line
    std::string csr;          // scrolling region to rows (top, bottom)
    std::string ind;          // scroll up one line (at the region's bottom)
    std::string indn;         // scroll up n lines
    std::string ri;           // scroll down one line (at the region's top)
    std::string rin;          // scroll down n lines
    std::string smacs;        // the alternate character set on
    std::string rmacs;        // ... and off
    std::string enacs;        // makes the alternate character set usable
    std::string acsc;         // line-drawing letter and the byte that draws it, pair by pair
    std::string ich1;         // insert one blank character
    std::string ich;          // insert n blank characters
    std::string smir;         // insert mode on
    std::string rmir;         // insert mode off
    bool auto_margin = true;  // writing the last column wraps
    bool late_wrap = true;    // ... but only at the next character
    bool bce = false;         // clearing fills with the current background colour
    // sgr0, bold, blink, rev, setaf and setab are the ECMA-48 sequences, so
    // that one "ESC [ p ; p ... m" can change several of them at once.
    bool ecma48_sgr = false;
    // Every cell byte as the terminal is sent it: UTF-8 unless the terminal
    // is opened in a locale of another character set.
    TerminalGlyphs glyphs = terminal_glyphs_utf8();
};

// Fills in `ecma48_sgr` from the strings (for a record built by hand or from
// the database).
void terminal_caps_detect_ecma48(TerminalCaps& caps, int colours);

// The strings of TerminalCaps that are sent to the terminal (acsc, which only
// names glyphs, is none of them).
inline constexpr std::array<std::string TerminalCaps::*, 29> TERMINAL_CAPS_SENT = {
    &TerminalCaps::cup,   &TerminalCaps::cuf,   &TerminalCaps::clear, &TerminalCaps::sgr0,  &TerminalCaps::bold,
    &TerminalCaps::blink, &TerminalCaps::rev,   &TerminalCaps::setaf, &TerminalCaps::setab, &TerminalCaps::civis,
    &TerminalCaps::cnorm, &TerminalCaps::cvvis, &TerminalCaps::smam,  &TerminalCaps::rmam,  &TerminalCaps::bel,
    &TerminalCaps::el,    &TerminalCaps::csr,   &TerminalCaps::ind,   &TerminalCaps::indn,  &TerminalCaps::ri,
    &TerminalCaps::rin,   &TerminalCaps::smacs, &TerminalCaps::rmacs, &TerminalCaps::enacs, &TerminalCaps::ich1,
    &TerminalCaps::ich,   &TerminalCaps::smir,  &TerminalCaps::rmir,  &TerminalCaps::rev_standin,
};

// For a terminal in a UTF-8 locale: every string sent with its 8-bit controls
// in their 7-bit form (terminal_seven_bit_controls), and `ecma48_sgr` decided
// again on what is left.
void terminal_caps_seven_bit(TerminalCaps& caps, int colours);

// Fills in `rev_standin` from the terminal's standout (smso), bold,
// underline (smul) and blink strings, the first it has, where it has no
// reverse video but can turn attributes off (sgr0); a terminal with none of
// them, or without sgr0, shows no light bar. On a terminal whose standout
// and underline take a cell (`magic_cookie`: xmc) only bold and blink count.
void terminal_caps_pick_standin(TerminalCaps& caps, std::string_view smso, std::string_view smul,
                                bool magic_cookie);

// How one cell is drawn on the terminal: colours in the terminal's numbers
// (-1 the terminal's default colour) and the three style flags.
struct TerminalPen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool standin = false;  // reverse video shown with the terminal's stand-in for it
    friend bool operator==(const TerminalPen&, const TerminalPen&) = default;
};

// The pen of PC attribute `attr` as the back end shows it: its colour pair's
// own colours (none in black and white or without colours) and the three
// style flags.
TerminalPen terminal_pen_of(uint8_t attr, ColourDepth depth, bool monochrome);

// What the terminal shows, as far as the presentation knows it.
struct FrameState {
    bool valid = false;  // false: the next frame clears the screen and draws every cell
    int rows = 0;        // the part of the screen shown
    int cols = 0;
    std::vector<uint8_t> shown;  // rows x cols cells, character then attribute
    bool pen_known = false;      // the terminal's current attribute is `pen`
    TerminalPen pen;
    bool cursor_known = false;  // the terminal's cursor is at (cursor_row, cursor_col)
    int cursor_row = 0;
    int cursor_col = 0;
    int visibility = -1;  // as terminal_cursor_visibility numbers it; -1 unknown
    int alternate = -1;   // the alternate character set is on (1) or off (0); -1 unknown
};

// Forgets what the terminal shows: the next frame repaints everything (after a
// resize, after the program was stopped and continued, or on request).
void terminal_invalidate(FrameState& state);

// One frame: the screen is `screen_cols` cells a row in `cells`; its top-left
// `rows` x `cols` cells are shown.
struct FrameInput {
    std::span<const uint8_t> cells;
    int screen_cols = 80;
    int rows = 25;
    int cols = 80;
    CursorState cursor;
    ColourDepth depth = ColourDepth::sixteen;
    bool monochrome = false;
    int terminal_rows = 0;  // the terminal's own height, when taller than `rows` (0: `rows`)
};

// The bytes that bring the terminal from `state` to `in`; `state` becomes what
// the terminal shows after them.
std::string terminal_present_frame(FrameState& state, const FrameInput& in, const TerminalCaps& caps);
