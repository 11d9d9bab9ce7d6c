/*
 * Keeps overlapping windows as a stack of ids in z_order, place 0 being the base window and
 * top_index the top one. The functions here keep cur_window equal to the id at top_index. The top
 * window's contents live on the screen; when another window is to cover it, win_save_image stores
 * its outline as a picture first. Closing rebuilds the screen from these pictures, bottom to top,
 * while activating only lays one picture over the rest. Whenever the current window changes,
 * win_load_view must follow, because drawing and cursor moves go by the view.
 */
#include "toolkit/window_stack.h"

#include <algorithm>
#include <string>

#include "toolkit/cell_access.h"
#include "base/program_exit.h"
#include "toolkit/screen_output.h"

namespace {

struct Outline {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::size_t bytes() const { return block_bytes(width, height); }
    // The saved picture's bytes of the outline's row r (0 the top one).
    template <typename Byte>
    std::span<Byte> image_row(std::span<Byte> image, int r) const {
        // Rows lie one after another without gaps, so row r starts after r full rows of the
        // outline's width.
        return image.subspan(block_bytes(width, r), cell_bytes(width));
    }
};

Outline outline_of(int left, int top, int right, int bottom, bool bordered) {
    int grow = bordered ? 1 : 0;
    // A frame adds one cell on each side: a bordered interior of columns 2 to 79 and rows 2 to 24
    // gives left 1, top 1, width 80, height 25.
    return Outline{left - grow, top - grow, right - left + 1 + 2 * grow, bottom - top + 1 + 2 * grow};
}

bool valid_id(int16_t id) {
    return id >= 0 && id < WINDOW_SLOTS;
}

// Moves the entry at position `from` to the top of the stack, the entries above
// it moving down one position each.
void move_to_top(ScreenConfig& cfg, int16_t from) {
    // The id is held aside because the shift overwrites its place. With z_order 0, 3, 1, 2,
    // top_index 3 and from 1, the result is 0, 1, 2, 3. Places above top_index are not touched.
    const int16_t id = stacked_id(cfg, from);
    for (int16_t i = from; i < cfg.top_index; ++i) stacked_id(cfg, i) = stacked_id(cfg, i + 1);
    stacked_id(cfg, cfg.top_index) = id;
}

// Where a window's interior goes on the screen, 1-based.
struct Placement {
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
};

// The interior moved and shrunk so that it, and its frame when it has one, lie
// on the screen.
Placement fit_on_screen(const ScreenConfig& cfg, Placement at, bool bordered) {
    const int16_t rows = cfg.screen_rows;
    const int16_t cols = cfg.screen_cols;
    if (!bordered) {
        if (at.left < 1) at.left = 1;
        if (at.top < 1) at.top = 1;
        // The size is cut before the position is corrected, so that moving the window left or up
        // cannot push it past the first column or row.
        if (at.width > cols) at.width = cols;
        if (at.height > rows) at.height = rows;
        if (at.left + at.width - 1 > cols) at.left = static_cast<int16_t>(cols - at.width + 1);
        if (at.top + at.height - 1 > rows) at.top = static_cast<int16_t>(rows - at.height + 1);
    } else {
        if (at.left < 2) at.left = 2;
        if (at.top < 2) at.top = 2;
        if (at.width + 2 > cols) at.width = static_cast<int16_t>(cols - 2);
        if (at.height + 2 > rows) at.height = static_cast<int16_t>(rows - 2);
        // The frame needs the column after the interior. On 80 columns, left 70 with width 20
        // becomes left 60: the interior ends at 79 and the frame stands at 80.
        if (at.left + at.width > cols) at.left = static_cast<int16_t>(cols - at.width);
        if (at.top + at.height > rows) at.top = static_cast<int16_t>(rows - at.height);
    }
    return at;
}

// The pieces of a border, in the order the border text holds them: ┌┐└┘─│.
enum class BorderPiece : std::size_t { top_left, top_right, bottom_left, bottom_right, across, down };

// A piece of the border; a blank where the text is too short to have it.
char border_char(std::string_view border, BorderPiece piece) {
    const auto i = static_cast<std::size_t>(piece);
    return i < border.size() ? border[i] : ' ';
}

}  // namespace

bool win_outline_covers(const Window& w, int col, int row) {
    const Outline o = outline_of(w.left, w.top, w.right, w.bottom, w.bordered);
    return col >= o.left && col < o.left + o.width && row >= o.top && row < o.top + o.height;
}

