// Code page 437: the glyph of every byte value (box drawing, and the control
// bytes 0x00-0x1F and 0x7F as their pictures), and back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

char32_t cp437_to_unicode(uint8_t byte);
std::string cp437_to_utf8(std::string_view bytes);
// The byte whose glyph is c (printable ASCII maps to itself); nullopt if none.
std::optional<uint8_t> cp437_from_unicode(char32_t c);
// UTF-8 text to code page 437 bytes; characters without a glyph become '?'.
std::string cp437_from_utf8(std::string_view utf8);
