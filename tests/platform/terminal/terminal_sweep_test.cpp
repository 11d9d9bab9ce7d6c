// Every installed terminal type whose cursor addressing and attributes the
// terminal model understands (the ECMA-48 family: vt100 and its kin, ansi and
// the PC consoles, linux, xterm and its colour variants, screen, tmux, rxvt,
// putty and the rest the database holds), presented through the pure
// presentation step with that type's own capabilities: the program's first
// screens and random frames, after each of which the model must show exactly
// the cells, must have understood every byte, must have its automatic margins
// on, and must never have been sent a padding mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/terminal_present.h"
#include "platform/terminal_terminfo.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/screen_changes.h"
#include "support/terminal_expect.h"
#include "support/terminal_model.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 25;
constexpr int kCols = 80;
// Random frames over all types together; each type gets its share, between
// these bounds. The sanitizer build, some thirty times slower, sweeps fewer,
// so that the sweep stays within about a minute of the test command.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrameBudget = 8000;
#else
constexpr int kFrameBudget = 30000;
#endif
constexpr int kMinFramesPerType = 10;
constexpr int kMaxFramesPerType = 100;
// A padding mark of the terminal database ("$<5>", "$<2*>", "$<1.5/>").
const std::regex kPadding(R"(\$<[0-9]+(\.[0-9]*)?[*/]*>)");

// Looks a type up while the leak checker looks away: the terminal library
// keeps what it read of a hardcopy type that setupterm then refuses (75 of
// the installed types), which no call of ours can free.
bool lookup_any_type(const std::string& name, TerminalCaps& caps, int& colours, int& pairs) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const bool found = terminal_caps_lookup(name.c_str(), caps, colours, &pairs);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return found;
}

struct TypeUnderTest {
    std::string name;
    TerminalCaps caps;
    ColourDepth depth = ColourDepth::none;
};

// The colours the back end uses on this type, as it chooses them at open.
ColourDepth depth_of(int colours, int pairs) {
    if (colours <= 0 || pairs <= 0) return ColourDepth::none;
    return terminal_colour_depth(true, colours, pairs);
}

// The model of a terminal of these capabilities.
ModelOptions model_options(const TerminalCaps& caps) {
    ModelOptions options;
    options.auto_margin = caps.auto_margin;
    options.late_wrap = caps.late_wrap;
    options.form_feed_clears = caps.clear == "\f";
    return options;
}

// What the model of a terminal of these capabilities can be expected to show.
ModelExpectations expectations(const TerminalCaps& caps) {
    ModelExpectations expect;
    expect.cursor_shape = false;  // the very visible cursor is each terminal's own
    // A cursor is expected hidden where the terminal's civis hides the model's.
    TerminalModel hiding(kRows, kCols);
    hiding.feed(caps.civis);
    expect.hidden_cursor = !hiding.cursor_visible();
    expect.bold = !caps.bold.empty();
    expect.blink = !caps.blink.empty();
    expect.reverse = !caps.rev.empty();
    // The light bar on a terminal without reverse video: the stand-in the
    // presentation picked, as the model shows it.
    TerminalModel standin(kRows, kCols);
    standin.feed(caps.sgr0 + caps.rev_standin);
    expect.reverse_standin = standin.pen();
    // Wrapping at once, and neither margins that go off and on again nor
    // an insert: the bottom-right cell cannot be written without scrolling.
    const bool margins = !caps.rmam.empty() && !caps.smam.empty();
    const bool insert = !caps.ich1.empty() || !caps.ich.empty() || !caps.smir.empty();
    expect.bottom_right = !caps.auto_margin || caps.late_wrap || margins || insert;
    return expect;
}

// A fresh model fed `bytes`: whether it understood every one of them and
// stands between sequences, and then `check` holds.
bool understood(std::string_view bytes, const std::function<bool(const TerminalModel&)>& check = {},
                ModelOptions options = {}) {
    TerminalModel model(kRows, kCols, options);
    model.feed(bytes);
    return model.unparsed() == 0 && model.in_ground_state() && (!check || check(model));
}

