/*
 * Queries the terminal database through the library's global cur_term. Both lookups save the
 * current entry, load the requested one, read from it, then free it and put the saved one back, so
 * a screen already in use keeps its own entry. The capability reader works on whichever entry is
 * current, so one must be loaded before it is called.
 */
#include "toolkit/platform/terminal_terminfo.h"

#include <algorithm>
#include <string>

#include "toolkit/platform/terminal_present.h"

// Last: the database header defines macros with common names.
#include <curses.h>
#include <term.h>

TerminalTypeLookup terminal_type_lookup(const char* term, int fd) {
    int lookup = 0;
    TERMINAL* const previous = cur_term;
    // With a non-null third argument, setupterm reports failure by returning instead of printing a
    // message and exiting the program.
    if (setupterm(term, fd, &lookup) != OK) {
        set_curterm(previous);
        return TerminalTypeLookup::unknown;
    }
    const char* const cup = tigetstr("cup");
    // Settled before del_curterm, because cup points into the entry and hard_copy is a macro that
    // reads cur_term.
    const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && hard_copy == 0;
    del_curterm(cur_term);
    set_curterm(previous);
    return addressable ? TerminalTypeLookup::usable : TerminalTypeLookup::not_addressable;
}

namespace {

std::string capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for an absent capability and -1 for a name that is not a string
    // capability; both become an empty string.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

}  // namespace

TerminalCaps terminal_caps_current(int colours) {
    TerminalCaps caps;
    caps.cup = capability("cup");
    caps.cuf = capability("cuf");
    caps.clear = capability("clear");
    caps.sgr0 = capability("sgr0");
    caps.bold = capability("bold");
    caps.blink = capability("blink");
    caps.rev = capability("rev");
    caps.setaf = capability("setaf");
    caps.setab = capability("setab");
    caps.civis = capability("civis");
    caps.cnorm = capability("cnorm");
    caps.cvvis = capability("cvvis");
    caps.smam = capability("smam");
    caps.rmam = capability("rmam");
    caps.bel = capability("bel");
    caps.el = capability("el");
    caps.csr = capability("csr");
    caps.ind = capability("ind");
    caps.indn = capability("indn");
    caps.ri = capability("ri");
    caps.rin = capability("rin");
    // tigetflag can return -1 as well as 0, so only a positive result counts as set.
    caps.auto_margin = tigetflag(const_cast<char*>("am")) > 0;
    caps.late_wrap = tigetflag(const_cast<char*>("xenl")) > 0;
    caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
    terminal_caps_detect_ecma48(caps, colours);
    return caps;
}

bool terminal_caps_lookup(const char* term, TerminalCaps& caps, int& colours) {
    int lookup = 0;
    TERMINAL* const previous = cur_term;
    if (setupterm(term, -1, &lookup) != OK) {
        set_curterm(previous);
        return false;
    }
    // An absent count comes back negative, for example -1, and becomes 0 colours. On failure
    // above, neither output is written.
    colours = std::max(tigetnum(const_cast<char*>("colors")), 0);
    caps = terminal_caps_current(colours);
    del_curterm(cur_term);
    set_curterm(previous);
    return true;
}
