// What a terminal model must show for a cell screen, as the terminal back end
// maps it: every byte as its code page 437 glyph; with 16 colours the PC
// colours as they are, with 8 colours intensity as bold; in black and white
// (or without colours) a non-black background as reverse video and intensity
// as bold (then in the terminal's default colours); blink as blink. The cursor: hidden off the screen and for
// a start line of 16 or more or above the end line, a block for start line 0, else an underline.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_mapping.h"
#include "support/terminal_model.h"

// The model cell for one PC cell.
ModelCell expected_model_cell(uint8_t byte, uint8_t attr, ColourDepth depth, bool monochrome);

// "" when the model's top-left rows x cols cells, its cursor and the cursor's
// visibility are those of the screen (`screen_cols` cells a row); otherwise
// the first differences. A blank (a space, not in reverse video) is compared by
// its background only. `block_cursor` says whether the terminal can show a
// block cursor at all.
std::string model_differences(const TerminalModel& model, std::span<const uint8_t> cells, int screen_cols,
                              int rows, int cols, const CursorState& cursor, ColourDepth depth,
                              bool monochrome, bool block_cursor);

// What a terminal can be expected to show beyond the cells' colours.
struct ModelExpectations {
    bool cursor_shape = true;   // check the block or underline shape
    bool block_cursor = true;   // the terminal can show a block cursor at all
    bool hidden_cursor = true;  // the terminal can hide its cursor
    // The attributes the terminal can show at all (a cell expected with one
    // it cannot show is expected without it).
    bool bold = true;
    bool blink = true;
    bool reverse = true;
    // Where the terminal has no reverse video: the flags its stand-in for it
    // shows a reverse cell with (none: such a cell shows no attribute).
    ModelAttr reverse_standin;
    // The terminal can write its bottom-right cell without scrolling (else
    // that cell is not compared).
    bool bottom_right = true;
    // Whether `shown` (UTF-8) is right for a cell of byte `byte`, where it is not
    // the byte's code page 437 glyph (a stand-in in a smaller character set);
    // unset: only the glyph is.
    std::function<bool(uint8_t byte, const std::string& shown)> other_glyph_ok;
};

std::string model_differences(const TerminalModel& model, std::span<const uint8_t> cells, int screen_cols,
                              int rows, int cols, const CursorState& cursor, ColourDepth depth,
                              bool monochrome, const ModelExpectations& expect);

// The cells a terminal in a locale of character set `codeset` (iconv's name)
// may show instead of a glyph: a one-column ASCII stand-in ("+", "-" or "|"
// for a frame or line, "#" for a block, "?" for anything else), only for a
// glyph that set does not have as one byte, and never for a single-line frame
// glyph when `frames_by_alternate_set` (the terminal draws them with its
// alternate character set).
std::function<bool(uint8_t byte, const std::string& shown)> stand_ins_allowed(const std::string& codeset,
                                                                              bool frames_by_alternate_set);

// Every terminal type name in the installed terminal databases, sorted.
std::vector<std::string> installed_terminal_types();
