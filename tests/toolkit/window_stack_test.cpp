/*
 * Opens, closes and activates windows on an in-memory screen, then checks characters, attributes,
 * cursor and bookkeeping. A window id indexes tk.windows, with 0 for the base screen, while
 * cfg.z_order and cfg.top_index give the stacking, so the two part ways once a window is activated
 * or closed. A covered window normally keeps its picture in image, the top one keeps none, and the
 * screen is rebuilt from those pictures. Several tests therefore compare against a second screen
 * on which the closed window was never opened, or was closed under ordinary conditions.
 */
#include "toolkit/window_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/toolkit_fixture.h"
#include "base/program_exit.h"
#include "toolkit/screen_output.h"

namespace {

using Lines = std::vector<std::string>;
using Rect = std::array<int16_t, 4>;  // left, top, right, bottom of the interior

// Edges are 1-based and inclusive: 78 by 17 cells starting at (2, 2) give {2, 2, 79, 18}.
Rect interior(const Toolkit& tk, int16_t id) {
    const Window& w = window_at(tk, id);
    return {w.left, w.top, w.right, w.bottom};
}

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(WinOpen, FitsWindowsOnTheScreen) {
    struct Case {
        const char* name;
        bool framed;
        int16_t left, top, width, height;
        Rect want;
    };
    // A framed interior has to stay within columns 2 to 79 and rows 2 to 24, leaving a cell for
    // the frame on each side; without a frame the limits are 1 to 80 and 1 to 25. Position gives
    // way before size: left 61 with width 20 would end at 80, so the window moves to 60, while 90
    // by 40 cannot fit anywhere and shrinks to 78 by 23.
    const std::vector<Case> cases = {
        {"frame at the top-left corner", true, 1, 1, 78, 17, {2, 2, 79, 18}},
        {"frame below the screen moves up", true, 4, 6, 20, 20, {4, 5, 23, 24}},
        {"frame ending on row 24 stays", true, 6, 6, 20, 18, {6, 6, 25, 23}},
        {"frame right column 79 stays", true, 59, 3, 20, 2, {59, 3, 78, 4}},
        {"frame right column 80 stays", true, 60, 3, 20, 2, {60, 3, 79, 4}},
        {"frame beyond column 80 moves left", true, 61, 3, 20, 2, {60, 3, 79, 4}},
        {"frame larger than the screen shrinks", true, 5, 5, 90, 40, {2, 2, 79, 24}},
        {"no frame, larger than the screen", false, 0, 0, 100, 30, {1, 1, 80, 25}},
        {"no frame, sticking out", false, 75, 20, 10, 10, {71, 16, 80, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen for each case, so the window opened is the first one and gets id 1.
        TestScreen s;
        const int16_t id =
            win_open(s.tk, c.left, c.top, c.width, c.height, c.framed ? BORDER_SINGLE : "", "", 0x07, 0x07);
        ASSERT_EQ(id, 1);
        EXPECT_EQ(interior(s.tk, id), c.want);
        const ScreenConfig& cfg = s.tk.cfg;
        // Opening also makes the interior the current view, after the same fitting.
        EXPECT_EQ((Rect{cfg.view_left, cfg.view_top, cfg.view_right, cfg.view_bottom}), c.want);
        EXPECT_EQ(s.tk.windows[1].bordered, c.framed ? 1 : 0);
    }
}

TEST(WinOpen, DrawsTheFrameWithJoinedCornersAndClearsTheInterior) {
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    // Differs from both attributes passed below, so the later check on cur_attr shows that opening
    // replaced it.
    s.tk.cfg.cur_attr = 0x70;
    const int16_t id = win_open(s.tk, 1, 1, 78, 17, BORDER_JOINED, "", 0x0F, 0x4F);
    // The interior asked for at (1, 1) moves to (2, 2), so the frame spans all 80 columns and rows
    // 1 to 19.
    EXPECT_EQ(s.row(1), "┌" + repeat("─", 78) + "┐");
    for (int r = 2; r <= 18; ++r) EXPECT_EQ(s.row(r), "│" + std::string(78, ' ') + "│");
    EXPECT_EQ(s.row(19), "├" + repeat("─", 78) + "┤");
    EXPECT_EQ(s.row(20), std::string(80, '.'));
    EXPECT_EQ(s.attrs(1, 1, 3, 1), Lines{"0F0F0F"});
    EXPECT_EQ(s.attrs(1, 2, 3, 1), Lines{"0F4F4F"});
    // Row 19 is the end of the frame; row 20 lies outside the window and keeps the fill attribute.
    EXPECT_EQ(s.attrs(79, 19, 2, 2), (Lines{"0F0F", "1E1E"}));
    EXPECT_EQ(s.tk.cfg.cur_attr, 0x4F);
    EXPECT_EQ(s.tk.windows[id].text_attr, 0x4F);
    // The new window starts with the normal cursor at (1, 1).
    EXPECT_EQ(s.p.cursor.col, 1);
    // The platform counts from 0, so interior cell (1, 1), which is screen cell (2, 2), is held as
    // 1 and 1.
    EXPECT_EQ(s.p.cursor.row, 1);
    EXPECT_EQ(s.p.cursor.start, 6);
    EXPECT_EQ(s.p.cursor.end, 7);
}

TEST(WinOpen, TitleOnTheTopLineOnlyWhenItFits) {
    struct Case {
        std::string_view title;
        std::string top_line;
    };
    // The interior is six cells wide: six letters fill the line, and seven drop the title
    // altogether instead of cutting it.
    const std::vector<Case> cases = {
        {"Pick", "┌Pick──┐"},
        {"Sixsix", "┌Sixsix┐"},
        {"Sevenxx", "┌──────┐"},
        {"", "┌──────┐"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title));
        TestScreen s;
        s.tk.cfg.caps_emphasis = 1;
        win_open(s.tk, 3, 3, 6, 2, BORDER_SINGLE, c.title, 0x70, 0x07);
        EXPECT_EQ(s.text(2, 2, 8), c.top_line);
        if (!c.title.empty() && c.title.size() <= 6) {
            // The three cells are the corner, the capital and a small letter; only the capital
            // gains the bright bit, 0x70 becoming 0x78.
            EXPECT_EQ(s.attrs(2, 2, 3, 1), Lines{"707870"});  // capitals bright, as written
        }
        EXPECT_EQ(s.rect(2, 3, 8, 3), (Lines{"│      │", "│      │", "└──────┘"}));
    }
}

// Three overlapping framed windows, each with its own text and cursor.
struct ThreeWindows : TestScreen {
    int16_t a = 0, b = 0, c = 0;
    // Opened from bottom to top, so C ends up as the current window. The text on row 25 lies below
    // all three frames and stays visible, which lets a comparison catch damage to the base
    // picture.
    ThreeWindows() : TestScreen({.fill_char = '.', .fill_attr = 0x1E}) {
        win_print(tk, 1, 25, "base line");
        a = open_and_fill(3, 3, 30, 8, 0x1F, "window A");
        b = open_and_fill(10, 6, 30, 8, 0x2F, "window B");
        c = open_and_fill(20, 9, 30, 8, 0x3F, "window C");
    }
    // Labels every interior row with the window's name and the row number, so a row restored from
    // the wrong window or at the wrong height shows up as a difference.
    int16_t open_and_fill(int16_t left, int16_t top, int16_t width, int16_t height, uint8_t attr,
                          std::string_view text) {
        const int16_t id = win_open(tk, left, top, width, height, BORDER_SINGLE, text, attr, attr);
        for (int16_t r = 1; r <= height; ++r)
            win_print(tk, 1, r, std::string(text) + " row " + std::to_string(r));
        return id;
    }
};

TEST(WinClose, ClosingACoveredWindowKeepsTheOthersExactly) {
    ThreeWindows s;
    // Position and shape are both changed before the close, because closing a covered window must
    // leave the top window's cursor as it is.
    win_goto(s.tk, 4, 5);
    cursor_set_type(s.tk, CURSOR_BLOCK);
    const CursorState cursor = s.p.cursor;
    win_close(s.tk, s.a);

    // The same screen built without window A.
    TestScreen want({.fill_char = '.', .fill_attr = 0x1E});
    win_print(want.tk, 1, 25, "base line");
    // The ids here are not those in s, since B becomes window 1; only the cells are compared, so
    // that does not matter.
    auto fill = [&](int16_t left, int16_t top, uint8_t attr, std::string_view text) {
        win_open(want.tk, left, top, 30, 8, BORDER_SINGLE, text, attr, attr);
        for (int16_t r = 1; r <= 8; ++r)
            win_print(want.tk, 1, r, std::string(text) + " row " + std::to_string(r));
    };
    fill(10, 6, 0x2F, "window B");
    fill(20, 9, 0x3F, "window C");
    EXPECT_EQ(s.screen(), want.screen());
    EXPECT_EQ(s.all_attrs(), want.all_attrs());

    EXPECT_EQ(s.tk.cfg.cur_window, s.c);
    // top_index is the z_order slot of the top window, with the base in slot 0, so two remaining
    // windows give 2.
    EXPECT_EQ(s.tk.cfg.top_index, 2);
    EXPECT_EQ(s.p.cursor.col, cursor.col);
    EXPECT_EQ(s.p.cursor.row, cursor.row);
    EXPECT_EQ(s.p.cursor.start, 0);
    // The closed window gives up its picture, C is on top and needs none, and B is still covered
    // and must hold one.
    EXPECT_TRUE(s.tk.windows[s.a].image.empty());
    EXPECT_TRUE(s.tk.windows[s.c].image.empty());
    EXPECT_FALSE(s.tk.windows[s.b].image.empty());
}

TEST(WinClose, ClosingTheTopWindowGivesBackTheOneBelowWithItsCursor) {
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    // Has to be set before start_toolkit, which takes the base window's cursor from the platform.
    s.p.cursor = CursorState{7, 9, 5, 6};
    start_toolkit(s.tk, s.p);  // the base window remembers (8, 10) and shape 5, 6
    const Lines empty = s.screen();
    const int16_t a = win_open(s.tk, 5, 5, 20, 5, BORDER_SINGLE, "A", 0x07, 0x07);
    win_print(s.tk, 1, 1, "in A");
    win_goto(s.tk, 3, 2);
    cursor_set_type(s.tk, CURSOR_BLOCK);
    const Lines with_a = s.screen();
    win_open(s.tk, 10, 7, 20, 5, BORDER_SINGLE, "B", 0x70, 0x70);
    // Gives B a shape unlike A's, so closing B has to bring the block cursor back.
    cursor_set_type(s.tk, CURSOR_HIDDEN);
    win_print(s.tk, 1, 1, "in B");

    win_close_top(s.tk);
    EXPECT_EQ(s.screen(), with_a);
    EXPECT_EQ(s.tk.cfg.cur_window, a);
    EXPECT_EQ(s.p.cursor.col, 4 + 2);  // (3, 2) of an interior at column 5, row 5
    EXPECT_EQ(s.p.cursor.row, 4 + 1);
    EXPECT_EQ(s.p.cursor.start, 0);
    EXPECT_EQ(s.p.cursor.end, 7);

    win_close(s.tk, a);  // the current window: closes the top
    EXPECT_EQ(s.screen(), empty);
    EXPECT_EQ(s.all_attrs(), Lines(25, repeat("1E", 80)));
    EXPECT_EQ(s.tk.cfg.cur_window, 0);
    // With the last window gone, the base gets back both the position and the shape it had at the
    // start.
    EXPECT_EQ((std::array{s.p.cursor.col, s.p.cursor.row, s.p.cursor.start, s.p.cursor.end}),
              (std::array<int16_t, 4>{7, 9, 5, 6}));
    EXPECT_TRUE(s.tk.windows[0].image.empty());
}

TEST(WinActivate, BringsACoveredWindowToTheTopWholeAndComplete) {
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    const int16_t a = win_open(s.tk, 5, 5, 20, 5, BORDER_SINGLE, "A", 0x1F, 0x1F);
    for (int16_t r = 1; r <= 5; ++r) win_print(s.tk, 1, r, repeat("a", 20));
    win_goto(s.tk, 7, 4);
    // The rectangle takes in the frame: 20 by 5 interior cells plus one on each side.
    const Lines a_alone = s.rect(4, 4, 22, 7);
    const int16_t b = win_open(s.tk, 12, 7, 20, 5, BORDER_SINGLE, "B", 0x2F, 0x2F);
    win_print(s.tk, 1, 1, "bbb");
    const Lines with_b = s.screen();

    win_activate(s.tk, a);
    EXPECT_EQ(s.rect(4, 4, 22, 7), a_alone);
    // A's frame ends at column 25 and B's runs from 11 to 32, so seven cells of B's top line
    // remain visible.
    EXPECT_EQ(s.text(26, 6, 7), "──────┐");  // B's frame shows beside A
    EXPECT_EQ(s.tk.cfg.cur_window, a);
    // Slots count from the bottom, so activating A swaps the order to B, then A, while both ids
    // stay the same.
    EXPECT_EQ(s.tk.cfg.z_order[2], a);
    EXPECT_EQ(s.tk.cfg.z_order[1], b);
    EXPECT_EQ((std::array{s.tk.cfg.view_left, s.tk.cfg.view_top}), (std::array<int16_t, 2>{5, 5}));
    // Position (7, 4), set before B was opened, comes back with A: column 5 + 6 is 11, held as 10.
    EXPECT_EQ(s.p.cursor.col, 4 + 6);
    EXPECT_EQ(s.p.cursor.row, 4 + 3);
    EXPECT_TRUE(s.tk.windows[a].image.empty());
    EXPECT_FALSE(s.tk.windows[b].image.empty());

    win_close(s.tk, a);  // B comes back from its picture
    TestScreen want({.fill_char = '.', .fill_attr = 0x1E});
    win_open(want.tk, 12, 7, 20, 5, BORDER_SINGLE, "B", 0x2F, 0x2F);
    win_print(want.tk, 1, 1, "bbb");
    EXPECT_EQ(s.screen(), want.screen());
    EXPECT_EQ(s.all_attrs(), want.all_attrs());
    EXPECT_EQ(s.tk.cfg.cur_window, b);
    EXPECT_EQ(s.p.cursor.col, want.p.cursor.col);
    EXPECT_EQ(s.p.cursor.row, want.p.cursor.row);
}

TEST(WinStack, IdsAreReusedMostRecentlyClosedFirst) {
    TestScreen s;
    const int16_t a = win_open(s.tk, 2, 2, 10, 3, BORDER_SINGLE, "", 0x07, 0x07);
    const int16_t b = win_open(s.tk, 4, 4, 10, 3, BORDER_SINGLE, "", 0x07, 0x07);
    const int16_t c = win_open(s.tk, 6, 6, 10, 3, "", "", 0x07, 0x07);
    EXPECT_EQ((std::array{a, b, c}), (std::array<int16_t, 3>{1, 2, 3}));
    // Closed in the order b, a, so the ids come back as a, b; only when both are used up is the
    // new id 4 handed out.
    win_close(s.tk, b);
    win_close(s.tk, a);
    EXPECT_EQ(s.tk.cfg.cur_window, c);
    EXPECT_EQ(win_open(s.tk, 1, 1, 5, 1, "", "", 0x07, 0x07), a);
    EXPECT_EQ(win_open(s.tk, 1, 1, 5, 1, "", "", 0x07, 0x07), b);
    EXPECT_EQ(win_open(s.tk, 1, 1, 5, 1, "", "", 0x07, 0x07), 4);
    win_close_top(s.tk);
    EXPECT_EQ(win_open(s.tk, 1, 1, 5, 1, "", "", 0x07, 0x07), 4);
}

TEST(WinStack, TheTwentyFirstWindowIsRefusedAndNothingChanges) {
    TestScreen s;
    for (int16_t i = 1; i <= MAX_WINDOWS; ++i) {
        ASSERT_EQ(win_open(s.tk, i, i, 10, 2, BORDER_SINGLE, "", 0x07, 0x07), i);
        win_print(s.tk, 1, 1, "win " + std::to_string(i));
    }
    // Taken before the refused call, so that a window opened halfway would show in the cells, the
    // stacking order, the attribute or the cursor.
    const Lines screen = s.screen();
    const ScreenConfig cfg = s.tk.cfg;
    const CursorState cursor = s.p.cursor;
    EXPECT_EQ(win_open(s.tk, 30, 5, 10, 2, BORDER_SINGLE, "", 0x70, 0x70), -1);
    // A caller may pass the -1 of a refused open straight on, and both calls have to ignore it.
    win_close(s.tk, -1);
    win_activate(s.tk, -1);
    EXPECT_EQ(s.screen(), screen);
    EXPECT_EQ(s.tk.cfg.top_index, MAX_WINDOWS);
    EXPECT_EQ(s.tk.cfg.z_order, cfg.z_order);
    EXPECT_EQ(s.tk.cfg.cur_attr, cfg.cur_attr);
    EXPECT_EQ((std::array{s.p.cursor.col, s.p.cursor.row}), (std::array{cursor.col, cursor.row}));
    // Closing one from the middle frees both a place and its id, so the next open succeeds and
    // gets 7.
    win_close(s.tk, 7);
    EXPECT_EQ(win_open(s.tk, 30, 5, 10, 2, BORDER_SINGLE, "", 0x70, 0x70), 7);
}

TEST(WinStack, RequestsThatFindNothingToDoChangeNothing) {
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    // With only the base screen there is nothing to close, and the base itself cannot be closed.
    win_close_top(s.tk);
    win_close(s.tk, 0);
    const int16_t a = win_open(s.tk, 2, 2, 10, 3, BORDER_SINGLE, "", 0x07, 0x07);
    win_print(s.tk, 1, 1, "text");
    const Lines screen = s.screen();
    const CursorState cursor = s.p.cursor;
    win_close(s.tk, 0);
    win_activate(s.tk, 0);
    // Window a is already on top; 5 is an id not in use, and 21 is beyond the highest one.
    win_activate(s.tk, a);
    win_close(s.tk, 5);
    win_activate(s.tk, 5);
    win_close(s.tk, 21);
    EXPECT_EQ(s.screen(), screen);
    EXPECT_EQ(s.tk.cfg.top_index, 1);
    EXPECT_EQ(s.tk.cfg.cur_window, a);
    EXPECT_EQ((std::array{s.p.cursor.col, s.p.cursor.row}), (std::array{cursor.col, cursor.row}));
    // The base is still covered by a, so its picture has to survive the ignored requests.
    EXPECT_FALSE(s.tk.windows[0].image.empty());
}

TEST(WinStack, GuardEndsTheProgramBeyondTwentyWindows) {
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    // Set by hand, because win_open refuses before the count can get this far.
    s.tk.cfg.top_index = MAX_WINDOWS + 1;
    // The program's end arrives as a ProgramExit exception, which lets the test read its status
    // and message and then look at the screen.
    try {
        win_save_image(s.tk);
        FAIL() << "the guard did not end the program";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.message, "too many windows \n");
    }
    EXPECT_EQ(s.p.console_transcript, "too many windows \n");
    // The message and its trailing space take 17 cells, leaving 63 blanks in the row.
    EXPECT_EQ(s.row(1), "too many windows " + std::string(63, ' '));  // the cleared screen, then the line
    EXPECT_EQ(s.row(3), std::string(80, ' '));
}

TEST(WinRedrawAll, OneGuardedCopyShowsTheRebuiltScreen) {
    // Without EGA, snow_check is on and guarded copies leave events that can be counted.
    TestScreen s({.has_ega = false, .fill_char = '.', .fill_attr = 0x1E});
    win_open(s.tk, 3, 3, 30, 8, BORDER_SINGLE, "A", 0x1F, 0x1F);
    win_open(s.tk, 10, 6, 30, 8, BORDER_SINGLE, "B", 0x2F, 0x2F);
    win_open(s.tk, 20, 9, 30, 8, BORDER_SINGLE, "C", 0x3F, 0x3F);
    s.p.cga_events.clear();
    win_close(s.tk, 1);  // saves the top window's picture (one copy a row), then one copy
    int writes = 0;
    for (const CgaEvent& e : s.p.cga_events) writes += e.kind == CgaEvent::Kind::write ? 1 : 0;
    // A copy leaves two write events. C's picture takes ten row copies, eight interior rows and
    // two of frame, and the finished screen goes out in one more.
    EXPECT_EQ(writes, 2 * (10 + 1));
    s.p.cga_events.clear();
    win_close_top(s.tk);  // the picture below is at hand: only the final copy
    writes = 0;
    for (const CgaEvent& e : s.p.cga_events) writes += e.kind == CgaEvent::Kind::write ? 1 : 0;
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(s.tk.cfg.snow_check, 1);
    // A redraw works in a buffer of its own, so afterwards video_buffer has to point at the
    // screen's cells again.
    EXPECT_EQ(s.tk.cfg.video_buffer.data(), s.p.cells.data());
}

TEST(WinRedrawAll, WithoutMemoryPaintsStraightOnTheScreenUnguarded) {
    ThreeWindows s;
    ThreeWindows reference;
    // Closed with memory available, this screen shows what the version without a redraw buffer has
    // to match.
    win_close(reference.tk, reference.b);
    s.tk.cfg.snow_check = 1;
    // Has to come before memory runs out; a top window without a picture would be missing from the
    // rebuilt screen.
    win_save_image(s.tk);                // the top window's picture is at hand ...
    s.tk.simulate_out_of_memory = true;  // ... and the redraw buffer is not
    s.p.cga_events.clear();
    win_close(s.tk, s.b);
    // Only the picture of the top window (10 rows) is taken guarded; the
    // pictures are painted unguarded and nothing is copied after.
    int writes = 0;
    for (const CgaEvent& e : s.p.cga_events) writes += e.kind == CgaEvent::Kind::write ? 1 : 0;
    EXPECT_EQ(writes, 2 * 10);
    EXPECT_EQ(s.screen(), reference.screen());
    EXPECT_EQ(s.all_attrs(), reference.all_attrs());
    // The guard is off only during the unguarded painting and has to be on again afterwards.
    EXPECT_EQ(s.tk.cfg.snow_check, 1);
    EXPECT_EQ((std::array{s.p.cursor.col, s.p.cursor.row}),
              (std::array{reference.p.cursor.col, reference.p.cursor.row}));
}

TEST(WinRedrawAll, AWindowWhosePictureCouldNotBeHadIsNotRestored) {
    // A covered window without a picture: what lies beneath it shows.
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    win_open(s.tk, 5, 5, 10, 3, BORDER_SINGLE, "", 0x70, 0x70);
    win_print(s.tk, 1, 1, "aaa");
    s.tk.simulate_out_of_memory = true;
    // Failing to save the covered window's picture does not stop the open, which still returns the
    // next id.
    EXPECT_EQ(win_open(s.tk, 30, 5, 10, 3, BORDER_SINGLE, "", 0x1F, 0x1F), 2);
    EXPECT_TRUE(s.tk.windows[1].image.empty());
    s.tk.simulate_out_of_memory = false;
    const Lines b_shown = s.rect(29, 4, 12, 5);
    // Opened and closed again only to force a rebuild. Memory is back by now, so window 2 gets its
    // picture and reappears, unlike window 1.
    win_open(s.tk, 50, 5, 10, 3, BORDER_SINGLE, "", 0x2F, 0x2F);
    win_close_top(s.tk);
    // The base picture was saved before memory ran out, so its dots fill window 1's whole place,
    // frame included.
    EXPECT_EQ(s.rect(4, 4, 12, 5), Lines(5, std::string(12, '.')));
    EXPECT_EQ(s.rect(29, 4, 12, 5), b_shown);
    EXPECT_EQ(s.rect(49, 4, 12, 5), Lines(5, std::string(12, '.')));
}

TEST(WinRedrawAll, ABaseWindowWithoutPictureIsRebuiltAsBlanks) {
    TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
    // Switched on before the first open, which is when the base screen would have been saved.
    s.tk.simulate_out_of_memory = true;
    win_open(s.tk, 5, 5, 10, 3, BORDER_SINGLE, "", 0x70, 0x70);
    EXPECT_TRUE(s.tk.windows[0].image.empty());
    s.tk.simulate_out_of_memory = false;
    win_print(s.tk, 1, 1, "aaa");
    const Lines a_shown = s.rect(4, 4, 12, 5);
    win_open(s.tk, 30, 5, 10, 3, BORDER_SINGLE, "", 0x1F, 0x1F);
    win_close_top(s.tk);
    EXPECT_EQ(s.rect(4, 4, 12, 5), a_shown);
    // The dots and their 0x1E are lost; the rebuilt base is spaces in attribute 0x07.
    EXPECT_EQ(s.row(1), std::string(80, ' '));
    EXPECT_EQ(s.attrs(1, 1, 80, 1), Lines{repeat("07", 80)});
    // The frame of the first window ends at column 15, so the 65 cells from 16 to 80 belong to the
    // base.
    EXPECT_EQ(s.text(16, 5, 65), std::string(65, ' '));
}

TEST(WinRedrawAll, WorksWhileDrawingOffScreen) {
    ThreeWindows s;
    ThreeWindows reference;
    win_close(reference.tk, reference.a);
    draw_offscreen(s.tk, 1);
    const Lines shown = s.screen();
    win_close(s.tk, s.a);
    EXPECT_EQ(s.screen(), shown);  // nothing reaches the screen yet
    // Leaving off-screen drawing is what brings the finished result to the screen.
    draw_offscreen(s.tk, 0);
    EXPECT_EQ(s.screen(), reference.screen());
    EXPECT_EQ(s.all_attrs(), reference.all_attrs());
}

}  // namespace

