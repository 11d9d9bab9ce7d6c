// The presentation step: exact bytes for hand-picked changes, and, for random
// sequences of changes on real terminal types, a terminal model fed with the
// bytes must show the cell screen as the back end maps it.
#include "platform/terminal_present.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "support/screen_changes.h"
#include "support/terminal_expect.h"
#include "support/terminal_model.h"
#include "platform/terminal_terminfo.h"

namespace {

// Looks the type up in the terminfo database, then lets the detection decide whether the short
// ECMA-48 colour sequences may be used. The detection sees at most 16 colours, while colours_out
// gets the unclamped number. A failed lookup is a non-fatal failure, so the calling test goes on
// with whatever caps then holds.
TerminalCaps caps_of(const char* term, int* colours_out = nullptr) {
    TerminalCaps caps;
    int colours = 0;
    EXPECT_TRUE(terminal_caps_lookup(term, caps, colours)) << term;
    terminal_caps_detect_ecma48(caps, std::min(colours, 16));
    if (colours_out != nullptr) *colours_out = colours;
    return caps;
}

TEST(TerminalPresent, ExpandsTerminfoParameters) {
    // %i adds one to the first two parameters, so the 0-based row 2 and column 9 become 3 and 10.
    EXPECT_EQ(terminal_expand("\x1b[%i%p1%d;%p2%dH", 2, 9), "\x1b[3;10H");
    // Three ranges in one string: below 8 gives 3n, below 16 gives 9 and n-8, the rest the
    // 256-colour form. For 12 the second test holds and 12-8=4 makes 94.
    const std::string setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    EXPECT_EQ(terminal_expand(setaf, 3), "\x1b[33m");
    EXPECT_EQ(terminal_expand(setaf, 12), "\x1b[94m");
    EXPECT_EQ(terminal_expand(setaf, 100), "\x1b[38;5;100m");
    // %'!' pushes the character's code 33; added to the second parameter 1 this is 34, the double
    // quote.
    EXPECT_EQ(terminal_expand("%p1%c%p2%'!'%+%c", 'A', 1), "A\"");
    EXPECT_EQ(terminal_expand("%p1%03d|%p2%x", 7, 255), "007|ff");
}

// Padding is never sent: dropped from the strings as they come from the
// database and from every expansion; a "$<" that begins no padding stays.
TEST(TerminalPresent, PaddingIsNeverSent) {
    struct Case {
        const char* cap;
        const char* stripped;
    };
    // The cases cover a decimal delay and the flags * and / in both orders. The malformed ones (no
    // digits, a missing ">", a leading point) must come through unchanged.
    for (const Case& c : {Case{"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"}, Case{"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
                          Case{"$<2*>\x1b[K", "\x1b[K"}, Case{"a$<50/>b$<1.5*/>c$<3/*>d", "abcd"},
                          Case{"$<x>$<5$<>$<.5>", "$<x>$<5$<>$<.5>"}, Case{"cost $<", "cost $<"}}) {
        SCOPED_TRACE(c.cap);
        EXPECT_EQ(terminal_strip_padding(c.cap), c.stripped);
        // Expanding without parameters must drop the same text as stripping does, so a string that
        // skipped the stripping gives the same bytes.
        EXPECT_EQ(terminal_expand(c.cap), c.stripped);
    }
    EXPECT_EQ(terminal_expand("\x1b[%i%p1%d;%p2%dH$<5>", 2, 9), "\x1b[3;10H");
    // The database's own strings come without it (vt100 pads clear, cup, el, sgr0...).
    const TerminalCaps vt100 = caps_of("vt100");
    for (const std::string* s : {&vt100.clear, &vt100.cup, &vt100.el, &vt100.sgr0, &vt100.bold, &vt100.rev})
        EXPECT_EQ(s->find("$<"), std::string::npos) << *s;
    EXPECT_EQ(vt100.clear, "\x1b[H\x1b[J");
}

TEST(TerminalPresent, CapabilitiesOfTheCommonTerminals) {
    // screen's reset also selects the first character set; it still counts.
    for (const char* term : {"screen", "tmux-256color", "xterm-256color"}) {
        SCOPED_TRACE(term);
        EXPECT_TRUE(caps_of(term).ecma48_sgr);
    }
    TerminalCaps odd = caps_of("xterm-256color");
    // This setaf lacks the 3n and 9n forms for the low colours. The flag was already true from
    // caps_of, so the second detection has to clear it, not merely leave it unset.
    odd.setaf = "\x1b[38;5;%p1%dm";
    terminal_caps_detect_ecma48(odd, 16);
    EXPECT_FALSE(odd.ecma48_sgr);
}

// Each case: a first screen presented in full, then a change; the bytes of the
// second frame.
struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; what a case
    // needs must be written inside it.
    void (*first)(Screen&);
    void (*change)(Screen&);
    ColourDepth depth;
    bool monochrome;
    // Overrides the detected flag, so that both ways of setting colours are tested on the same
    // terminal type.
    bool ecma48;
    std::string expected;
};

void menu(Screen& s) {
    s.put(1, 0, "Poem   Temporary vocabulary", 0x07);
    // Column, row, length, attribute: the bar covers columns 1 to 4, "Poem". The second entry
    // starts at column 8 and is 20 cells long.
    s.recolour(1, 0, 4, 0x70);
}
void bar_to_second(Screen& s) {
    s.recolour(1, 0, 4, 0x07);
    s.recolour(8, 0, 20, 0x70);
}
// Draws directly the cells that menu followed by bar_to_second would leave, so the way back can be
// tested from a first frame.
void menu_second(Screen& s) {
    s.put(1, 0, "Poem   Temporary vocabulary", 0x07);
    s.recolour(8, 0, 20, 0x70);
}
void bar_to_first(Screen& s) {
    s.recolour(1, 0, 4, 0x70);
    s.recolour(8, 0, 20, 0x07);
}
void nothing(Screen&) {}

TEST(TerminalPresent, BytesOfOneFrame) {
    // The expected bytes depend on where the first frame left the cursor and the colours. After a
    // blank one the cursor is at home and the normal colours are set, so a change at 0,0 needs no
    // move and a 0x07 glyph no colour. In the cleared row the colours come before the erase,
    // because xterm erases with the current background.
    const std::vector<Case> cases = {
        {"one changed character: a move and the glyph", nothing, [](Screen& s) { s.put(5, 2, "A", 0x07); },
         ColourDepth::sixteen, false, true, "\x1b[3;6HA"},
        {"an attribute-only change is sent, with its colours", nothing,
         [](Screen& s) { s.recolour(0, 0, 3, 0x70); }, ColourDepth::sixteen, false, true, "\x1b[30;47m   "},
        {"light bar move: the old bar in the normal colours, then the new bar", menu, bar_to_second,
         ColourDepth::sixteen, false, true, "\x1b[1;2HPoem   \x1b[30;47mTemporary vocabulary"},
        {"light bar move back: the colours kept, then the normal colours", menu_second, bar_to_first,
         ColourDepth::sixteen, false, true, "\x1b[1;2HPoem\x1b[37;40m   Temporary vocabulary"},
        {"a short gap is written again, a long one skipped forward",
         [](Screen& s) { s.put(0, 0, "abcdef", 0x07); },
         [](Screen& s) {
             // After X the unchanged "bc" is sent again: two bytes against four for a move by two.
             // After Y the cursor is at column 4, so reaching column 60 takes a move of 56.
             s.put(0, 0, "X", 0x07);
             s.put(3, 0, "Y", 0x07);
             s.put(60, 0, "Z", 0x07);
         },
         ColourDepth::sixteen, false, true, "\x1b[1;1HXbcY\x1b[56CZ"},
        {"a row that ends in normal blanks now is cleared to its end",
         [](Screen& s) { s.put(60, 3, "abcdefghijklmnopqrst", 0x1F); },
         [](Screen& s) { s.put(60, 3, std::string(20, ' '), 0x07); }, ColourDepth::sixteen, false, true,
         "\x1b[4;61H\x1b[37;40m\x1b[K"},
        {"a long gap is skipped even where the colours after it cost much",
         [](Screen& s) {
             // The 20 dashes between the two changes are in 0x07 while the pen is at 0x70 after
             // the x, so rewriting them would cost a colour change too. From column 1 the move of
             // 20 lands on column 21.
             s.put(0, 0, "X", 0x70);
             s.put(1, 0, std::string(20, '-'), 0x07);
             s.put(21, 0, "Y", 0x07);
         },
         [](Screen& s) {
             s.put(0, 0, "x", 0x70);
             s.put(21, 0, "y", 0x0F);
         },
         ColourDepth::eight, false, true, "\x1b[1;1H\x1b[30;47mx\x1b[20C\x1b[1;37;40my"},
        {"a shown cursor goes last, in its shape", nothing,
         [](Screen& s) {
             // Column 10 and row 5 give the 1-based 6;11. The last two numbers choose the shape:
             // 6,7 here gives the normal cursor, and 0,7 in the next case adds the sequence for
             // the block.
             s.cursor = CursorState{10, 5, 6, 7};
         },
         ColourDepth::sixteen, false, true, "\x1b[6;11H\x1b[?12l\x1b[?25h"},
        {"a block cursor", nothing,
         [](Screen& s) {
             s.cursor = CursorState{0, 0, 0, 7};
         },
         ColourDepth::sixteen, false, true, "\x1b[?12l\x1b[?25h\x1b[?12;25h"},
        {"eight colours: intensity as bold", nothing, [](Screen& s) { s.put(0, 1, "Q", 0x0F); },
         ColourDepth::eight, false, true, "\x1b[2;1H\x1b[1mQ"},
        {"sixteen colours: intensity as the bright colour", nothing,
         [](Screen& s) { s.put(0, 1, "Q", 0x78); }, ColourDepth::sixteen, false, true,
         "\x1b[2;1H\x1b[90;47mQ"},
        {"black and white: a background as reverse, intensity as bold", nothing,
         [](Screen& s) { s.put(0, 1, "Qu", 0x78); }, ColourDepth::sixteen, true, true,
         "\x1b[2;1H\x1b[1;7mQu"},
        {"without ECMA-48 strings the terminal's own", menu, bar_to_second, ColourDepth::sixteen, false,
         false, "\x1b[1;2HPoem   \x1b[30m\x1b[47mTemporary vocabulary"},
        {"without ECMA-48 strings the terminal's own strings back", menu_second, bar_to_first,
         ColourDepth::sixteen, false, false, "\x1b[1;2HPoem\x1b[37m\x1b[40m   Temporary vocabulary"},
    };
    const TerminalCaps xterm = caps_of("xterm-256color");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalCaps caps = xterm;
        caps.ecma48_sgr = c.ecma48;
        Screen s(25, 80);
        c.first(s);
        FrameState state;
        // The bytes are dropped; the call is there to make the state hold the first screen,
        // against which the second frame is compared.
        terminal_present_frame(state, s.input(c.depth, c.monochrome), caps);
        c.change(s);
        EXPECT_EQ(terminal_present_frame(state, s.input(c.depth, c.monochrome), caps), c.expected);
        // A third call with the same screen shows that the second one recorded what it sent,
        // cursor included.
        EXPECT_EQ(terminal_present_frame(state, s.input(c.depth, c.monochrome), caps), "")
            << "nothing changed";
    }
}

