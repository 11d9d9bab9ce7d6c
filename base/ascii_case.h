// Letters without regard to case, for the ASCII letters: every other byte (the
// code page's letters above 127 among them) stays as it is. Header only.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

constexpr char ascii_lower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

constexpr char ascii_upper(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

// The text with its ASCII letters in lower case.
inline std::string ascii_lower_text(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
    return lower;
}

// Whether two texts are the same but for the case of their ASCII letters.
inline bool same_text_nocase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}
