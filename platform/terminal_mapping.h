// The pure pieces of the terminal back end: how a PC attribute byte becomes a
// terminal style, how a cursor shape becomes a cursor visibility, and how a
// mouse report becomes an event (the keys are terminal_input.h's). None of
// this needs a terminal, so it is tested on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/platform.h"

// How many colours the terminal gives us to work with.
enum class ColourDepth {
    none,     // no colour at all: styles only
    eight,    // 8 colours: intensity shown as bold
    sixteen,  // 16 colours: the PC colours as they are
};

// What a cell looks like on the terminal: a colour pair (0 is white on black,
// the pair every other one is set up around) and three style flags.
struct CellStyle {
    int16_t pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Foreground and background colour of a colour pair, in the terminal's colour
// numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8-15 their bright forms).
struct PairColours {
    int16_t fg = 7;
    int16_t bg = 0;
    friend bool operator==(const PairColours&, const PairColours&) = default;
};

// The terminal colour of PC colour 0-15 (bit 0 blue, bit 1 green, bit 2 red,
// bit 3 intensity); with eight colours the intensity bit is dropped.
int16_t terminal_colour_of_pc(int pc_colour, ColourDepth depth);

// Number of colour pairs a depth needs (pair 0 included).
int terminal_pair_count(ColourDepth depth);

// The colours of pair `pair` (0 to terminal_pair_count - 1) at this depth.
PairColours terminal_pair_colours(int16_t pair, ColourDepth depth);

// The style of PC attribute `attr`. `monochrome` is the black-and-white video
// mode: no colour, a non-black background as reverse video, intensity as bold.
CellStyle terminal_cell_style(uint8_t attr, ColourDepth depth, bool monochrome);

// The depth to use on a terminal with this many colours and colour pairs.
ColourDepth terminal_colour_depth(bool has_colours, int colours, int pairs);

// Cursor visibility for a shape given by its start and end scan lines, as the
// terminfo numbers it (civis, cnorm, cvvis): 0 hidden, 1 normal (underline), 2 very visible
// (block).
int terminal_cursor_visibility(int16_t start, int16_t end);

// --- Mouse reports ---------------------------------------------------------
//
// With button reports asked for, the terminal sends a mouse event as an escape
// sequence: "ESC [ < b ; x ; y M" (or "m" for a release) in the SGR encoding,
// "ESC [ M" and three bytes (each 32 + the value, x and y 1-based) in the old
// one. b holds the button (0 left, 1 middle, 2 right, 3 release in the old
// encoding), 4, 8 and 16 for Shift, Alt and Ctrl, 32 for motion, 64 for the
// wheel (64 up, 65 down) and 128 for the extra buttons.

// Where a run of characters after an Esc stands as a mouse report.
enum class MouseSequence {
    not_mouse,   // no mouse report begins there: the Esc and the characters are keys
    incomplete,  // the beginning of a report: more characters are needed
    complete,    // a report, `length` characters long: an event, or dropped
};

// A mouse event as the terminal reported it: the left button, the wheel, at a
// 0-based cell (not yet checked against the screen). The terminal reports
// presses; a double click is found by terminal_click_action.
struct MouseReport {
    MouseAction action = MouseAction::press;
    int col = 0;
    int row = 0;
    friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

struct MouseDecode {
    MouseSequence sequence = MouseSequence::not_mouse;
    std::size_t length = 0;             // complete: the characters the report takes
    std::optional<MouseReport> report;  // complete: nothing for a report that is dropped
    friend bool operator==(const MouseDecode&, const MouseDecode&) = default;
};

// The longest report the decoder waits for; longer ones are dropped.
inline constexpr std::size_t MOUSE_SEQUENCE_MAX = 32;

// Decodes the characters that followed an Esc (the bytes read, "[" first). A
// report of another button, of motion or of the sideways wheel, or a malformed
// one, is complete without a report: it is dropped whole and never reads as
// keys. A malformed SGR report ends at its final character (0x40 to 0x7E) or
// just before a character that cannot belong to it (a control character: the
// next key). Shift, Alt and Ctrl do not change what a report means.
MouseDecode terminal_decode_mouse(std::span<const uint32_t> after_esc);

// Presses of the left button on the same cell this close together make a
// double click.
inline constexpr int64_t DOUBLE_CLICK_MS = 400;

// The presses seen so far, for finding double clicks.
struct ClickHistory {
    bool have_press = false;
    int col = 0;
    int row = 0;
    int64_t at_ms = 0;
};

// What a report of `action` at (col, row) at time now_ms is: a press on the
// cell of the press before it, within DOUBLE_CLICK_MS, is a double click (and
// the next press starts afresh); everything else is as reported.
MouseAction terminal_click_action(ClickHistory& history, MouseAction action, int col, int row,
                                  int64_t now_ms);

// The sequences that turn button and wheel reports on (press and release,
// SGR encoding where the terminal has it) and off again.
inline constexpr std::string_view MOUSE_REPORTS_ON = "\033[?1000h\033[?1006h";
inline constexpr std::string_view MOUSE_REPORTS_OFF = "\033[?1006l\033[?1000l";

// Whether a terminal can report the mouse: its description names a mouse key
// (kmous), or its type is one of the xterm, screen, tmux or rxvt families.
bool terminal_reports_mouse(std::string_view term, bool has_kmous);
