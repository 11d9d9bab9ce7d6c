// String routines of the field editor, the option parser and the pick list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// dst := the first min(n, size) characters of src, which lose them; n < 1: dst empty.
void text_cut_head(std::string& dst, std::string& src, int n);
// dst := the last n characters of src (1 <= n <= size), which loses them.
void text_cut_tail(std::string& dst, std::string& src, int n);
// dst := at most count characters of src from start on; nothing when start < 0.
void text_substring(std::string_view src, std::string& dst, int start, int count);
// First position of pattern in text, letters compared without case; -1 if none.
int16_t text_find_nocase(std::string_view text, std::string_view pattern);
// The decimal number text begins with: leading white space, an optional sign,
// then digits up to the first other character; 0 when there are no digits.
// The value wraps as a 32-bit integer does; callers narrow it as they need.
int32_t text_to_number(std::string_view text);
void text_trim_left(std::string& s);   // leading blanks (0x20 only)
void text_trim_right(std::string& s);  // trailing blanks