TEST(TerminalPresent, FirstFrameAndInvalidationRepaintEverything) {
    const TerminalCaps caps = caps_of("xterm-256color");
    Screen s(3, 4);
    s.put(0, 0, "ab", 0x07);
    FrameState state;
    // Hide the cursor, reset, set the normal colours, then home and clear. The clear already
    // yields the blanks, so "ab" is the only text sent.
    EXPECT_EQ(terminal_present_frame(state, s.input(ColourDepth::sixteen), caps),
              "\x1b[?25l\x1b(B\x1b[m\x1b[37;40m\x1b[H\x1b[2Jab");
    // Without this the same input would give an empty string, as nothing in the screen has
    // changed.
    terminal_invalidate(state);
    EXPECT_EQ(terminal_present_frame(state, s.input(ColourDepth::sixteen), caps),
              "\x1b[?25l\x1b(B\x1b[m\x1b[37;40m\x1b[H\x1b[2Jab");
}

// The scrolling region is given back to the whole terminal afterwards, also
// when the terminal is taller than the screen.
TEST(TerminalPresent, AScrolledBlockIsMovedByTheTerminal) {
    const TerminalCaps caps = caps_of("xterm-256color");
    struct Height {
        // With 0 the region is given back as 1 to 25, the screen's own height; with 40 as 1 to 40.
        int terminal_rows;
        const char* expected;
    };
    // Rows 2 to 21 are 3 to 22 when counted from one. The newline on the region's last line
    // scrolls it up by one. Setting the region again homes the cursor, hence the full address
    // before the new text.
    for (const Height& h : {Height{0, "\x1b[3;22r\x1b[22;1H\n\x1b[1;25r\x1b[22;2Ha new line"},
                            Height{40, "\x1b[3;22r\x1b[22;1H\n\x1b[1;40r\x1b[22;2Ha new line"}}) {
        SCOPED_TRACE(h.terminal_rows);
        Screen s(25, 80);
        // The row number makes the lines differ, so a shift by one row can be told from unchanged
        // text.
        for (int r = 2; r < 22; ++r)
            s.put(1, r, "line number " + std::to_string(r) + " of the review window", 0x07);
        FrameState state;
        FrameInput in = s.input(ColourDepth::sixteen);
        in.terminal_rows = h.terminal_rows;
        terminal_present_frame(state, in, caps);
        // Going down the rows copies each source before it is overwritten. The loop stops at row
        // 20, because row 21 has no line below it in the block and is filled separately.
        for (int r = 2; r < 21; ++r) {
            for (int c = 0; c < 80; ++c) {
                // A cell takes two bytes and a row 80 cells, so row 2, column 0 starts at byte
                // 320.
                const std::size_t to = static_cast<std::size_t>((r * 80 + c) * 2);
                const std::size_t from = static_cast<std::size_t>(((r + 1) * 80 + c) * 2);
                s.cells[to] = s.cells[from];
                s.cells[to + 1] = s.cells[from + 1];
            }
        }
        // Row 21 still holds its old, longer line; without the blanks its tail would remain after
        // the new text.
        s.put(0, 21, std::string(80, ' '), 0x07);
        s.put(1, 21, "a new line", 0x07);
        in = s.input(ColourDepth::sixteen);
        // The input has just been built anew, so the height must be set again or the second frame
        // would lose it.
        in.terminal_rows = h.terminal_rows;
        EXPECT_EQ(terminal_present_frame(state, in, caps), h.expected);
    }
}

