#include "toolkit/platform/terminal_terminfo.h"

#include <curses.h>
#include <term.h>

TerminalTypeLookup terminal_type_lookup(const char* term, int fd) {
    int lookup = 0;
    TERMINAL* const previous = cur_term;
    if (setupterm(term, fd, &lookup) != OK) {
        set_curterm(previous);
        return TerminalTypeLookup::unknown;
    }
    const char* const cup = tigetstr("cup");
    const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && hard_copy == 0;
    del_curterm(cur_term);
    set_curterm(previous);
    return addressable ? TerminalTypeLookup::usable : TerminalTypeLookup::not_addressable;
}
