/*
 * Reads the terminal database through the curses library's current-terminal pointer, cur_term,
 * which the capability, key and caps readers all share. Two entry points load a terminal type by
 * name, question it and put the earlier pointer back; the others read whatever terminal is
 * current, so one must be set up before they are called. The results are owned strings and plain
 * values, which stay valid after the database entry is freed.
 */
#include "platform/terminal_terminfo.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/key_codes.h"
#include "platform/terminal_expand.h"
#include "platform/terminal_present.h"

// Last: the database header defines macros with common names.
#include <curses.h>
#include <term.h>

std::string terminal_capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for a string the terminal lacks and the pointer -1 for a name that is no
    // string capability; both become "", so callers need only test for empty.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    // Padding is never sent (see terminal_strip_padding).
    return terminal_strip_padding(value);
}

namespace {

struct KeyCapability {
    const char* name;
    uint8_t scan;
};

// The key strings of the terminal's description that the program has keys
// for, with their scan codes: the cursor and editing keys (the keypad's
// corners too), F1-F12, Shift+Tab, and ncurses' names of the Ctrl forms.
constexpr std::array<KeyCapability, 35> kKeyCapabilities = {{
    {"kcuu1", scans::UP},         {"kcud1", scans::DOWN},     {"kcub1", scans::LEFT},
    {"kcuf1", scans::RIGHT},      {"khome", scans::HOME},     {"kend", scans::END},
    {"kpp", scans::PGUP},         {"knp", scans::PGDN},       {"kich1", scans::INSERT},
    {"kdch1", scans::DELETE},     {"kcbt", scans::SHIFT_TAB}, {"ka1", scans::HOME},
    {"kc1", scans::END},          {"ka3", scans::PGUP},       {"kc3", scans::PGDN},
    {"kfnd", scans::HOME},        {"kslt", scans::END},       {"kf1", scans::F1},
    {"kf2", scans::F1 + 1},       {"kf3", scans::F1 + 2},     {"kf4", scans::F1 + 3},
    {"kf5", scans::F1 + 4},       {"kf6", scans::F1 + 5},     {"kf7", scans::F1 + 6},
    {"kf8", scans::F1 + 7},       {"kf9", scans::F1 + 8},     {"kf10", scans::F1 + 9},
    {"kf11", scans::F11},         {"kf12", scans::F12},       {"kLFT5", scans::CTRL_LEFT},
    {"kRIT5", scans::CTRL_RIGHT}, {"kEND5", scans::CTRL_END}, {"kNXT5", scans::CTRL_PGDN},
    {"kHOM5", scans::CTRL_HOME},  {"kPRV5", scans::CTRL_PGUP},
}};

}  // namespace

// Reads the current terminal. A key it lacks gets no binding, and several names may yield the same
// scan code: khome, ka1 and kfnd all give HOME.
std::vector<KeyBinding> terminal_key_strings() {
    std::vector<KeyBinding> out;
    for (const KeyCapability& k : kKeyCapabilities) {
        std::string bytes = terminal_capability(k.name);
        if (!bytes.empty())
            out.push_back(KeyBinding{std::move(bytes), InputEvent{InputEvent::Kind::extended, k.scan, {}}});
    }
    return out;
}

TerminalTypeLookup terminal_type_lookup(const char* term, int fd) {
    int lookup = 0;
    // setupterm replaces cur_term, so the pointer is kept and put back on both ways out; otherwise
    // later capability reads would question the wrong terminal.
    TERMINAL* const previous = cur_term;
    // Given a place for its error code, setupterm returns on an unknown type; with a null there it
    // would print a message and exit the program.
    if (setupterm(term, fd, &lookup) != OK) {
        set_curterm(previous);
        return TerminalTypeLookup::unknown;
    }
    // Must be settled before del_curterm: both the cup string and hard_copy are read from the
    // entry that frees.
    const bool addressable = !terminal_capability("cup").empty() && hard_copy == 0;
    del_curterm(cur_term);
    set_curterm(previous);
    return addressable ? TerminalTypeLookup::usable : TerminalTypeLookup::not_addressable;
}

TerminalCaps terminal_caps_current(int colours) {
    TerminalCaps caps;
    caps.cup = terminal_capability("cup");
    caps.cuf = terminal_capability("cuf");
    caps.clear = terminal_capability("clear");
    caps.sgr0 = terminal_capability("sgr0");
    caps.bold = terminal_capability("bold");
    caps.blink = terminal_capability("blink");
    caps.rev = terminal_capability("rev");
    caps.setaf = terminal_capability("setaf");
    caps.setab = terminal_capability("setab");
    caps.civis = terminal_capability("civis");
    caps.cnorm = terminal_capability("cnorm");
    caps.cvvis = terminal_capability("cvvis");
    caps.smam = terminal_capability("smam");
    caps.rmam = terminal_capability("rmam");
    caps.bel = terminal_capability("bel");
    caps.el = terminal_capability("el");
    caps.csr = terminal_capability("csr");
    caps.ind = terminal_capability("ind");
    caps.indn = terminal_capability("indn");
    caps.ri = terminal_capability("ri");
    caps.rin = terminal_capability("rin");
    caps.smacs = terminal_capability("smacs");
    caps.rmacs = terminal_capability("rmacs");
    caps.enacs = terminal_capability("enacs");
    caps.acsc = terminal_capability("acsc");
    caps.ich1 = terminal_capability("ich1");
    caps.ich = terminal_capability("ich");
    caps.smir = terminal_capability("smir");
    caps.rmir = terminal_capability("rmir");
    // tigetflag gives 1, 0 when absent or -1 for a name that is no flag; only 1 counts, so the
    // true defaults of the first two fields do not survive an absent flag.
    caps.auto_margin = tigetflag(const_cast<char*>("am")) > 0;
    caps.late_wrap = tigetflag(const_cast<char*>("xenl")) > 0;
    caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
    // Both calls work from strings already in `caps`, so they come after the reads above.
    terminal_caps_detect_ecma48(caps, colours);
    terminal_caps_pick_standin(caps, terminal_capability("smso"), terminal_capability("smul"),
                               tigetnum(const_cast<char*>("xmc")) > 0);
    return caps;
}

void terminal_caps_use_locale(TerminalCaps& caps, std::string_view codeset) {
    // Needs acsc, smacs and rmacs filled in first. The alternate character set counts as available
    // only when it can be switched both on and off.
    caps.glyphs = terminal_glyphs_for(codeset, caps.acsc, !caps.smacs.empty() && !caps.rmacs.empty());
}

// On failure `caps`, `colours` and `pairs` are left untouched. On success `caps` is replaced
// whole, glyphs included, so terminal_caps_use_locale has to come afterwards.
bool terminal_caps_lookup(const char* term, TerminalCaps& caps, int& colours, int* pairs) {
    int lookup = 0;
    TERMINAL* const previous = cur_term;
    if (setupterm(term, -1, &lookup) != OK) {
        set_curterm(previous);
        return false;
    }
    // tigetnum is negative for an absent number, so a terminal without colours gives max(-1, 0) =
    // 0.
    colours = std::max(tigetnum(const_cast<char*>("colors")), 0);
    if (pairs != nullptr) *pairs = std::max(tigetnum(const_cast<char*>("pairs")), 0);
    caps = terminal_caps_current(colours);
    del_curterm(cur_term);
    set_curterm(previous);
    return true;
}
