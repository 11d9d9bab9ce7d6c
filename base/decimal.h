// The lenient decimal reader of the screen options, the chances and the line count.
#pragma once

#include <cstdint>
#include <string_view>

// The decimal number text begins with: leading white space, an optional sign,
// then digits up to the first other character; 0 when there are no digits.
// The value wraps as a 32-bit integer does; callers narrow it as they need.
int32_t text_to_number(std::string_view text);
