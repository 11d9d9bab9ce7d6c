// One-field text editor: edits text in place on the screen from the window
// cursor's position and returns the key that ended the edit.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/screen_config.h"

inline constexpr int16_t MAX_FIELD_TEXT = 255;

// Exit keys: 72 Up, 80 Down, 73 PgUp, 81 PgDn, 13 Enter, 27 Esc. `text` always
// receives the edited text (at most `width` characters).
uint8_t field_edit(Toolkit& tk, std::string& text, int16_t width, int16_t start_pos, uint8_t attr);

// Writes `width` blanks (at most 499) in attr at (column, row) of the current
// window without moving the cursor; cur_attr is unchanged afterwards.
void field_paint(Toolkit& tk, int16_t column, int16_t row, int16_t width, uint8_t attr);
