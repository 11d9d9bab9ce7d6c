#include "base/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Decimal, ReadsTheLeadingDecimal) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 42},     {"  -7", -7},   {"\t+5x", 5},      {"12ab3", 12},  {"", 0},
        {"abc", 0},     {"- 5", 0},     {"--5", 0},        {"007", 7},     {"999999999", 999999999},
        {"4294967297", 1},  // wraps as a 32-bit value
    };
    for (const Case& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
    // Narrowed by the caller, the value wraps as a 16-bit integer.
    EXPECT_EQ(static_cast<int16_t>(text_to_number("65636")), 100);
}
