// A table of labelled text fields filled in one after another.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "toolkit/key_table.h"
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

// The answers of the check called after every edit not ended by Esc; any other
// answer edits the field again without a beep.
inline constexpr int16_t CHECK_ACCEPTED = 0;
inline constexpr int16_t CHECK_REFUSED = 1;  // beep, edit the field again
inline constexpr int16_t CHECK_CHANGED = 2;  // accepted, the text changed: repaint it
using FormCheck = std::function<int16_t(std::string& buffer, int16_t width, int16_t index)>;

// The results of form_run: the key that ended the form, or FORM_NO_FIELDS when
// the table holds no field or has no end row among its first 1000 rows.
inline constexpr int16_t FORM_ENTER = keys::ENTER;  // Enter on the last field
inline constexpr int16_t FORM_ESC = keys::ESC;
inline constexpr int16_t FORM_PGUP = scans::PGUP;
inline constexpr int16_t FORM_PGDN = scans::PGDN;
inline constexpr int16_t FORM_NO_FIELDS = 1;

int16_t form_run(Toolkit& tk, std::span<FormField> table, const FormCheck& check);

// What the key that ended a field's edit does in the form: `next` moves to
// the next field (Enter on the last field stores instead: it ends the form),
// `previous` to the one before, round the form; `store` and `abandon` end the
// form with the key, which tells its owner whether to keep what was typed.
enum class FormAction : uint8_t { next, previous, store, abandon };

// The keys that end a field's edit, as the form takes them. The help rows
// that tell of them are the form owner's.
extern const std::array<KeyRow<FormAction>, 6> FORM_KEYS;

// The form's keys and those of its fields in one line of --help.
std::string form_key_summary();
