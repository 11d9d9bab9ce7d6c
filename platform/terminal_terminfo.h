// Looking a terminal type up in the terminal database without touching the
// terminal (kept apart: the database header defines macros with common names).
#pragma once

#include <string>

// A string capability of the terminal set up now; "" when it has none.
std::string terminal_capability(const char* name);

enum class TerminalTypeLookup {
    usable,           // known, and can place the cursor
    unknown,          // not in the database (or no database)
    not_addressable,  // known, but cannot place the cursor (a dumb or hardcopy terminal)
};

TerminalTypeLookup terminal_type_lookup(const char* term, int fd);

struct TerminalCaps;

// The capabilities of the terminal the library has set up (after newterm).
// `colours` is the number of colours the presentation uses (0 for none).
TerminalCaps terminal_caps_current(int colours);

// The capabilities of a terminal type looked up in the database, without
// touching any terminal (for tests); false when the type is unknown. The
// presentation's colour count is the type's own.
bool terminal_caps_lookup(const char* term, TerminalCaps& caps, int& colours);
