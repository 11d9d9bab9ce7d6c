/*
 * Fills the shared ScreenConfig at start-up and prepares window 0 as the base of the window stack.
 * video_start reads the mode and page from the platform and sets the defaults, and
 * video_query_buffer may then exchange the cell memory. win_init_base comes after them, since it
 * takes size, page and attribute from the configuration. win_load_view copies the current window's
 * bounds into the view that drawing uses.
 */
#include "toolkit/screen_config.h"

#include <algorithm>

namespace {

constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;

bool supported_text_mode(int16_t mode) {
    return mode == 2 || mode == 3 || mode == 7;
}

}  // namespace

void video_clamp_size(ScreenConfig& cfg) {
    // Columns are settled first because the row limit is derived from them: 80 columns allow 32767
    // / 80 = 409 rows, 200 allow 163.
    cfg.screen_cols = std::clamp<int16_t>(cfg.screen_cols, 3, MAX_SCREEN_COLS);
    auto max_rows = static_cast<int16_t>(32767 / cfg.screen_cols);
    cfg.screen_rows = std::clamp<int16_t>(cfg.screen_rows, 3, max_rows);
}

void video_set_mode(Toolkit& tk, int16_t mode) {
    platform_video_set_mode(*tk.platform, mode);
    tk.cfg.video_mode = mode;
}

void video_start(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    Platform& p = *tk.platform;
    VideoModePage mp = platform_video_get_mode(p);
    cfg.video_mode = mp.mode;
    cfg.video_page = mp.page;
    // video_set_mode also records the new mode, so the tests below already see 2 or 3.
    if (cfg.video_mode == 0) {
        video_set_mode(tk, 2);
    } else if (cfg.video_mode == 1) {
        video_set_mode(tk, 3);
    }
    // Any other mode is carried on in as it is, with the usual attributes.
    if (supported_text_mode(cfg.video_mode)) {
        cfg.normal_attr = ATTR_NORMAL;
        cfg.highlight_attr = ATTR_HIGHLIGHT;
    }
    cfg.cur_attr = cfg.normal_attr;
    cfg.video_buffer = platform_video_cells(p);
    cfg.video_segment = cfg.video_mode == 7 ? kMonoSegment : kColourSegment;
    cfg.video_offset = 0;
    cfg.screen_rows = 25;
    cfg.screen_cols = 80;
    cfg.cursor_follow = true;
    cfg.caps_emphasis = false;
    cfg.top_index = 0;
    cfg.cur_window = 0;
    cfg.snow_check = !platform_video_has_ega(p) && cfg.video_mode != 7;
    // Needs the rows and columns set above, as the view's bottom and right are taken from them.
    view_whole_screen(cfg);
}

void video_query_buffer(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    std::span<uint8_t> answer = platform_video_shadow_query(*tk.platform, cfg.video_buffer);
    if (answer.data() != cfg.video_buffer.data() || answer.size() != cfg.video_buffer.size()) {
        cfg.video_buffer = answer;
    }
}

void win_init_base(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    Platform& p = *tk.platform;
    video_clamp_size(cfg);
    Window& base = tk.windows[0];
    base.bordered = false;
    CursorState hw = platform_cursor_read(p, cfg.video_page);
    // The platform counts cursor cells from 0, windows from 1.
    base.cursor_col = static_cast<int16_t>(hw.col + 1);
    base.cursor_row = static_cast<int16_t>(hw.row + 1);
    base.cursor_start = hw.start;
    base.cursor_end = hw.end;
    base.left = 1;
    base.right = cfg.screen_cols;
    base.top = 1;
    base.bottom = cfg.screen_rows;
    base.text_attr = cfg.normal_attr;
    // Each id starts at its own place; places above top_index hold the free ids that win_open
    // hands out.
    for (int i = 0; i < WINDOW_SLOTS; ++i) stacked_id(cfg, i) = static_cast<int16_t>(i);
    platform_video_set_size(p, cfg.screen_rows, cfg.screen_cols);
}

void win_load_view(Toolkit& tk) {
    const Window& w = current_window(tk);
    tk.cfg.view_top = w.top;
    tk.cfg.view_bottom = w.bottom;
    tk.cfg.view_left = w.left;
    tk.cfg.view_right = w.right;
}