// Whether `bytes` is understood and changes no cell, does not move the cursor,
// leaves the margins on and insert mode off, and then `check` holds.
bool inert(std::string_view bytes, const std::function<bool(const TerminalModel&)>& check = {}) {
    TerminalModel model(kRows, kCols);
    model.feed("\x1b[5;10H");
    model.mark();
    model.feed(bytes);
    bool wrote = false;
    for (const auto& row : model.written)
        for (const bool cell : row) wrote = wrote || cell;
    return model.unparsed() == 0 && model.in_ground_state() && !wrote && model.cursor_row() == 4 &&
           model.cursor_col() == 9 && model.auto_margin() && !model.insert_mode() && (!check || check(model));
}

// Every row of the model filled with its own letter.
std::string lettered_rows() {
    std::string out;
    for (int r = 0; r < kRows; ++r)
        out += "\x1b[" + std::to_string(r + 1) + ";1H" + std::string(kCols - 1, static_cast<char>('A' + r));
    return out;
}

char row_letter(const TerminalModel& m, int r) {
    return m.grid[static_cast<std::size_t>(r)][0].glyph[0];
}

// Whether scrolling rows 2-20 up (`up`) or down by `n` with these bytes moves
// exactly those rows, and the region is the whole screen again afterwards.
bool scrolls_region(const TerminalCaps& caps, const std::string& move, bool up, int n) {
    const std::string bytes = lettered_rows() + terminal_expand(caps.csr, 2, 20) +
                              terminal_expand(caps.cup, up ? 20 : 2, 0) + move +
                              terminal_expand(caps.csr, 0, kRows - 1);
    return understood(bytes, [up, n](const TerminalModel& m) {
        for (int r = 0; r < kRows; ++r) {
            char want = static_cast<char>('A' + r);
            if (r >= 2 && r <= 20) {
                const int from = up ? r + n : r - n;
                want = from < 2 || from > 20 ? ' ' : static_cast<char>('A' + from);
            }
            if (row_letter(m, r) != want) return false;
        }
        return true;
    });
}

// Why the presentation's scrolling strings are not understood, or "".
std::string scrolling_not_understood(const TerminalCaps& caps) {
    const bool can_scroll = !caps.csr.empty() && (!caps.ind.empty() || !caps.indn.empty()) &&
                            (!caps.ri.empty() || !caps.rin.empty());
    if (!can_scroll) return "";
    if (!caps.ind.empty() && !scrolls_region(caps, caps.ind, true, 1)) return "scrolling";
    if (!caps.indn.empty() && !scrolls_region(caps, terminal_expand(caps.indn, 2), true, 2))
        return "scrolling";
    if (!caps.ri.empty() && !scrolls_region(caps, caps.ri, false, 1)) return "scrolling";
    if (!caps.rin.empty() && !scrolls_region(caps, terminal_expand(caps.rin, 2), false, 2))
        return "scrolling";
    return "";
}

// Why the attribute strings are not understood (each sets its own attribute
// without touching the others, from the reset), or "".
std::string attributes_not_understood(const TerminalCaps& caps, ColourDepth depth) {
    if (!inert(caps.sgr0, [](const TerminalModel& m) { return m.pen() == ModelAttr{}; })) return "sgr0";
    ModelAttr all;
    std::string set_all = caps.sgr0;
    auto add = [&](const std::string& s, bool ModelAttr::*flag) {
        if (s.empty()) return;
        set_all += s;
        all.*flag = true;
    };
    add(caps.bold, &ModelAttr::bold);
    add(caps.blink, &ModelAttr::blink);
    add(caps.rev, &ModelAttr::reverse);
    const int colours = depth == ColourDepth::sixteen ? 16 : depth == ColourDepth::eight ? 8 : 0;
    for (int n = 0; n < colours; ++n) {
        ModelAttr coloured = all;
        coloured.fg = n;
        coloured.bg = colours - 1 - n;
        const std::string bytes =
            set_all + terminal_expand(caps.setaf, n) + terminal_expand(caps.setab, colours - 1 - n);
        if (!inert(bytes, [coloured](const TerminalModel& m) { return m.pen() == coloured; }))
            return "colours";
    }
    if (!inert(set_all, [all](const TerminalModel& m) { return m.pen() == all; })) return "attributes";
    return "";
}

