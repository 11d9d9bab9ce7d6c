/*
 * Checks what start-up settles on a simulated machine: video mode, buffer, snow guard, default
 * attributes, base window and screen size. TestScreen hands over a started toolkit, while the base
 * window tests call start_toolkit themselves because they choose the cursor or the screen size
 * first. Results are read from the configuration and from the platform, so the two have to agree.
 */
#include <gtest/gtest.h>

#include "support/toolkit_fixture.h"
#include "toolkit/screen_output.h"

namespace {

// start_mode and has_ega describe the machine as found, the other fields what start-up must leave.
// Modes 2, 3 and 7 are kept, so their set_mode_calls is empty; 0 becomes 2 and 1 becomes 3. The
// guard is expected only without EGA and outside mode 7.
struct StartCase {
    int16_t start_mode;
    bool has_ega;
    int16_t mode;
    std::vector<int16_t> set_mode_calls;
    uint16_t segment;
    int16_t snow_check;
};

TEST(VideoStart, ModeSwitchesBufferAndSnowGuard) {
    const std::vector<StartCase> cases = {
        {0, false, 2, {2}, 0xB800, 1}, {1, true, 3, {3}, 0xB800, 0}, {1, false, 3, {3}, 0xB800, 1},
        {2, false, 2, {}, 0xB800, 1},  {3, true, 3, {}, 0xB800, 0},  {3, false, 3, {}, 0xB800, 1},
        {7, false, 7, {}, 0xB000, 0},  {7, true, 7, {}, 0xB000, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.start_mode << " ega " << c.has_ega);
        TestScreen s({.start_mode = c.start_mode, .has_ega = c.has_ega});
        const ScreenConfig& cfg = s.tk.cfg;
        EXPECT_EQ(cfg.video_mode, c.mode);
        EXPECT_EQ(s.p.mode, c.mode);
        EXPECT_EQ(s.p.set_mode_calls, c.set_mode_calls);
        EXPECT_EQ(cfg.video_segment, c.segment);
        EXPECT_EQ(cfg.video_offset, 0);
        EXPECT_EQ(cfg.snow_check, c.snow_check);
        EXPECT_EQ(cfg.normal_attr, 0x07);
        EXPECT_EQ(cfg.highlight_attr, 0x70);
        EXPECT_EQ(cfg.cur_attr, 0x07);
        EXPECT_EQ(cfg.video_buffer.data(), s.p.cells.data());
    }
}

TEST(VideoStart, ModeTwoByOptionKeepsAttributesAndSnowGuard) {
    TestScreen s({.has_ega = false});
    video_set_mode(s.tk, 2);
    EXPECT_EQ(s.tk.cfg.video_mode, 2);
    // Just the one call: start-up itself must not have set a mode here.
    EXPECT_EQ(s.p.set_mode_calls, (std::vector<int16_t>{2}));
    EXPECT_EQ(s.tk.cfg.normal_attr, 0x07);
    EXPECT_EQ(s.tk.cfg.highlight_attr, 0x70);
    EXPECT_EQ(s.tk.cfg.snow_check, 1);
}

TEST(VideoStart, OutputGoesToTheShadowBufferAHostHandsOut) {
    TestScreen s({.multitasking_host = true});
    EXPECT_EQ(s.tk.cfg.video_buffer.data(), s.p.shadow.data());
    win_print(s.tk, 1, 1, "Hi");
    EXPECT_EQ(s.text(1, 1, 2), "Hi");  // the shown memory is the shadow
    EXPECT_EQ(s.p.cells[0], ' ');      // the screen memory was not written
}

TEST(WinInitBase, BaseWindowRemembersTheCursorAndCoversTheConfiguredScreen) {
    Platform p;
    // The platform counts cursor cells from 0 and windows count from 1, so column 4, row 6 is
    // remembered as (5, 7).
    p.cursor = CursorState{4, 6, 2, 3};
    Toolkit tk;
    start_toolkit(tk, p, 43, 132);
    const Window& base = tk.windows[0];
    EXPECT_EQ(base.cursor_col, 5);
    EXPECT_EQ(base.cursor_row, 7);
    EXPECT_EQ(base.cursor_start, 2);
    EXPECT_EQ(base.cursor_end, 3);
    EXPECT_EQ(base.bordered, 0);
    EXPECT_EQ(base.text_attr, 0x07);
    EXPECT_EQ((std::array{base.left, base.top, base.right, base.bottom}),
              (std::array<int16_t, 4>{1, 1, 132, 43}));
    const ScreenConfig& cfg = tk.cfg;
    EXPECT_EQ((std::array{cfg.view_left, cfg.view_top, cfg.view_right, cfg.view_bottom}),
              (std::array<int16_t, 4>{1, 1, 132, 43}));
    EXPECT_EQ(platform_video_rows(p), 43);
    EXPECT_EQ(platform_video_cols(p), 132);
    for (int i = 0; i < WINDOW_SLOTS; ++i) EXPECT_EQ(stacked_id(cfg, i), i);
}

TEST(WinInitBase, KeepsAnyScreenSizeInsideTheCellMemory) {
    struct SizeCase {
        int16_t rows, cols, want_rows, want_cols;
    };
    // Columns are held to 3-200 first, then rows to what fits below 65536 bytes at two bytes a
    // cell: 163 x 200 x 2 = 65200 fits, 164 rows would need 65600. With 80 columns the limit is
    // 409 rows, 65440 bytes.
    const std::vector<SizeCase> cases = {
        {25, 500, 25, 200}, {300, 200, 163, 200}, {1, 1, 3, 3}, {-4, -9, 3, 3}, {9999, 80, 409, 80},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.cols);
        Platform p;
        Toolkit tk;
        start_toolkit(tk, p, c.rows, c.cols);
        EXPECT_EQ(tk.cfg.screen_rows, c.want_rows);
        EXPECT_EQ(tk.cfg.screen_cols, c.want_cols);
        EXPECT_LT(c.want_rows * c.want_cols * 2, 65536);
        // Writing at the far corner wraps and scrolls the whole screen, all
        // within the cells.
        win_clear(tk);
        // x lands in the corner and y wraps below the last row, which scrolls x up one row and
        // leaves "yz" on the last.
        win_print(tk, c.want_cols, c.want_rows, "xyz");
        EXPECT_EQ(memory_char_at(p, c.want_cols, c.want_rows - 1), 'x');
        EXPECT_EQ(memory_row_text(p, c.want_rows, 1, 3), "yz ");
    }
}

}  // namespace
