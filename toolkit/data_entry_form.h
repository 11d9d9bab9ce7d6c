// A table of labelled text fields filled in one after another.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/screen_config.h"

struct FormField {
    int16_t column = 0;          // 0: end of the table
    int16_t row = 0;
    std::string_view label;
    std::string* buffer = nullptr;  // the field's text, owned by the caller
    int16_t width = 0;
    uint16_t label_fg = 7;
    uint16_t label_bg = 0;
    uint16_t field_fg = 0;
    uint16_t field_bg = 7;
};

// The check called after every edit not ended by Esc: 0 accepted, 1 refused
// (beep, edit again), 2 accepted but changed (repaint), other: edit again.
using FormCheck = std::function<int16_t(std::string& buffer, int16_t width, int16_t index)>;

// Returns 13 (Enter on the last field), 27 (Esc), 73 or 81 (PgUp, PgDn), or 1
// when the table has no end row among its first 1000 rows.
int16_t form_run(Toolkit& tk, std::span<FormField> table, const FormCheck& check);
