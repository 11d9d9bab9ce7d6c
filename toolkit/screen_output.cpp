#include "toolkit/screen_output.h"

#include <algorithm>
#include <array>

#include "toolkit/cell_access.h"

int view_width(const ScreenConfig& cfg) {
    return cfg.view_right - cfg.view_left + 1;
}

namespace {

int view_height(const ScreenConfig& cfg) {
    return cfg.view_bottom - cfg.view_top + 1;
}

// The absolute column of the window's column col, and the absolute row of its
// row row, kept within the window.
int screen_col(const ScreenConfig& cfg, int col) {
    return std::clamp<int>(col + cfg.view_left - 1, cfg.view_left, std::max(cfg.view_left, cfg.view_right));
}
int screen_row(const ScreenConfig& cfg, int row) {
    return std::clamp<int>(row + cfg.view_top - 1, cfg.view_top, std::max(cfg.view_top, cfg.view_bottom));
}

// A row of blanks as wide as the current window (at most MAX_SCREEN_COLS).
struct BlankRow {
    std::array<uint8_t, cell_bytes(MAX_SCREEN_COLS)> cells{};
    std::size_t bytes = 0;
    std::span<const uint8_t> used() const { return {cells.data(), bytes}; }
};

BlankRow blank_row(Toolkit& tk, int width) {
    BlankRow row;
    row.bytes = cell_bytes(std::clamp(width, 0, static_cast<int>(MAX_SCREEN_COLS)));
    fill_cells(std::span<uint8_t>(row.cells).first(row.bytes), ' ', current_window(tk).text_attr);
    return row;
}

void copy_window_row(Toolkit& tk, int from, int to, int width) {
    ScreenConfig& cfg = tk.cfg;
    std::span<uint8_t> src = screen_cells(cfg, cfg.view_left, cfg.view_top + from, width);
    std::span<uint8_t> dst = screen_cells(cfg, cfg.view_left, cfg.view_top + to, width);
    video_copy(tk, src, dst);
}

void blank_window_row(Toolkit& tk, const BlankRow& blanks, int row, int width) {
    ScreenConfig& cfg = tk.cfg;
    video_copy(tk, blanks.used(), screen_cells(cfg, cfg.view_left, cfg.view_top + row, width));
}

enum class ScrollWay { up, down };

// Moves the window's rows n rows up or down, each row copied before the row it
// lands on is, and blanks the n rows left behind; n of the window's height or
// more blanks it all. Returns the window's height.
int scroll_rows(Toolkit& tk, int n, ScrollWay way) {
    const int w = view_width(tk.cfg);
    const int h = view_height(tk.cfg);
    const BlankRow blanks = blank_row(tk, w);
    if (n >= h) {
        for (int s = 0; s < h; ++s) blank_window_row(tk, blanks, s, w);
        return h;
    }
    const bool up = way == ScrollWay::up;
    for (int i = 0; i < h - n; ++i) {
        const int from = up ? n + i : h - 1 - n - i;
        copy_window_row(tk, from, up ? from - n : from + n, w);
    }
    const int first_blank = up ? h - n : 0;
    for (int s = first_blank; s < first_blank + n; ++s) blank_window_row(tk, blanks, s, w);
    return h;
}

// The cells of text in the current attribute, capitals brightened under
// caps_emphasis; returns the part of cells they take.
std::span<const uint8_t> text_cells(const ScreenConfig& cfg, std::string_view text,
                                    std::span<uint8_t> cells) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        uint8_t attr = cfg.cur_attr;
        if (cfg.caps_emphasis && c >= 'A' && c <= 'Z') attr = static_cast<uint8_t>(attr | ATTR_BRIGHT);
        cells[2 * i] = c;
        cells[2 * i + 1] = attr;
    }
    return cells.first(2 * text.size());
}

// How a text written by copy_wrapped ended: the rows it took and the cells it
// put on the last of them.
struct WrittenRows {
    int rows = 0;
    int last = 0;
};