// Whether the model understands what the presentation sends this type: the
// cursor addressing lands where it should, clearing and erasing erase, the
// attributes and colours set what they should, the scrolling region scrolls
// those rows, and every other string it may send changes nothing it should
// not. Else why not.
std::string not_understood_because(const TerminalCaps& caps, ColourDepth depth) {
    if (caps.cup.empty()) return "no cursor addressing";
    for (const auto& [r, c] : {std::pair{0, 0}, std::pair{7, 41}, std::pair{24, 79}}) {
        if (!understood(terminal_expand(caps.cup, r, c), [r = r, c = c](const TerminalModel& m) {
                return m.cursor_row() == r && m.cursor_col() == c;
            }))
            return "cursor addressing";
    }
    if (const std::string why = attributes_not_understood(caps, depth); !why.empty()) return why;
    if (!understood(
            lettered_rows() + caps.clear,
            [](const TerminalModel& m) {
                return m.cursor_row() == 0 && m.cursor_col() == 0 &&
                       m.text().find_first_not_of(" \n") == std::string::npos;
            },
            model_options(caps)))
        return "clear";
    if (!caps.el.empty() &&
        !understood(lettered_rows() + terminal_expand(caps.cup, 3, 40) + caps.sgr0 + caps.rev + caps.el,
                    [&caps](const TerminalModel& m) {
                        // The pen stays as it was: the erased cells are in its background.
                        return m.pen().reverse == !caps.rev.empty() &&
                               m.row_text(3) == std::string(40, 'D') + std::string(40, ' ') &&
                               m.row_text(4).starts_with("EEE") && m.cursor_row() == 3 &&
                               m.cursor_col() == 40;
                    }))
        return "el";
    if (!caps.cuf.empty() && !understood(terminal_expand(caps.cup, 3, 10) + terminal_expand(caps.cuf, 7),
                                         [](const TerminalModel& m) { return m.cursor_col() == 17; }))
        return "cuf";
    if (const std::string why = scrolling_not_understood(caps); !why.empty()) return why;
    if (!understood(caps.rmam,
                    [&caps](const TerminalModel& m) { return caps.rmam.empty() || !m.auto_margin(); }) ||
        !understood(caps.rmam + caps.smam, [](const TerminalModel& m) { return m.auto_margin(); }) ||
        !understood(caps.smir,
                    [&caps](const TerminalModel& m) { return caps.smir.empty() || m.insert_mode(); }) ||
        !understood(caps.smir + caps.rmir, [](const TerminalModel& m) { return !m.insert_mode(); }))
        return "margins or insert mode";
    if (!understood("ab\r" + caps.ich1 + terminal_expand(caps.ich, 1), [&caps](const TerminalModel& m) {
            const int inserted = (caps.ich1.empty() ? 0 : 1) + (caps.ich.empty() ? 0 : 1);
            return m.row_text(0).substr(static_cast<std::size_t>(inserted), 2) == "ab";
        }))
        return "insert";
    for (const std::string& s :
         {caps.civis, caps.cnorm, caps.cvvis, caps.smacs + caps.rmacs, caps.enacs, caps.bel}) {
        if (!inert(s)) return "other strings";
    }
    return "";
}

