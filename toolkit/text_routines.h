// String routines of the field editor and the pick list.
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
void text_trim_left(std::string& s);   // leading blanks (0x20 only)
void text_trim_right(std::string& s);  // trailing blanks
