/*
 * Tests text output, clearing, scrolling, the cursor, off-screen drawing and the CGA snow guard,
 * mostly in one small window on a screen of dots. Positions passed to the window calls are 1-based
 * and relative to the window, while the hardware cursor is 0-based on the whole screen. A test
 * draws through the toolkit, then compares the shown cells, the position stored in the window and
 * the hardware cursor, which may differ on purpose. The snow guard tests instead replay the
 * platform's log of port polls and writes.
 */
#include "toolkit/screen_output.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/toolkit_fixture.h"
#include "toolkit/window_stack.h"

namespace {

using Lines = std::vector<std::string>;
constexpr int kLeft = 21;  // the test window's interior: columns 21-30, rows 4-6
constexpr int kTop = 4;

// An 80 x 25 screen of dots in 1Eh with a borderless 10 x 3 window on it.
struct WindowScreen : TestScreen {
    WindowScreen() : WindowScreen(ScreenSetup{}) {}
    // The comma expression changes the by-value setup before the base class receives it; the extra
    // parentheses keep it a single argument. Filling the screen in the constructor body would be
    // too late, since the base has started by then.
    explicit WindowScreen(ScreenSetup setup)
        : TestScreen((setup.fill_char = '.', setup.fill_attr = 0x1E, setup)) {
        // This becomes windows[1], above the base window in slot 0, and the tests index it that
        // way.
        win_open(tk, kLeft, kTop, 10, 3, "", "", 0x07, 0x07);
    }
    Lines window() { return rect(kLeft, kTop, 10, 3); }
    // The window with the cells around it, which must keep their dots.
    Lines around() { return rect(kLeft - 1, kTop - 1, 12, 5); }
    // As (column, row), 0-based: the window's home position (1, 1) is (kLeft - 1, kTop - 1) here.
    std::pair<int, int> hw_cursor() const { return {p.cursor.col, p.cursor.row}; }
};

// In a window 10 wide this takes two full rows and half of a third: 10 + 10 + 5.
const std::string kAlphabet25 = "abcdefghijklmnopqrstuvwxy";

// win_write takes column and row by reference and moves them past the text. The copies let a test
// pass plain numbers and compare the resulting position.
std::pair<int, int> write(Toolkit& tk, int col, int row, std::string_view text) {
    auto c = static_cast<int16_t>(col);
    auto r = static_cast<int16_t>(row);
    win_write(tk, c, r, text);
    return {c, r};
}

TEST(WinWrite, WrapsInsideTheWindow) {
    WindowScreen s;
    EXPECT_EQ(write(s.tk, 1, 1, kAlphabet25), std::make_pair(6, 3));
    EXPECT_EQ(s.around(),
              (Lines{"............", ".abcdefghij.", ".klmnopqrst.", ".uvwxy     .", "............"}));
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft - 1, kTop - 1));  // the cursor stays
}

TEST(WinWrite, ScrollsWhenTextContinuesBelowTheLastRow) {
    WindowScreen s;
    // The row given back is not clamped: three lines starting on row 3 end on row 5, although the
    // window has scrolled twice and the text ends on row 3.
    EXPECT_EQ(write(s.tk, 1, 3, kAlphabet25), std::make_pair(6, 5));
    EXPECT_EQ(s.window(), (Lines{"abcdefghij", "klmnopqrst", "uvwxy     "}));
    // A write at the row given back scrolls once more and goes on the last row.
    EXPECT_EQ(write(s.tk, 6, 5, "12"), std::make_pair(8, 3));
    EXPECT_EQ(s.around(),
              (Lines{"............", ".klmnopqrst.", ".uvwxy     .", ".     12   .", "............"}));
}

TEST(WinWrite, TextEndingAtTheRightEdge) {
    WindowScreen s;
    EXPECT_EQ(write(s.tk, 1, 1, "0123456789"), std::make_pair(1, 2));
    // A full line moves on to the next row only if there is one. On the last row the column stays
    // at 11, one past the edge, so filling the window's last cell does not scroll it.
    EXPECT_EQ(write(s.tk, 1, 3, "abcdefghij"), std::make_pair(11, 3));
    EXPECT_EQ(write(s.tk, 11, 3, "Z"), std::make_pair(11, 3));  // goes to column W
    EXPECT_EQ(s.window(), (Lines{"0123456789", "          ", "abcdefghiZ"}));
}