// Returns a place in the stack, not an id. Only places up to top_index count, so the id of a
// closed window, which stays in z_order above them, gives NO_WINDOW.
int16_t win_stack_find(const Toolkit& tk, int16_t id) {
    for (int16_t i = 0; i <= tk.cfg.top_index && i < WINDOW_SLOTS; ++i) {
        if (stacked_id(tk.cfg, i) == id) return i;
    }
    return NO_WINDOW;
}

void win_save_image(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    Window& w = current_window(tk);
    // The outline comes from the view, not from the window's record, so this must run while the
    // view still belongs to the current window, before cur_window or the view is changed.
    const Outline o = outline_of(cfg.view_left, cfg.view_top, cfg.view_right, cfg.view_bottom, w.bordered);
    if (cfg.top_index > MAX_WINDOWS) {
        win_clear(tk);
        static constexpr std::string_view kMessage = "too many windows \n";
        platform_console_write(*tk.platform, kMessage);
        program_exit(STATUS_FAILED, std::string(kMessage));
    }
    // A picture of the right size is overwritten in place, without a new allocation.
    if (w.image.size() != o.bytes()) {
        // Without memory for the picture the window is left unsaved: a redraw
        // then shows blanks where it lay.
        if (!allocate_buffer(tk, w.image, o.bytes())) return;
    }
    for (int r = 0; r < o.height; ++r) {
        video_copy(tk, screen_cells(cfg, o.left, o.top + r, o.width),
                   o.image_row(std::span<uint8_t>(w.image), r));
    }
}

void win_put_image(Toolkit& tk, int16_t id) {
    if (!valid_id(id) || win_stack_find(tk, id) == NO_WINDOW) return;
    Window& w = window_at(tk, id);
    if (w.image.empty()) return;
    const Outline o = outline_of(w.left, w.top, w.right, w.bottom, w.bordered);
    // A picture is read by the outline's row width, so one whose size does not fit the present
    // outline is left undrawn.
    if (w.image.size() != o.bytes()) return;
    for (int r = 0; r < o.height; ++r) {
        video_copy(tk, o.image_row(std::span<const uint8_t>(w.image), r),
                   screen_cells(tk.cfg, o.left, o.top + r, o.width));
    }
}

void win_redraw_all(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    const std::span<uint8_t> kept_buffer = cfg.video_buffer;
    const bool kept_snow = cfg.snow_check;
    const int16_t top = stacked_id(cfg, cfg.top_index);
    // The top window has no picture while it is in use, so its contents are taken from the screen
    // before the screen is rebuilt. win_save_image takes the current window, which therefore has
    // to be the top one here.
    if (window_at(tk, top).image.empty()) win_save_image(tk);

    std::vector<uint8_t> buffer;
    const std::size_t bytes = screen_bytes(cfg);
    const bool had = allocate_buffer(tk, buffer, bytes);
    if (had) {
        // Blank to begin with, so that a window without a picture leaves blanks.
        fill_cells(buffer, ' ', cfg.normal_attr);
        cfg.video_buffer = buffer;
    }
    cfg.snow_check = false;
    // Bottom to top, so that a higher window overwrites the parts of the lower ones it covers.
    for (int16_t i = 0; i <= cfg.top_index; ++i) win_put_image(tk, stacked_id(cfg, i));
    cfg.snow_check = kept_snow;
    // From here on the top window changes on the screen alone. A picture left behind would be
    // taken as current by the next redraw, since only an empty one is saved anew.
    release_buffer(window_at(tk, top).image);
    if (had) {
        cfg.video_buffer = kept_buffer;
        video_copy(tk, buffer, head(cfg.video_buffer, buffer.size()));
        release_buffer(buffer);
    }
    win_restore_cursor(tk);
}

void win_draw_frame(Toolkit& tk, int16_t x, int16_t y, int16_t width, int16_t height, std::string_view border,
                    std::string_view title, uint8_t attr) {
    ScreenConfig& cfg = tk.cfg;
    const uint8_t kept = cfg.cur_attr;
    cfg.cur_attr = attr;
    // A negative width counts as 0, so a line always has its two corner characters.
    const auto inner = static_cast<std::size_t>(std::max<int16_t>(0, width));
    auto line = [&](BorderPiece first, BorderPiece last) {
        std::string text(inner + 2, border_char(border, BorderPiece::across));
        text.front() = border_char(border, first);
        text.back() = border_char(border, last);
        return text;
    };
    auto write_at = [&](int col, int row, std::string_view text) {
        auto at_col = static_cast<int16_t>(col);
        auto at_row = static_cast<int16_t>(row);
        win_write(tk, at_col, at_row, text);
    };
    write_at(x, y, line(BorderPiece::top_left, BorderPiece::top_right));
    // Written over the finished top line, just right of the corner; a title wider than the
    // interior is left out whole, not cut.
    if (title.size() <= inner) write_at(x + 1, y, title);
    const char vertical[1] = {border_char(border, BorderPiece::down)};
    // Width and height are those of the interior. With x 5, y 4, width 3 and height 2, the sides
    // stand in columns 5 and 9 on rows 5 and 6, and the bottom line is on row 7.
    for (int r = y + 1; r <= y + height; ++r) {
        write_at(x, r, std::string_view(vertical, 1));
        write_at(x + width + 1, r, std::string_view(vertical, 1));
    }
    write_at(x, y + height + 1, line(BorderPiece::bottom_left, BorderPiece::bottom_right));
    cfg.cur_attr = kept;
}

