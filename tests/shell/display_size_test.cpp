// The screen's size from the display the program starts on: up to 80 x 25
// without R= or C=, every window whole down to SMALLEST_SCREEN, and a message
// with status 2 below it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/program_entry.h"
#include "shell/shell_harness.h"

namespace {

struct SizeCase {
    const char* what;
    DisplaySize display;
    std::vector<std::string_view> args;
    int rows;  // the screen's size, or 0: the program ends before drawing
    int cols;
};

TEST(DisplaySize, TheScreenTakesTheDisplaysSizeUpTo80By25) {
    const std::vector<SizeCase> cases = {
        {"the usual 80 x 25", {25, 80}, {}, 25, 80},
        {"the most common default, 80 x 24", {24, 80}, {}, 24, 80},
        {"wider but short: 80 columns, the display's rows", {24, 100}, {}, 24, 80},
        {"larger both ways keeps 80 x 25", {60, 200}, {}, 25, 80},
        {"one row short of the smallest", {23, 80}, {}, 0, 0},
        {"one column short of the smallest", {24, 79}, {}, 0, 0},
        {"R= given: what fits is drawn, as the options say", {20, 60}, {"R=20"}, 20, 80},
        {"C= given: the rows keep their default", {20, 60}, {"C=60"}, 25, 60},
        {"R=0 sets nothing: the display still decides", {24, 80}, {"R=0"}, 24, 80},
    };
    for (const SizeCase& c : cases) {
        ShellRun r;
        r.p().display = c.display;
        r.type("<esc>");
        r.run(c.args);
        if (c.rows == 0) {
            ASSERT_TRUE(r.ended.has_value()) << c.what;
            EXPECT_EQ(r.ended->status, STATUS_NO_TERMINAL) << c.what;
            EXPECT_EQ(r.ended->detail, display_too_small_message(c.display)) << c.what;
            EXPECT_EQ(r.p().screens_at_reads.size(), 0u) << c.what << ": nothing is drawn";
            continue;
        }
        ASSERT_TRUE(r.status.has_value()) << c.what;
        EXPECT_EQ(r.session->tk.cfg.screen_rows, c.rows) << c.what;
        EXPECT_EQ(r.session->tk.cfg.screen_cols, c.cols) << c.what;
        EXPECT_EQ(platform_video_rows(r.p()), c.rows) << c.what;
        EXPECT_EQ(platform_video_cols(r.p()), c.cols) << c.what;
    }
}

TEST(DisplaySize, TheMessageNamesBothSizes) {
    EXPECT_EQ(display_too_small_message({20, 60}), "the terminal is 60 \u00d7 20; versifier needs at least 80 \u00d7 24\n");
}

// A bordered window's frame from (left, top) to (right, bottom), 1-based, as
// a recorded screen shows it: its four corners (or the joined ones) and its
// edges between them.
struct Frame {
    int left, top, right, bottom;
    const char* top_left = "\u250c";
    const char* top_right = "\u2510";
};

std::string frame_problem(const ShellRun& r, std::size_t read, const Frame& f) {
    auto at = [&](int col, int row) { return r.text_at(read, col, row, 1); };
    auto where = [](int col, int row) { return " at column " + std::to_string(col) + ", row " + std::to_string(row); };
    if (at(f.left, f.top) != f.top_left) return "no top-left corner" + where(f.left, f.top);
    if (at(f.right, f.top) != f.top_right) return "no top-right corner" + where(f.right, f.top);
    if (at(f.left, f.bottom) != "\u2514") return "no bottom-left corner" + where(f.left, f.bottom);
    if (at(f.right, f.bottom) != "\u2518") return "no bottom-right corner" + where(f.right, f.bottom);
    for (int col = f.left + 1; col < f.right; ++col)
        if (at(col, f.bottom) != "\u2500") return "the bottom edge is broken" + where(col, f.bottom);
    for (int row = f.top + 1; row < f.bottom; ++row)
        if (at(f.left, row) != "\u2502" || at(f.right, row) != "\u2502") return "a side is broken" + where(f.left, row);
    return {};
}

// Every window the program opens, on an 80 x 24 display without options:
// each one's frame whole on the screen the program waits on, and where the
// menu window is in view on 80 x 25, its help rows 2 and 3 are on 80 x 24.
TEST(DisplaySize, On80By24EveryWindowIsWhole) {
    struct WindowCase {
        const char* what;
        const char* keys;  // up to the window; Esc is then read there
        std::vector<Frame> frames;
        bool menu_help_in_view;
    };
    const std::vector<WindowCase> cases = {
        {"main menu", "<enter>", {{1, 1, 80, 4}}, true},
        {"review of a Poem run, a row shorter", "<enter>P20<enter>", {{1, 4, 72, 24}}, true},
        {"Other Files category list, a row shorter", "O", {{3, 4, 24, 24}}, true},
        {"word file window", "O<enter>", {{34, 1, 47, 22}}, false},
        {"Temporary vocabulary category list", "UT", {{5, 5, 26, 24}}, true},
        {"temporary-vocabulary editor, form and help joined",
         "UT<down><down><down><enter>",
         {{1, 18, 80, 24, "\u251c", "\u2524"}},
         false},
    };
    for (const WindowCase& c : cases) {
        ShellRun r;
        r.p().display = {24, 80};
        r.type(c.keys);
        const std::size_t waiting = r.type("<esc>");
        r.run();
        ASSERT_LT(waiting, r.p().screens_at_reads.size()) << c.what;
        EXPECT_EQ(r.screen_at(waiting).size(), 24u) << c.what;
        for (const Frame& f : c.frames) EXPECT_EQ(frame_problem(r, waiting, f), "") << c.what;
        if (c.menu_help_in_view) {
            for (int row : {2, 3}) {
                EXPECT_EQ(r.text_at(waiting, 1, row, 1), "\u2502") << c.what << ": menu row " << row;
                EXPECT_EQ(r.text_at(waiting, 80, row, 1), "\u2502") << c.what << ": menu row " << row;
            }
        }
    }
}

// The review's messages stand in the menu's second help row, which the
// review leaves in view on 80 x 24 as on 80 x 25.
TEST(DisplaySize, The24RowReviewShowsItsMessages) {
    ShellRun r;
    r.p().display = {24, 80};
    r.type("<enter>P20<enter><enter>");
    const std::size_t after_save = r.type("<esc>");
    r.run();
    ASSERT_LT(after_save, r.p().screens_at_reads.size());
    EXPECT_EQ(r.text_at(after_save, 2, 3, 26), " Saved line 1 to poem0.txt");
}

// The editor on 24 rows: the form leaves out its blank third row; all eleven
// pairs and all five help lines are shown.
TEST(DisplaySize, The24RowEditorShowsEveryFieldAndHelpLine) {
    ShellRun r;
    r.p().display = {24, 80};
    r.type("UT<down><down><down><enter>");
    const std::size_t waiting = r.type("<esc>");
    r.run();
    ASSERT_LT(waiting, r.p().screens_at_reads.size());
    const std::vector<std::string> screen = r.screen_at(waiting);
    EXPECT_EQ(r.text_at(waiting, 1, 1, 1), "\u250c");
    auto count = [&](std::string_view label) {
        int n = 0;
        for (const std::string& row : screen)
            for (std::size_t at = row.find(label); at != std::string::npos; at = row.find(label, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("WORD:"), 11);
    EXPECT_EQ(count("CHANCE:"), 11);
    // Left column: the heading on rows 2 and 3, the first pair right below it.
    EXPECT_EQ(r.text_at(waiting, 2, 2, 24), "Temporary vocabulary for");
    EXPECT_EQ(r.text_at(waiting, 2, 4, 5), "WORD:");
    EXPECT_EQ(r.text_at(waiting, 2, 17, 7), "CHANCE:");
    EXPECT_EQ(r.text_at(waiting, 2, 19, 27), "Edit, add, or remove words.");
    EXPECT_EQ(r.text_at(waiting, 2, 23, 8), "<Enter> ");
}

}  // namespace