TEST(WinWrite, PositionsOutsideTheWindowAreClampedForDrawing) {
    WindowScreen s;
    // Drawing starts at (1, 1), but the returned column counts from the one passed in: -3 + 2 =
    // -1, and row 0 stays 0.
    EXPECT_EQ(write(s.tk, -3, 0, "ab"), std::make_pair(-1, 0));
    EXPECT_EQ(write(s.tk, 40, 2, "cd"), std::make_pair(2, 3));  // column W, then wraps
    EXPECT_EQ(s.around(),
              (Lines{"............", ".ab        .", ".         c.", ".d         .", "............"}));
}

TEST(WinWrite, CapitalsAreMadeBrightOnlyWithCapsEmphasis) {
    for (int16_t caps : {0, 1}) {
        WindowScreen s;
        s.tk.cfg.caps_emphasis = caps;
        s.tk.cfg.cur_attr = 0x07;
        write(s.tk, 1, 1, "Quit");
        EXPECT_EQ(s.attrs(kLeft, kTop, 4, 1), Lines{caps ? "0F070707" : "07070707"});
        s.tk.cfg.cur_attr = 0x70;
        // '@' and '[' are the characters just before 'A' and just after 'Z', so they pin both ends
        // of the range.
        write(s.tk, 1, 2, "AZaz@[");
        EXPECT_EQ(s.attrs(kLeft, kTop + 1, 6, 1), Lines{caps ? "787870707070" : "707070707070"});
    }
}

TEST(WinWrite, ControlBytesAreGlyphsAndLongTextsAreCut) {
    WindowScreen s;
    // Tab, line feed and carriage return take one cell each and do not move the position
    // otherwise: six bytes end at column 7 of the same row.
    EXPECT_EQ(write(s.tk, 1, 1, "a\tb\nc\r"), std::make_pair(7, 1));
    EXPECT_EQ(s.text(kLeft, kTop, 6), "a○b◙c♪");
    EXPECT_EQ(write(s.tk, 3, 2, ""), std::make_pair(3, 2));

    TestScreen base;
    const std::string long_text(600, 'x');
    EXPECT_EQ(write(base.tk, 1, 1, long_text), std::make_pair(20, 7));  // 499 = 6 x 80 + 19
    EXPECT_EQ(base.text(1, 7, 20), std::string(19, 'x') + " ");
}

TEST(WinClear, BlanksInTheWindowsTextAttributeAndHomesTheCursor) {
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    win_open(s.tk, kLeft, kTop, 10, 3, "", "", 0x07, 0x4F);
    // Three different attributes are in play, so a clear that took the current one (70h) or the
    // first one given to win_open (07h) would show up against the expected 4Fh.
    s.tk.cfg.cur_attr = 0x70;
    write(s.tk, 1, 1, kAlphabet25);
    win_goto(s.tk, 5, 3);
    win_clear(s.tk);
    EXPECT_EQ(s.rect(kLeft, kTop, 10, 3), (Lines(3, "          ")));
    EXPECT_EQ(s.attrs(kLeft - 1, kTop, 12, 3), (Lines(3, "1E4F4F4F4F4F4F4F4F4F4F1E")));
    EXPECT_EQ(s.tk.windows[1].cursor_col, 1);
    EXPECT_EQ(s.tk.windows[1].cursor_row, 1);
    EXPECT_EQ(s.p.cursor.col, kLeft - 1);
    EXPECT_EQ(s.p.cursor.row, kTop - 1);
}

TEST(WinClearEol, BlanksToTheRightEdgeAndLeavesTheCursor) {
    WindowScreen s;
    s.tk.windows[1].text_attr = 0x4F;
    write(s.tk, 1, 1, kAlphabet25);
    win_goto(s.tk, 2, 3);
    const Lines before = s.window();
    // Column 11 and row 4 lie just outside the 10 x 3 window. Unlike a write, clearing does not
    // clamp them, so both calls change nothing.
    win_clear_eol(s.tk, 11, 1);
    win_clear_eol(s.tk, 1, 4);
    EXPECT_EQ(s.window(), before);
    s.tk.cfg.cur_attr = 0x70;
    win_clear_eol(s.tk, 4, 2);
    EXPECT_EQ(s.window(), (Lines{"abcdefghij", "klm       ", "uvwxy     "}));
    // Columns 1-3 keep the attribute they were written with; the seven blanked cells from column 4
    // on take the window's text attribute, not cur_attr.
    EXPECT_EQ(s.attrs(kLeft, kTop + 1, 10, 1), Lines{"0707074F4F4F4F4F4F4F"});
    EXPECT_EQ(s.tk.cfg.cur_attr, 0x70);
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft, kTop + 1));  // (2, 3), 0-based
    EXPECT_EQ(s.tk.windows[1].cursor_col, 2);
}