// Copies cells onto the window from the absolute cell (x, y) on, going on at
// the left edge of the next row at the right edge, and scrolling the window up
// when that row lies below its bottom.
WrittenRows copy_wrapped(Toolkit& tk, std::span<const uint8_t> cells, int x, int y) {
    const ScreenConfig& cfg = tk.cfg;
    const int length = static_cast<int>(cells.size() / 2);
    WrittenRows written;
    int done = 0;
    for (;;) {
        const int m = std::min(std::max(0, cfg.view_right - x + 1), length - done);
        video_copy(tk, cells.subspan(cell_bytes(done), cell_bytes(m)), screen_cells(tk.cfg, x, y, m));
        x = cfg.view_left;
        y += 1;
        written.rows += 1;
        written.last = m;
        done += m;
        if (done >= length) break;
        if (m == 0) break;  // a window without columns takes nothing
        if (y > cfg.view_bottom) {
            win_scroll_up(tk, 1);
            y = cfg.view_bottom;
        }
    }
    return written;
}

// Points the drawing at a copy of the screen, the hardware cursor held where
// it stands; without memory for the copy, the drawing stays on the screen.
void offscreen_begin(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    OffscreenState& off = tk.offscreen;
    if (off.active) return;
    off.saved_follow = cfg.cursor_follow;
    cfg.cursor_follow = false;
    off.saved_snow = cfg.snow_check;
    off.saved_buffer = cfg.video_buffer;
    off.active = true;
    const std::size_t bytes = screen_bytes(cfg);
    if (!allocate_buffer(tk, off.copy, bytes)) return;
    video_copy(tk, head(cfg.video_buffer, bytes), off.copy);
    cfg.snow_check = false;
    cfg.video_buffer = off.copy;
}

// Shows the copy on the screen in one piece and puts the cursor back.
void offscreen_end(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    OffscreenState& off = tk.offscreen;
    if (!off.active) return;
    cfg.video_buffer = off.saved_buffer;
    cfg.snow_check = off.saved_snow;
    if (!off.copy.empty()) video_copy(tk, off.copy, head(cfg.video_buffer, off.copy.size()));
    cfg.cursor_follow = off.saved_follow;
    Window& w = current_window(tk);
    cursor_set_shape(tk, w.cursor_start, w.cursor_end);
    win_goto(tk, w.cursor_col, w.cursor_row);
    release_buffer(off.copy);
    off.saved_buffer = {};
    off.active = false;
}

}  // namespace

void video_copy(Toolkit& tk, std::span<const uint8_t> src, std::span<uint8_t> dst) {
    Platform& p = *tk.platform;
    bool guarded = tk.cfg.snow_check;
    uint8_t mode_select = 0;
    if (guarded) {
        mode_select = platform_cga_mode_select(p);
        while (platform_cga_in_retrace(p)) {
        }
        while (!platform_cga_in_retrace(p)) {
        }
        platform_cga_write_mode_select(p, static_cast<uint8_t>(mode_select & 0x37));
    }
    // First byte first, also when source and destination overlap.
    std::size_t count = std::min(src.size(), dst.size());
    for (std::size_t i = 0; i < count; ++i) dst[i] = src[i];
    if (guarded) platform_cga_write_mode_select(p, mode_select);
}

void win_write(Toolkit& tk, int16_t& col, int16_t& row, std::string_view text) {
    ScreenConfig& cfg = tk.cfg;
    text = text.substr(0, std::min(text.size(), MAX_WRITE_TEXT));
    const int w = view_width(cfg);
    const int h = view_height(cfg);
    if (row > h) {
        row = static_cast<int16_t>(h);
        win_scroll_up(tk, 1);
    }
    if (col > w) col = static_cast<int16_t>(w);
    std::array<uint8_t, cell_bytes(MAX_WRITE_TEXT)> cells{};
    const WrittenRows written =
        copy_wrapped(tk, text_cells(cfg, text, cells), screen_col(cfg, col), screen_row(cfg, row));

    row = static_cast<int16_t>(row + written.rows - 1);
    if (written.rows > 1) {
        col = static_cast<int16_t>(written.last + 1);
    } else {
        col = static_cast<int16_t>(col + written.last);
    }
    if (col > w && row < h) {
        row = static_cast<int16_t>(row + 1);
        col = 1;
    }
}

void win_print(Toolkit& tk, int16_t col, int16_t row, std::string_view text) {
    win_write(tk, col, row, text);
    win_goto(tk, col, row);
}

