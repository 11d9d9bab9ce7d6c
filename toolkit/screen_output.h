// Direct screen output inside the current window: positions are 1-based
// (column, row) within the window's interior.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/screen_config.h"

inline constexpr int16_t CURSOR_HIDDEN = 0;
inline constexpr int16_t CURSOR_NORMAL = 1;
inline constexpr int16_t CURSOR_BLOCK = 2;

// Longest text win_write takes; longer texts are cut.
inline constexpr std::size_t MAX_WRITE_TEXT = 499;

// Copies src.size() bytes (at most dst.size()) with the snow guard when
// snow_check is set.
void video_copy(Toolkit& tk, std::span<const uint8_t> src, std::span<uint8_t> dst);

// The current window's interior width in columns.
int view_width(const ScreenConfig& cfg);

void win_write(Toolkit& tk, int16_t& col, int16_t& row, std::string_view text);
void win_print(Toolkit& tk, int16_t col, int16_t row, std::string_view text);
void win_print_here(Toolkit& tk, std::string_view text);
void win_where(Toolkit& tk, int16_t& col, int16_t& row);
void win_goto(Toolkit& tk, int16_t col, int16_t row);
void win_clear(Toolkit& tk);
void win_clear_eol(Toolkit& tk, int16_t col, int16_t row);
void win_scroll_up(Toolkit& tk, int16_t n);
void win_scroll_down(Toolkit& tk, int16_t n);
void cursor_get_shape(Toolkit& tk, int16_t& start, int16_t& end);
void cursor_set_shape(Toolkit& tk, int16_t start, int16_t end);
void cursor_set_type(Toolkit& tk, int16_t type);
void win_restore_cursor(Toolkit& tk);
void draw_offscreen(Toolkit& tk, bool on);