TEST(WinScroll, NothingForCountsBelowOne) {
    WindowScreen s;
    write(s.tk, 1, 1, kAlphabet25);
    win_goto(s.tk, 3, 2);
    s.p.cursor.col = 70;  // the hardware cursor moved elsewhere meanwhile
    const Lines before = s.window();
    win_scroll_up(s.tk, 0);
    win_scroll_down(s.tk, -1);
    EXPECT_EQ(s.window(), before);
    EXPECT_EQ(s.p.cursor.col, 70);
}

TEST(WinScroll, UpAndDownMoveTheContentsAndTheCursor) {
    struct Case {
        bool up;
        int16_t n;
        int16_t cursor_row;
        Lines window;
        int16_t want_cursor_row;
    };
    // Scrolling up takes n off the cursor row: 3 - 1 = 2. A negative result such as 1 - 2 sends
    // the cursor home, but exactly 0 is kept. Scrolling down never leaves the cursor below row 3.
    const std::vector<Case> cases = {
        {true, 1, 3, {"klmnopqrst", "uvwxy     ", "          "}, 2},
        {true, 2, 1, {"uvwxy     ", "          ", "          "}, 1},  // cursor went to (1, 1)
        {true, 3, 2, {"          ", "          ", "          "}, 1},
        {true, 3, 3, {"          ", "          ", "          "}, 0},  // kept as 0, drawn on row 1
        {false, 1, 1, {"          ", "abcdefghij", "klmnopqrst"}, 2},
        {false, 2, 1, {"          ", "          ", "abcdefghij"}, 3},  // below n: the last row
        {false, 5, 3, {"          ", "          ", "          "}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.up ? "up " : "down ") << c.n << " from row " << c.cursor_row);
        WindowScreen s;
        // Set after the window was opened and before the scroll, so blanks brought in by the
        // scroll can be told from the moved text.
        s.tk.windows[1].text_attr = 0x4F;
        write(s.tk, 1, 1, kAlphabet25);
        win_goto(s.tk, 4, c.cursor_row);
        if (c.up) {
            win_scroll_up(s.tk, c.n);
        } else {
            win_scroll_down(s.tk, c.n);
        }
        EXPECT_EQ(s.window(), c.window);
        EXPECT_EQ(s.rect(kLeft - 1, kTop - 1, 12, 1), Lines{"............"});
        EXPECT_EQ(s.rect(kLeft - 1, kTop + 3, 12, 1), Lines{"............"});
        EXPECT_EQ(s.tk.windows[1].cursor_row, c.want_cursor_row);
        const int drawn_row = std::clamp<int>(c.want_cursor_row, 1, 3);
        // The stored row may be 0, so it is clamped first. The 2 takes off one for each 1-based
        // number: window row 1 is screen row 4, hardware row 3.
        EXPECT_EQ(s.p.cursor.row, kTop + drawn_row - 2);
        for (const std::string& row : s.attrs(kLeft, kTop, 10, 3)) {
            for (std::size_t i = 0; i < row.size(); i += 2) {
                const std::string a = row.substr(i, 2);
                EXPECT_TRUE(a == "07" || a == "4F") << a;  // text in 07h, blanks in 4Fh
            }
        }
    }
}

TEST(WinGoto, MovesTheHardwareCursorOnlyWhenFollowing) {
    WindowScreen s;
    win_goto(s.tk, 50, 0);  // clamped into the window for the hardware
    // Column 50 is held to 10 for the hardware: 21 + 10 - 1 = 30, which is 29 when counted from 0.
    // The window still remembers 50.
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft + 8, kTop - 1));
    EXPECT_EQ(s.tk.windows[1].cursor_col, 50);
    EXPECT_EQ(s.tk.windows[1].cursor_row, 0);
    s.tk.cfg.cursor_follow = 0;
    win_goto(s.tk, 2, 2);
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft + 8, kTop - 1));
    EXPECT_EQ(s.tk.windows[1].cursor_col, 2);
    cursor_set_shape(s.tk, 1, 2);
    EXPECT_EQ(s.p.cursor.start, 6);  // win_open's normal cursor stays on the hardware
    EXPECT_EQ(s.tk.windows[1].cursor_start, 1);
}

TEST(WinPrint, MovesTheCursorAfterTheTextAndPrintHereGoesOnFromIt) {
    WindowScreen s;
    // Three letters fit in columns 8-10 and the d wraps to row 2, leaving the cursor at (2, 2),
    // where the next print continues.
    win_print(s.tk, 8, 1, "abcd");
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft, kTop));  // (2, 2)
    int16_t col = 0;
    int16_t row = 0;
    win_where(s.tk, col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 2);
    win_print_here(s.tk, "xy");
    EXPECT_EQ(s.window(), (Lines{"       abc", "dxy       ", "          "}));
    EXPECT_EQ(s.tk.windows[1].cursor_col, 4);
}

