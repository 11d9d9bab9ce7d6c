// A toolkit started up over the in-memory back end as the program starts it:
// video_start, video_query_buffer, the screen size, win_init_base,
// win_load_view. Use it as
//     TestScreen s;                       // 80 x 25, mode 3, EGA, cursor at 0,0
//     TestScreen s({.rows = 10, .cols = 20, .has_ega = false});
//     win_print(s.tk, 1, 1, "Hello"); EXPECT_EQ(s.row(1), ...);
// Set up keys with memory_script_keys(s.p, ...) before driving a widget.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "toolkit/screen_config.h"

struct ScreenSetup {
    int16_t rows = 25;
    int16_t cols = 80;
    int16_t start_mode = 3;
    bool has_ega = true;  // false with mode 2 or 3: snow_check is set
    bool multitasking_host = false;
    int16_t cursor_col = 0;  // hardware cursor at start, 0-based
    int16_t cursor_row = 0;
    uint8_t fill_char = ' ';  // what the screen shows before the program
    uint8_t fill_attr = 0x07;
};

// Runs the start-up sequence on a Toolkit whose platform is p.
inline void start_toolkit(Toolkit& tk, Platform& p, int16_t rows = 25, int16_t cols = 80) {
    tk.platform = &p;
    video_start(tk);
    video_query_buffer(tk);
    tk.cfg.screen_rows = rows;
    tk.cfg.screen_cols = cols;
    win_init_base(tk);
    win_load_view(tk);
}

struct TestScreen {
    Platform p;
    Toolkit tk;

    explicit TestScreen(const ScreenSetup& s = {}) {
        p.mode = s.start_mode;
        p.has_ega = s.has_ega;
        p.multitasking_host = s.multitasking_host;
        p.cursor.col = s.cursor_col;
        p.cursor.row = s.cursor_row;
        p.rows = s.rows;
        p.cols = s.cols;
        memory_fill_screen(p, s.fill_char, s.fill_attr);
        start_toolkit(tk, p, s.rows, s.cols);
    }
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    // Snapshots, 1-based absolute positions.
    std::string row(int r) { return memory_row_text(p, r); }
    std::string text(int col, int r, int width) { return memory_row_text(p, r, col, width); }
    std::vector<std::string> rect(int left, int top, int width, int height) {
        return memory_text_rect(p, left, top, width, height);
    }
    std::vector<std::string> attrs(int left, int top, int width, int height) {
        return memory_attr_hex(p, left, top, width, height);
    }
    std::vector<std::string> screen() { return memory_screen_text(p); }
    std::vector<std::string> all_attrs() { return memory_attr_hex(p, 1, 1, p.cols, p.rows); }
};
