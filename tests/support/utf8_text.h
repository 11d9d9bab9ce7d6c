// Whether text is well-formed UTF-8, character by character as utf8_decode
// reads it: for the tests of the code page, the word-file model of the
// fuzz target and the output checks of another. Header only.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/cp437.h"

inline bool utf8_valid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char character = utf8_decode(text, at);
        if (!character.valid) return false;
        at += character.length;
    }
    return true;
}