TEST(CursorType, ShapesFollowTheVideoMode) {
    struct Case {
        int16_t mode;
        int16_t type;
        int16_t start, end;
    };
    // Start 16 with end 0 hides the cursor in both kinds of mode. Mode 7 has its own lines for the
    // normal and block shapes.
    const std::vector<Case> cases = {
        {3, CURSOR_HIDDEN, 16, 0}, {3, CURSOR_NORMAL, 6, 7},  {3, CURSOR_BLOCK, 0, 7},
        {2, CURSOR_BLOCK, 0, 7},   {7, CURSOR_HIDDEN, 16, 0}, {7, CURSOR_NORMAL, 11, 12},
        {7, CURSOR_BLOCK, 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " type " << c.type);
        TestScreen s({.start_mode = c.mode});
        cursor_set_type(s.tk, c.type);
        EXPECT_EQ(s.p.cursor.start, c.start);
        EXPECT_EQ(s.p.cursor.end, c.end);
        int16_t start = -1;
        int16_t end = -1;
        cursor_get_shape(s.tk, start, end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.start, c.end));
        EXPECT_EQ(s.tk.windows[0].cursor_start, c.start);
    }
}

TEST(DrawOffscreen, OutputReachesTheScreenOnlyWhenItEnds) {
    WindowScreen s;
    draw_offscreen(s.tk, 0);  // without a begin: nothing
    EXPECT_EQ(s.tk.cfg.video_buffer.data(), s.p.cells.data());
    draw_offscreen(s.tk, 1);
    draw_offscreen(s.tk, 1);  // does not nest
    win_print(s.tk, 1, 2, "hidden");
    cursor_set_type(s.tk, CURSOR_BLOCK);
    // The shown cells, the hardware cursor and its shape must all be unchanged until drawing ends,
    // although the print and the block cursor have been accepted.
    EXPECT_EQ(s.window(), Lines(3, "          "));
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft - 1, kTop - 1));
    EXPECT_EQ(s.p.cursor.start, 6);
    draw_offscreen(s.tk, 0);  // the first end ends it
    EXPECT_EQ(s.window(), (Lines{"          ", "hidden    ", "          "}));
    EXPECT_EQ(s.around().front(), "............");
    // Ending also brings the hardware cursor to where the window has it: six letters from (1, 2)
    // lead to (7, 2).
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft + 5, kTop));
    EXPECT_EQ(s.p.cursor.start, 0);
    EXPECT_EQ(s.tk.cfg.cursor_follow, 1);
    EXPECT_EQ(s.tk.cfg.video_buffer.data(), s.p.cells.data());
    EXPECT_TRUE(s.tk.offscreen.copy.empty());
    win_print(s.tk, 1, 1, "now");
    EXPECT_EQ(s.text(kLeft, kTop, 3), "now");
}

TEST(DrawOffscreen, WithoutMemoryDrawsStraightOnTheScreen) {
    WindowScreen s({.has_ega = false});
    s.tk.simulate_out_of_memory = true;
    draw_offscreen(s.tk, 1);
    // The begin still counts as active without a copy, so the cursor stops following and the
    // matching end has something to undo. The guard stays on because output goes directly to
    // screen memory.
    EXPECT_TRUE(s.tk.offscreen.active);
    EXPECT_EQ(s.tk.cfg.cursor_follow, 0);
    EXPECT_EQ(s.tk.cfg.snow_check, 1);
    win_print(s.tk, 1, 1, "direct");
    EXPECT_EQ(s.text(kLeft, kTop, 6), "direct");
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft - 1, kTop - 1));
    draw_offscreen(s.tk, 0);
    EXPECT_FALSE(s.tk.offscreen.active);
    EXPECT_EQ(s.tk.cfg.cursor_follow, 1);
    EXPECT_EQ(s.hw_cursor(), std::make_pair(kLeft + 5, kTop - 1));
    EXPECT_EQ(s.text(kLeft, kTop, 6), "direct");
}

// --- Snow guard ---------------------------------------------------------------

struct Copy {
    uint64_t hash_off;  // cells when the display was turned off
    uint64_t hash_on;   // cells when it was turned on again
};

