// Looking a terminal type up in the terminal database without touching the
// terminal (kept apart: the database header defines macros with common names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_input.h"

// A string capability of the terminal set up now, without its padding; ""
// when it has none.
std::string terminal_capability(const char* name);

enum class TerminalTypeLookup {
    usable,           // known, and can place the cursor
    unknown,          // not in the database (or no database)
    not_addressable,  // known, but cannot place the cursor (a dumb or hardcopy terminal)
};

TerminalTypeLookup terminal_type_lookup(const char* term, int fd);

struct TerminalCaps;

// The key strings of the terminal set up now that the program has keys for,
// as the database gives them (terminal_input_key_strings decides which are used).
std::vector<KeyBinding> terminal_key_strings();

// The capabilities of the terminal set up now.
// `colours` is the number of colours the presentation uses (0 for none).
TerminalCaps terminal_caps_current(int colours);

// Makes the glyphs of `caps` those of a locale whose character set is
// `codeset` (user_codeset at open), with the terminal's alternate
// character set for lines and blocks.
void terminal_caps_use_locale(TerminalCaps& caps, std::string_view codeset);

// The capabilities of a terminal type looked up in the database, without
// touching any terminal (for tests); false when the type is unknown. The
// presentation's colour count is the type's own; `pairs`, when given, gets
// its number of colour pairs.
bool terminal_caps_lookup(const char* term, TerminalCaps& caps, int& colours, int* pairs = nullptr);