// The presentation's view of the type, so that types that differ only in
// what it does not use are swept once.
std::string presented_as(const TypeUnderTest& t) {
    const TerminalCaps& c = t.caps;
    std::string key;
    for (const std::string* s :
         {&c.cup,   &c.cuf,   &c.clear, &c.sgr0, &c.bold, &c.blink, &c.rev,  &c.setaf, &c.setab, &c.civis,
          &c.cnorm, &c.cvvis, &c.smam,  &c.rmam, &c.el,   &c.csr,   &c.ind,  &c.indn,  &c.ri,    &c.rin,
          &c.smacs, &c.rmacs, &c.enacs, &c.acsc, &c.ich1, &c.ich,   &c.smir, &c.rmir})
        key += *s + '\x01';
    key += std::to_string(c.auto_margin) + std::to_string(c.late_wrap) + std::to_string(c.bce) +
           std::to_string(static_cast<int>(t.depth));
    return key;
}

struct Sweep {
    std::vector<TypeUnderTest> types;
    std::map<std::string, int> skipped;  // why, and how many types
    int installed = 0;
};

const Sweep& sweep() {
    static const Sweep found = [] {
        Sweep s;
        std::set<std::string> seen;
        for (const std::string& name : installed_terminal_types()) {
            TypeUnderTest t;
            t.name = name;
            int colours = 0;
            int pairs = 0;
            if (!lookup_any_type(name, t.caps, colours, pairs)) continue;
            ++s.installed;
            t.depth = depth_of(colours, pairs);
            terminal_caps_detect_ecma48(t.caps, std::min(colours, 16));
            const std::string why = not_understood_because(t.caps, t.depth);
            if (!why.empty()) {
                ++s.skipped[why];
                continue;
            }
            if (seen.insert(presented_as(t)).second) s.types.push_back(std::move(t));
        }
        return s;
    }();
    return found;
}

// Presents the frames on one type and checks the model after each; the first
// failure's description, or "".
std::string sweep_one(const TypeUnderTest& t, int random_frames, unsigned seed) {
    TerminalModel model(kRows, kCols, model_options(t.caps));
    const ModelExpectations expect = expectations(t.caps);
    Screen s(kRows, kCols);
    FrameState state;
    RandomScreens random(seed);
    const auto frames = program_first_screens();
    const int total = static_cast<int>(frames.size()) + random_frames;
    for (int frame = 0; frame < total; ++frame) {
        if (frame < static_cast<int>(frames.size())) {
            frames[static_cast<std::size_t>(frame)](s);
        } else {
            for (int n = random.between(1, 6); n > 0; --n) random.change(s);
        }
        const std::string bytes = terminal_present_frame(state, s.input(t.depth), t.caps);
        model.feed(bytes);
        std::string fault;
        if (std::regex_search(bytes, kPadding)) fault += "a padding mark was sent\n";
        if (t.caps.auto_margin && !model.auto_margin()) fault += "the automatic margins were left off\n";
        if (model.insert_mode()) fault += "insert mode was left on\n";
        fault += model_differences(model, s.cells, s.cols, s.rows, s.cols, s.cursor, t.depth, false, expect);
        if (!fault.empty()) return "frame " + std::to_string(frame) + ":\n" + fault;
    }
    return "";
}

TEST(TerminalSweep, EveryInstalledTypeTheModelUnderstandsShowsExactlyTheCells) {
    const Sweep& s = sweep();
    std::string skipped;
    for (const auto& [why, n] : s.skipped) skipped += " " + why + ": " + std::to_string(n) + ";";
    std::cout << s.installed << " installed types, " << s.types.size()
              << " presented differently and understood by the model; skipped:" << skipped << "\n";
    // The common types are among them, or the filter is wrong.
    for (const char* name : {"vt100", "vt220", "ansi", "linux", "xterm", "xterm-256color", "screen",
                             "tmux-256color", "rxvt", "putty", "cygwin", "cons25", "pcansi", "sun"}) {
        TerminalCaps caps;
        int colours = 0;
        int pairs = 0;
        ASSERT_TRUE(terminal_caps_lookup(name, caps, colours, &pairs)) << name << " is not installed";
        terminal_caps_detect_ecma48(caps, std::min(colours, 16));
        EXPECT_EQ(not_understood_because(caps, depth_of(colours, pairs)), "") << name;
    }
    ASSERT_GT(s.types.size(), 50u);
    const int frames =
        std::clamp(kFrameBudget / static_cast<int>(s.types.size()), kMinFramesPerType, kMaxFramesPerType);
    int failures = 0;
    for (std::size_t i = 0; i < s.types.size(); ++i) {
        const std::string fault = sweep_one(s.types[i], frames, static_cast<unsigned>(i));
        if (fault.empty()) continue;
        ADD_FAILURE() << s.types[i].name << ", " << fault;
        if (++failures == 5) break;
    }
}