// Checks that every write pair turned the display off (v AND 37h) at the start
// of a retrace and on again (v) right after; returns the pairs.
std::vector<Copy> guarded_copies(const Platform& p, std::size_t from = 0) {
    std::vector<Copy> copies;
    std::vector<bool> polls;
    for (std::size_t i = from; i < p.cga_events.size(); ++i) {
        const CgaEvent& e = p.cga_events[i];
        if (e.kind == CgaEvent::Kind::poll) {
            polls.push_back(e.in_retrace);
            continue;
        }
        // 37h clears bit 3, the CGA's video enable, along with bits 6 and 7. For example 2Dh
        // becomes 25h.
        EXPECT_EQ(e.value, p.bios_mode_select & 0x37);
        EXPECT_GE(polls.size(), 2u);
        // EXPECT does not stop the function, so the size is tested again before indexing. The last
        // two polls must be outside then inside, which proves the copy began at a retrace's start
        // and not somewhere in the middle.
        if (polls.size() >= 2) {
            EXPECT_FALSE(polls[polls.size() - 2]);  // waited out of a retrace ...
            EXPECT_TRUE(polls.back());              // ... for the start of the next
        }
        // Cleared for each pair, so that polls made for an earlier copy cannot vouch for a later
        // one.
        polls.clear();
        EXPECT_LT(i + 1, p.cga_events.size());
        if (i + 1 >= p.cga_events.size()) break;
        // Moves past the second write of the pair. It must be the very next event: a poll in
        // between would mean time spent waiting with the display off.
        const CgaEvent& on = p.cga_events[++i];
        EXPECT_EQ(on.kind, CgaEvent::Kind::write);
        EXPECT_EQ(on.value, p.bios_mode_select);
        copies.push_back(Copy{e.cells_hash, on.cells_hash});
    }
    // Polls left over would be a wait that no copy followed.
    EXPECT_TRUE(polls.empty());
    return copies;
}

TEST(VideoCopy, SnowGuardWaitsForARetraceAndBlanksTheDisplayAroundEachCopy) {
    for (int phase : {0, 1, 2, 4}) {  // starting inside and outside a retrace
        SCOPED_TRACE(phase);
        WindowScreen s({.has_ega = false});
        ASSERT_EQ(s.tk.cfg.snow_check, 1);
        s.p.retrace_phase = phase;
        // Events logged while the window was being opened are skipped.
        const std::size_t from = s.p.cga_events.size();
        const uint64_t before = memory_cells_hash(s.p);
        write(s.tk, 1, 1, kAlphabet25);  // three lines, three copies
        const std::vector<Copy> copies = guarded_copies(s.p, from);
        ASSERT_EQ(copies.size(), 3u);
        EXPECT_EQ(copies[0].hash_off, before);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_NE(copies[i].hash_on, copies[i].hash_off);  // the copy happened while off
            if (i > 0) {
                // Nothing may change the cells between two copies, so each one starts from the
                // hash the previous one ended with. With the checks on the first and last hash,
                // this accounts for every change made by the write.
                EXPECT_EQ(copies[i].hash_off, copies[i - 1].hash_on);
            }
        }
        EXPECT_EQ(copies.back().hash_on, memory_cells_hash(s.p));
    }
}

TEST(VideoCopy, OffScreenDrawingCostsOneGuardedCopyEachWay) {
    WindowScreen s({.has_ega = false});
    const std::size_t from = s.p.cga_events.size();
    draw_offscreen(s.tk, 1);
    write(s.tk, 1, 1, kAlphabet25);
    win_scroll_up(s.tk, 1);
    draw_offscreen(s.tk, 0);
    // One copy fetches the screen at the begin and one puts it back at the end. The write and the
    // scroll between them work on the off-screen copy and need no guard.
    EXPECT_EQ(guarded_copies(s.p, from).size(), 2u);
    EXPECT_EQ(s.tk.cfg.snow_check, 1);
}

TEST(VideoCopy, TouchesNoPortWithoutTheSnowGuard) {
    // The guard is off for two different reasons: an EGA is present, or there is none and
    // snow_check was set to 0 by hand.
    for (bool option_n : {false, true}) {
        WindowScreen s({.has_ega = !option_n});
        if (option_n) s.tk.cfg.snow_check = 0;
        // Without EGA the window was opened while the guard was still on, so the log has to be
        // emptied before the calls under test.
        s.p.cga_events.clear();
        write(s.tk, 1, 1, kAlphabet25);
        win_scroll_down(s.tk, 1);
        win_clear(s.tk);
        win_close_top(s.tk);
        EXPECT_TRUE(s.p.cga_events.empty());
    }
}

}  // namespace
