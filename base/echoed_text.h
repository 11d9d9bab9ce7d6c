// Text the user gave (an option's value, TERM, a file name) as a message on
// standard error echoes it: no byte of it may command the terminal the
// message is read on, and a value of any length gives a line of a readable
// length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The characters of a value a message shows before it cuts the rest.
inline constexpr std::size_t ECHOED_VALUE_CHARS = 60;

// One byte as an escape: "\e" for ESC, "\xNN" (lower-case hex) for any other.
std::string echoed_byte(uint8_t byte);

// A name (a file, a folder) as a message shows it: whole, each control byte
// (below 0x20, 0x7F, the C1 controls U+0080 to U+009F) and each byte that
// begins no well-formed UTF-8 character as an escape: "\e" for ESC, "\xNN"
// for the others.
std::string echoed_name(std::string_view name);

// A value as a message shows it: escaped as a name is, and cut after
// ECHOED_VALUE_CHARS characters, with "…" where the rest was ("..." when
// `utf8` is false).
std::string echoed_value(std::string_view value, bool utf8);
// The same, with "…" when the user's character set (user_codeset) is UTF-8.
std::string echoed_value(std::string_view value);
