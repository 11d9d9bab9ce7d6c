/*
 * Reads a number from the front of a text in one pass.
 */
#include "base/decimal.h"

int32_t text_to_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Unsigned, so that a long run of digits wraps modulo 2^32, where signed overflow would be
    // undefined.
    uint32_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<uint32_t>(text[i++] - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}
