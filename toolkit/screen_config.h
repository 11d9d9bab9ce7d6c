// The toolkit's shared state: the screen configuration, the window table and
// the off-screen drawing state, in one record a test can create fresh; and the
// screen's start-up operations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

inline constexpr int16_t MAX_WINDOWS = 20;
inline constexpr int WINDOW_SLOTS = MAX_WINDOWS + 1;  // ids 0..20, 0 the base window

inline constexpr uint8_t ATTR_NORMAL = 0x07;
inline constexpr uint8_t ATTR_HIGHLIGHT = 0x70;
inline constexpr uint8_t ATTR_BRIGHT = 0x08;

// Largest screen the toolkit draws: one row of blanks holds 200 cells, and
// rows x columns x 2 stays below 65536.
inline constexpr int16_t MAX_SCREEN_COLS = 200;

struct ScreenConfig {
    // Cell memory in use: the screen, a shadow buffer, or the off-screen copy.
    std::span<uint8_t> video_buffer;
    // The buffer's address as the options name it (segment, offset). Recorded
    // only: the screen here is not memory at a fixed address.
    uint16_t video_segment = 0;
    uint16_t video_offset = 0;
    int16_t screen_rows = 25;
    int16_t screen_cols = 80;
    int16_t view_top = 1;
    int16_t view_bottom = 25;
    int16_t view_left = 1;
    int16_t view_right = 80;
    int16_t video_mode = 3;
    int16_t video_page = 0;
    bool snow_check = false;
    uint8_t cur_attr = ATTR_NORMAL;
    uint8_t highlight_attr = ATTR_HIGHLIGHT;
    uint8_t normal_attr = ATTR_NORMAL;
    bool caps_emphasis = false;
    int16_t cur_window = 0;
    int16_t top_index = 0;
    std::array<int16_t, WINDOW_SLOTS> z_order{};
    bool cursor_follow = true;
};

struct Window {
    bool bordered = false;
    int16_t cursor_col = 0;
    int16_t cursor_row = 0;
    uint8_t text_attr = 0;
    int16_t cursor_start = 0;
    int16_t cursor_end = 0;
    int16_t top = 0;
    int16_t bottom = 0;
    int16_t left = 0;
    int16_t right = 0;
    // Saved picture of the window's outline while it is covered; empty = none.
    std::vector<uint8_t> image;
};

struct OffscreenState {
    std::vector<uint8_t> copy;                // the off-screen copy (empty = none)
    bool active = false;                      // offscreen_saved_buffer is set
    std::span<uint8_t> saved_buffer;          // video_buffer to go back to
    bool saved_snow = false;
    bool saved_follow = false;
};

struct Toolkit {
    Platform* platform = nullptr;  // not owned
    ScreenConfig cfg;
    std::array<Window, WINDOW_SLOTS> windows;
    OffscreenState offscreen;
    // Makes every allocation of the toolkit (pictures, copies) fail, so that the
    // paths for no memory can be exercised.
    bool simulate_out_of_memory = false;
    // Counts every window opened or closed, and the count when the last mouse
    // press was read: the second press of a double click belongs only to
    // windows as they stood at the first (read_key).
    uint32_t window_changes = 0;
    std::optional<uint32_t> windows_at_press;
    // A note shown in the menu's help line in place of the current item's help
    // until the next key (a command's result worth telling: lines saved).
    std::string menu_note;
};

// The window record of an id, and the id at a place of the z-order (0 the
// base window, top_index the top one). The caller keeps both within
// WINDOW_SLOTS.
inline Window& window_at(Toolkit& tk, int id) {
    return tk.windows[static_cast<std::size_t>(id)];
}
inline const Window& window_at(const Toolkit& tk, int id) {
    return tk.windows[static_cast<std::size_t>(id)];
}
inline int16_t& stacked_id(ScreenConfig& cfg, int place) {
    return cfg.z_order[static_cast<std::size_t>(place)];
}
inline int16_t stacked_id(const ScreenConfig& cfg, int place) {
    return cfg.z_order[static_cast<std::size_t>(place)];
}

// The window record of the current window (id kept within the table).
inline Window& current_window(Toolkit& tk) {
    const int16_t id = tk.cfg.cur_window;
    return window_at(tk, id < 0 || id >= WINDOW_SLOTS ? 0 : id);
}

// Makes the whole screen the view, so that drawing reaches every cell.
inline void view_whole_screen(ScreenConfig& cfg) {
    cfg.view_top = 1;
    cfg.view_bottom = cfg.screen_rows;
    cfg.view_left = 1;
    cfg.view_right = cfg.screen_cols;
}

// Start-up, in the order the entry calls them.
void video_start(Toolkit& tk);
void video_query_buffer(Toolkit& tk);
void video_set_mode(Toolkit& tk, int16_t mode);  // also records it in video_mode
// Keeps the screen inside the cell memory: columns 3 to 200, rows 3 to as many
// as keep rows x columns x 2 below 65536.
void video_clamp_size(ScreenConfig& cfg);
void win_init_base(Toolkit& tk);                 // tells the platform the final size too
void win_load_view(Toolkit& tk);
