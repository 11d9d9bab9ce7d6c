// What a terminal model must show for a cell screen, as the terminal back end
// maps it: every byte as its code page 437 glyph; with 16 colours the PC
// colours as they are, with 8 colours intensity as bold; in black and white
// (or without colours) a non-black background as reverse video and intensity
// as bold (then in the terminal's default colours); blink as blink. The cursor: hidden off the screen and for
// a start line of 16 or more or above the end line, a block for start line 0, else an underline.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "support/terminal_model.h"
#include "platform/platform.h"
#include "platform/terminal_mapping.h"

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