void win_print_here(Toolkit& tk, std::string_view text) {
    int16_t col = 0;
    int16_t row = 0;
    win_where(tk, col, row);
    win_print(tk, col, row, text);
}

void win_where(Toolkit& tk, int16_t& col, int16_t& row) {
    CursorState hw = platform_cursor_read(*tk.platform, tk.cfg.video_page);
    col = static_cast<int16_t>(hw.col + 2 - tk.cfg.view_left);
    row = static_cast<int16_t>(hw.row + 2 - tk.cfg.view_top);
}

void win_goto(Toolkit& tk, int16_t col, int16_t row) {
    ScreenConfig& cfg = tk.cfg;
    Window& w = current_window(tk);
    w.cursor_col = col;
    w.cursor_row = row;
    if (!cfg.cursor_follow) return;
    const int x = screen_col(cfg, col);
    const int y = screen_row(cfg, row);
    platform_cursor_set_position(*tk.platform, static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1),
                                 cfg.video_page);
}

void win_clear(Toolkit& tk) {
    win_scroll_up(tk, static_cast<int16_t>(view_height(tk.cfg) + 1));
    win_goto(tk, 1, 1);
}

void win_clear_eol(Toolkit& tk, int16_t col, int16_t row) {
    ScreenConfig& cfg = tk.cfg;
    const int w = view_width(cfg);
    if (col > w || row > view_height(cfg)) return;
    std::array<char, MAX_WRITE_TEXT> spaces{};
    spaces.fill(' ');
    auto count = static_cast<std::size_t>(std::clamp(w - col + 1, 0, static_cast<int>(MAX_WRITE_TEXT)));
    uint8_t kept = cfg.cur_attr;
    cfg.cur_attr = current_window(tk).text_attr;
    win_write(tk, col, row, std::string_view(spaces.data(), count));
    cfg.cur_attr = kept;
}

void win_scroll_up(Toolkit& tk, int16_t n) {
    if (n < 1) return;
    scroll_rows(tk, n, ScrollWay::up);
    Window& win = current_window(tk);
    if (win.cursor_row >= n) {
        win.cursor_row = static_cast<int16_t>(win.cursor_row - n);
    } else {
        win.cursor_col = 1;
        win.cursor_row = 1;
    }
    win_restore_cursor(tk);
}

void win_scroll_down(Toolkit& tk, int16_t n) {
    if (n < 1) return;
    const int h = scroll_rows(tk, n, ScrollWay::down);
    Window& win = current_window(tk);
    if (win.cursor_row >= n) {
        win.cursor_row = static_cast<int16_t>(win.cursor_row + n);
    } else {
        win.cursor_row = static_cast<int16_t>(h);
    }
    win_restore_cursor(tk);
}

void cursor_get_shape(Toolkit& tk, int16_t& start, int16_t& end) {
    CursorState hw = platform_cursor_read(*tk.platform, tk.cfg.video_page);
    start = hw.start;
    end = hw.end;
}

void cursor_set_shape(Toolkit& tk, int16_t start, int16_t end) {
    if (tk.cfg.cursor_follow) platform_cursor_set_shape(*tk.platform, start, end);
    Window& w = current_window(tk);
    w.cursor_start = start;
    w.cursor_end = end;
}

void cursor_set_type(Toolkit& tk, int16_t type) {
    struct Shape {
        int16_t start;
        int16_t end;
    };
    static constexpr std::array<Shape, 3> kColour = {{{16, 0}, {6, 7}, {0, 7}}};
    static constexpr std::array<Shape, 3> kMono = {{{16, 0}, {11, 12}, {0, 14}}};
    if (type < CURSOR_HIDDEN || type > CURSOR_BLOCK) return;
    const auto& table = tk.cfg.video_mode == 7 ? kMono : kColour;
    const Shape s = table[static_cast<std::size_t>(type)];
    cursor_set_shape(tk, s.start, s.end);
}

void win_restore_cursor(Toolkit& tk) {
    Window& w = current_window(tk);
    win_goto(tk, w.cursor_col, w.cursor_row);
    cursor_set_shape(tk, w.cursor_start, w.cursor_end);
}

void draw_offscreen(Toolkit& tk, bool on) {
    if (on) {
        offscreen_begin(tk);
    } else {
        offscreen_end(tk);
    }
}
