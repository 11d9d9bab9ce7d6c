// The temporary-vocabulary editor of one category.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

// The five rows of the help window. They tell of the keys of the form and its
// fields (FORM_KEYS, FIELD_KEYS); the second row holds a tab.
inline constexpr std::array<std::string_view, 5> TEMP_VOCAB_HELP = {
    "Edit, add, or remove words.       Chance % < 100     ",
    "<Enter> on the last field exits. \t     ",
    "<Home> = beginning of field       <End> =         End of field (text)",
    "<PgUp>or<PgDn> = Exit             <Backspace>=   Backspace(destructive)",
    "<Enter>       Next field          <Escape>      Exit (Abandon record)",
};

// Entry points for editing one category on the toolkit's screen; form_check_field works without
// the toolkit and may change its buffer.
int16_t temp_vocab_edit(Toolkit& tk, Category& category);
void temp_vocab_help(Toolkit& tk);
int16_t temp_vocab_form(Toolkit& tk, Category& category);
int16_t form_check_field(std::string& buffer, int16_t width, int16_t index);