// In a UTF-8 locale an 8-bit type (CSI 0x9B, SS3 0x8F: xterm-8bit, vt220-8bit
// and the rest) is sent its strings in their 7-bit form: no string of any
// installed type keeps an 8-bit control outside a UTF-8 character.
TEST(TerminalSweep, InAUtf8LocaleNoTypeIsSentAnEightBitControl) {
    const std::vector<std::string> names = installed_terminal_types();
    ASSERT_GT(names.size(), 1000u);
    std::set<std::string> eight_bit;
    for (const std::string& name : names) {
        TerminalCaps caps;
        int colours = 0;
        int pairs = 0;
        if (!lookup_any_type(name, caps, colours, pairs)) continue;
        for (std::string TerminalCaps::*sent : TERMINAL_CAPS_SENT)
            if (terminal_seven_bit_controls(caps.*sent) != caps.*sent) eight_bit.insert(name);
        terminal_caps_seven_bit(caps, std::min(colours, 16));
        for (std::string TerminalCaps::*sent : TERMINAL_CAPS_SENT)
            EXPECT_EQ(terminal_seven_bit_controls(caps.*sent), caps.*sent) << name << ": an 8-bit control is left";
        if (name == "xterm-8bit") {
            EXPECT_EQ(caps.cup, "\x1b[%i%p1%d;%p2%dH");
            EXPECT_EQ(caps.bold, "\x1b[1m");
        }
    }
    for (const char* name : {"xterm-8bit", "vt220-8bit", "amiga-8bit"})
        EXPECT_TRUE(eight_bit.contains(name)) << name << " sends 8-bit controls";
    EXPECT_FALSE(eight_bit.contains("xterm-256color"));
}

// The terminals that wrap as soon as the last column is written: the
// bottom-right cell is written (every frame writes it) and nothing scrolls.
TEST(TerminalSweep, TheBottomRightCellOfAnImmediateWrapNeverScrolls) {
    for (const char* name : {"ansi", "cygwin", "sun", "cons25", "vt100"}) {
        SCOPED_TRACE(name);
        TypeUnderTest t;
        t.name = name;
        int colours = 0;
        int pairs = 0;
        ASSERT_TRUE(terminal_caps_lookup(name, t.caps, colours, &pairs));
        t.depth = depth_of(colours, pairs);
        terminal_caps_detect_ecma48(t.caps, std::min(colours, 16));
        // vt100 wraps late; on it the same frames must hold as well, with the
        // late wrap taken away from the type and the margins' own strings kept.
        if (std::string(name) == "vt100") t.caps.late_wrap = false;
        TerminalModel model(kRows, kCols, model_options(t.caps));
        Screen s(kRows, kCols);
        FrameState state;
        for (int n = 0; n < 40; ++n) {
            s.put(0, 0, "top row " + std::to_string(n), 0x07);
            s.put(kCols - 2, kRows - 1,
                  std::string(1, static_cast<char>('a' + n % 26)) +
                      std::string(1, static_cast<char>('A' + n % 26)),
                  n % 2 == 0 ? 0x07 : 0x70);
            model.feed(terminal_present_frame(state, s.input(t.depth), t.caps));
            ASSERT_EQ(model_differences(model, s.cells, kCols, kRows, kCols, s.cursor, t.depth, false,
                                        expectations(t.caps)),
                      "")
                << "frame " << n;
            ASSERT_TRUE(model.auto_margin());
        }
    }
}

}  // namespace
