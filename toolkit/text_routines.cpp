/*
 * Cuts, copies, searches and trims strings, mostly in place on the caller's std::string. The two
 * cut routines move characters from src to dst, so each character ends up in just one of them.
 */
#include "toolkit/text_routines.h"

#include <algorithm>
#include <cstddef>

#include "base/ascii_case.h"

namespace {

// How many of size characters a cut of n takes: n, at most size, none below 1.
std::size_t cut_count(int n, std::size_t size) {
    if (n < 1) return 0;
    return std::min(static_cast<std::size_t>(n), size);
}

}  // namespace

void text_cut_head(std::string& dst, std::string& src, int n) {
    dst.clear();
    // With n below 1, dst is already empty and src keeps all its text.
    if (n < 1) return;
    const std::size_t take = cut_count(n, src.size());
    dst.assign(src, 0, take);
    src.erase(0, take);
}

void text_cut_tail(std::string& dst, std::string& src, int n) {
    dst.clear();
    if (n < 1) return;
    const std::size_t take = cut_count(n, src.size());
    // The tail is copied before it is erased: "abcde" with n = 2 gives dst "de" and src "abc".
    dst.assign(src, src.size() - take, take);
    src.erase(src.size() - take);
}

void text_substring(std::string_view src, std::string& dst, int start, int count) {
    // A negative start leaves dst as it was, while a start past the end empties it.
    if (start < 0) return;
    dst.clear();
    const auto from = static_cast<std::size_t>(start);
    if (count < 1 || from >= src.size()) return;
    dst.assign(src.substr(from, static_cast<std::size_t>(count)));
}

int16_t text_find_nocase(std::string_view text, std::string_view pattern) {
    // An empty pattern passes this test and is found at position 0, even in an empty text.
    if (pattern.size() > text.size()) return -1;
    for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < pattern.size() && ascii_lower(text[at + i]) == ascii_lower(pattern[i])) ++i;
        if (i == pattern.size()) return static_cast<int16_t>(at);
    }
    return -1;
}

void text_trim_left(std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    s.erase(0, n);
}

void text_trim_right(std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    s.erase(n);
}