// No caller opens a window narrower or lower than one cell, but one that does
// must not write outside the screen or break the stack: output into it changes
// nothing beyond its frame, and closing it gives back the screen as it was.
TEST(WinOpen, SizesBelowOneStaySafe) {
    for (const auto& [width, height] :
         std::array<std::pair<int16_t, int16_t>, 4>{{{0, 5}, {5, 0}, {-3, -3}, {0, 0}}}) {
        // Both forms are tried, since a frame takes up cells even around an empty interior.
        for (const std::string_view border : {BORDER_SINGLE, std::string_view()}) {
            TestScreen s({.fill_char = '.', .fill_attr = 0x1E});
            const auto before = s.screen();
            const int16_t id = win_open(s.tk, 10, 10, width, height, border, "title", 0x07, 0x07);
            // Such a window still gets a real id, so it can be written to and closed like any
            // other.
            ASSERT_GT(id, 0);
            win_print(s.tk, 1, 1, "some text that is long");
            win_scroll_up(s.tk, 2);
            win_scroll_down(s.tk, 2);
            win_clear_eol(s.tk, 1, 1);
            win_close(s.tk, id);
            EXPECT_EQ(s.tk.cfg.top_index, 0);
            EXPECT_EQ(s.screen(), before) << width << " x " << height;
        }
    }
}