// --- Random sequences against the model -------------------------------------

TEST(TerminalPresent, RandomChangesLeaveTheModelShowingTheCells) {
    struct Terminal {
        const char* term;
        ColourDepth depth;
        bool monochrome;
    };
    const std::array<Terminal, 4> terminals = {{
        {"screen", ColourDepth::eight, false},
        {"tmux-256color", ColourDepth::sixteen, false},
        {"xterm-256color", ColourDepth::sixteen, false},
        {"xterm-256color", ColourDepth::sixteen, true},
    }};
    for (int sequence = 0; sequence < 300; ++sequence) {
        // The four terminals take turns, 75 sequences apiece.
        const Terminal& t = terminals[static_cast<std::size_t>(sequence) % terminals.size()];
        SCOPED_TRACE(std::string(t.term) + (t.monochrome ? " black and white" : "") + ", sequence " +
                     std::to_string(sequence));
        const TerminalCaps caps = caps_of(t.term);
        // The seed is the sequence number that the trace prints, so a failing sequence can be run
        // again by itself.
        RandomScreens random(static_cast<unsigned>(sequence));
        Screen s(random.between(3, 30), random.between(3, 100));
        TerminalModel model(s.rows, s.cols);
        // State and model both live through the 12 frames: the model receives only the
        // differences, so an error in one frame can still show in a later one.
        FrameState state;
        for (int frame = 0; frame < 12; ++frame) {
            const int changes = random.between(1, 6);
            for (int i = 0; i < changes; ++i) random.change(s);
            model.feed(terminal_present_frame(state, s.input(t.depth, t.monochrome), caps));
            const std::string diff = model_differences(model, s.cells, s.cols, s.rows, s.cols, s.cursor,
                                                       t.depth, t.monochrome, true);
            // A fatal check, since later frames would build on a model that is already wrong.
            ASSERT_EQ(diff, "") << "frame " << frame;
        }
    }
}

