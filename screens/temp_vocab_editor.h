// The temporary-vocabulary editor of one category.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

// Entry points for editing one category on the toolkit's screen; form_check_field works without
// the toolkit and may change its buffer.
int16_t temp_vocab_edit(Toolkit& tk, Category& category);
void temp_vocab_help(Toolkit& tk);
int16_t temp_vocab_form(Toolkit& tk, Category& category);
int16_t form_check_field(std::string& buffer, int16_t width, int16_t index);