int16_t win_open(Toolkit& tk, int16_t left, int16_t top, int16_t width, int16_t height,
                 std::string_view border, std::string_view title, uint8_t border_attr, uint8_t text_attr) {
    ScreenConfig& cfg = tk.cfg;
    // Place 20 is the last in z_order, so with top_index at 20 there is no free id above it.
    if (cfg.top_index >= MAX_WINDOWS) return NO_WINDOW;
    const bool bordered = !border.empty();
    const Placement at = fit_on_screen(cfg, Placement{left, top, width, height}, bordered);
    // The place just above the top holds a free id, either unused so far or left there by a closed
    // window.
    const int16_t n = stacked_id(cfg, cfg.top_index + 1);
    Window& w = window_at(tk, n);
    w.bordered = bordered;
    // Must come before top_index, cur_window and the view change, as it saves the window about to
    // be covered.
    win_save_image(tk);
    cfg.top_index = static_cast<int16_t>(cfg.top_index + 1);
    cfg.cur_window = n;
    // The frame lies outside the interior, so it is drawn with the whole screen as the view; its
    // positions are then absolute.
    view_whole_screen(cfg);
    if (bordered) {
        win_draw_frame(tk, static_cast<int16_t>(at.left - 1), static_cast<int16_t>(at.top - 1), at.width,
                       at.height, border, title, border_attr);
    }
    cfg.cur_attr = text_attr;
    w.text_attr = text_attr;
    w.top = at.top;
    w.bottom = static_cast<int16_t>(at.top + at.height - 1);
    w.left = at.left;
    w.right = static_cast<int16_t>(at.left + at.width - 1);
    // The record has to be complete by now: the view is loaded from it, and win_clear blanks that
    // view in the record's text_attr and puts the cursor at 1, 1.
    win_load_view(tk);
    cursor_set_type(tk, CURSOR_NORMAL);
    win_clear(tk);
    ++tk.window_changes;
    return n;
}

void win_close_top(Toolkit& tk) {
    ScreenConfig& cfg = tk.cfg;
    if (cfg.top_index <= 0) return;
    ++tk.window_changes;
    cfg.top_index = static_cast<int16_t>(cfg.top_index - 1);
    // The closed id stays at the place above the new top, where the next win_open picks it up.
    cfg.cur_window = stacked_id(cfg, cfg.top_index);
    win_load_view(tk);
    win_redraw_all(tk);
}

void win_close(Toolkit& tk, int16_t id) {
    ScreenConfig& cfg = tk.cfg;
    if (id == 0) return;
    if (id == cfg.cur_window) {
        win_close_top(tk);
        return;
    }
    const int16_t at = win_stack_find(tk, id);
    if (at == NO_WINDOW) return;
    ++tk.window_changes;
    // The current window stays open, but the redraw works from pictures, so its contents are saved
    // first.
    win_save_image(tk);
    // Moving the id to the top lets the decrement below drop it. With z_order 0, 1, 2, 3 and
    // top_index 3, closing 1 gives 0, 2, 3, 1 and top_index 2, and the next window opened gets id
    // 1.
    move_to_top(cfg, at);
    release_buffer(window_at(tk, id).image);
    cfg.top_index = static_cast<int16_t>(cfg.top_index - 1);
    win_redraw_all(tk);
}

void win_activate(Toolkit& tk, int16_t id) {
    ScreenConfig& cfg = tk.cfg;
    if (id == 0 || id == cfg.cur_window) return;
    const int16_t at = win_stack_find(tk, id);
    if (at == NO_WINDOW) return;
    win_save_image(tk);
    move_to_top(cfg, at);
    // No full redraw is needed: the other windows keep their order among themselves, and this one
    // only goes over them. Its picture must be drawn before it is released below.
    win_put_image(tk, id);
    cfg.cur_window = id;
    release_buffer(window_at(tk, id).image);
    win_load_view(tk);
    win_restore_cursor(tk);
}