// Without reverse video the light bar takes the strongest attribute the
// terminal has: standout, bold, underline, blink, in that order; none without
// a way to turn attributes off, and none of the two that take a cell on a
// magic-cookie terminal.
TEST(TerminalPresent, WithoutReverseVideoTheLightBarTakesTheStrongestAttribute) {
    struct StandinCase {
        const char* what;
        // One-letter strings mark which capability was picked; they are compared, not sent to a
        // terminal.
        const char* rev;
        const char* sgr0;
        const char* smso;
        const char* bold;
        const char* smul;
        const char* blink;
        bool magic_cookie;
        const char* standin;
    };
    const std::vector<StandinCase> cases = {
        {"reverse video itself", "R", "0", "S", "B", "U", "K", false, ""},
        {"standout first", "", "0", "S", "B", "U", "K", false, "S"},
        {"then bold", "", "0", "", "B", "U", "K", false, "B"},
        {"then underline", "", "0", "", "", "U", "K", false, "U"},
        {"then blink", "", "0", "", "", "", "K", false, "K"},
        {"none: no light bar", "", "0", "", "", "", "", false, ""},
        {"no sgr0: nothing could turn it off", "", "", "S", "B", "U", "K", false, ""},
        {"magic cookie: standout and underline take a cell", "", "0", "S", "B", "U", "", true, "B"},
        {"magic cookie with standout only", "", "0", "S", "", "U", "", true, ""},
    };
    for (const StandinCase& c : cases) {
        TerminalCaps caps;
        caps.rev = c.rev;
        caps.sgr0 = c.sgr0;
        caps.bold = c.bold;
        caps.blink = c.blink;
        // Standout and underline are handed in as arguments, while reverse, sgr0, bold and blink
        // are read from caps and so must be set first.
        terminal_caps_pick_standin(caps, c.smso, c.smul, c.magic_cookie);
        EXPECT_EQ(caps.rev_standin, c.standin) << c.what;
    }
}

