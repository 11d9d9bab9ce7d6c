// The one decision on the user's character set, which the terminal's glyphs,
// the key decoder and the messages that echo user input all follow.
#pragma once

#include <string>
#include <string_view>

// The character set of the user's locale: nl_langinfo(CODESET) after
// setlocale(LC_ALL, ""), the program's own locale put back afterwards. Where
// the named locale is not installed (common in containers), UTF-8 if its name
// says so (en_US.UTF-8), else ASCII.
std::string user_codeset();

// Whether iconv's name `codeset` is UTF-8 ("UTF-8", "utf8", "UTF_8").
bool codeset_is_utf8(std::string_view codeset);
