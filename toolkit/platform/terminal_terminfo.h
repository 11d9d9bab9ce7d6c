// Looking a terminal type up in the terminal database without touching the
// terminal (kept apart: the database header defines macros with common names).
#pragma once

enum class TerminalTypeLookup {
    usable,           // known, and can place the cursor
    unknown,          // not in the database (or no database)
    not_addressable,  // known, but cannot place the cursor (a dumb or hardcopy terminal)
};

TerminalTypeLookup terminal_type_lookup(const char* term, int fd);