// On real types without reverse video: the light bar of a menu (0x70 among
// 0x07 cells, no colours) is drawn with the stand-in, and the terminal model
// shows it, off again after the bar.
TEST(TerminalPresent, TheLightBarShowsOnATypeWithoutReverseVideo) {
    const TerminalCaps caps = caps_of("bg1.25");
    ASSERT_TRUE(caps.rev.empty());
    // This standout is the sequence that ECMA-48 gives to reverse video, which is why the model is
    // asked for reverse below.
    EXPECT_EQ(caps.rev_standin, "\x1b[7m");  // its standout
    Screen s(5, 40);
    s.put(1, 1, "Poem", 0x70);
    s.put(8, 1, "Quit", 0x07);
    FrameState state;
    const std::string bytes = terminal_present_frame(state, s.input(ColourDepth::none), caps);
    EXPECT_NE(bytes.find("\x1b[7mPoem"), std::string::npos);
    TerminalModel model(5, 40);
    model.feed(bytes);
    // The grid is indexed by row and then column, the opposite of put: "Quit", put at 8, 1, is
    // found at [1][8].
    EXPECT_EQ(model.grid[1][1].glyph, "P");
    EXPECT_TRUE(model.grid[1][1].attr.reverse);
    EXPECT_EQ(model.grid[1][8].glyph, "Q");
    EXPECT_FALSE(model.grid[1][8].attr.reverse) << "the stand-in goes off after the bar";
}

// vt52 has no attribute at all: its light bar is plain text, the same bytes
// as the same cells in the normal attribute.
TEST(TerminalPresent, OnVt52TheLightBarIsNotShown) {
    const TerminalCaps caps = caps_of("vt52");
    EXPECT_EQ(caps.rev_standin, "");
    Screen lit(5, 40);
    lit.put(1, 1, "Poem", 0x70);
    Screen plain(5, 40);
    plain.put(1, 1, "Poem", 0x07);
    // Two separate states make both calls first frames. With a shared one the second call would
    // send just the difference from the first, and the comparison would mean nothing.
    FrameState lit_state;
    FrameState plain_state;
    EXPECT_EQ(terminal_present_frame(lit_state, lit.input(ColourDepth::none), caps),
              terminal_present_frame(plain_state, plain.input(ColourDepth::none), caps));
}

}  // namespace
