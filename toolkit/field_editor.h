// One-field text editor: edits text in place on the screen from the window
// cursor's position and returns the key that ended the edit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/key_table.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_config.h"

inline constexpr int16_t MAX_FIELD_TEXT = 255;

// What field_edit returns when a click that `leaves_on` accepted ended the edit.
inline constexpr uint8_t FIELD_CLICKED = 0xFF;

// Asked for every click in the current window outside the field being edited:
// true when that click ends the edit (a click on another field of a form).
using FieldLeave = std::function<bool(WindowCell cell)>;

// Exit keys: 72 Up, 80 Down, 73 PgUp, 81 PgDn, 13 Enter, 27 Esc; FIELD_CLICKED
// for a click that `leaves_on` accepted. A click inside the field puts the
// cursor on the character under it (at most just after the text); other mouse
// events do nothing. `text` always receives the edited text (at most `width`
// characters).
uint8_t field_edit(Toolkit& tk, std::string& text, int16_t width, int16_t start_pos, uint8_t attr,
                   const FieldLeave& leaves_on = {});

// Writes `width` blanks (at most 499) in attr at (column, row) of the current
// window without moving the cursor; cur_attr is unchanged afterwards.
void field_paint(Toolkit& tk, int16_t column, int16_t row, int16_t width, uint8_t attr);

// What a key does in the field. `leave` ends the edit and returns the key;
// `refuse` rings the bell (a character the cells cannot hold).
enum class FieldAction : uint8_t {
    home,
    end,
    left,
    right,
    backspace,
    erase,
    toggle_insert,
    type,
    refuse,
    leave,
};

// The field's keys. The rows that leave name the keys as the form's help
// does; what leaving does is the form's (see FORM_KEYS).
extern const std::array<KeyRow<FieldAction>, 15> FIELD_KEYS;
