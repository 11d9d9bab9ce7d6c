// Bordered windows on a stack over the base window (id 0).
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/screen_config.h"

inline constexpr std::string_view BORDER_SINGLE = "\xDA\xBF\xC0\xD9\xC4\xB3";  // ┌┐└┘─│
inline constexpr std::string_view BORDER_JOINED = "\xDA\xBF\xC3\xB4\xC4\xB3";  // ┌┐├┤─│

// What win_open gives when MAX_WINDOWS windows are open, and win_stack_find
// for a window that is not on the stack.
inline constexpr int16_t NO_WINDOW = -1;

// Returns the new window's id, or NO_WINDOW when MAX_WINDOWS windows are open.
int16_t win_open(Toolkit& tk, int16_t left, int16_t top, int16_t width, int16_t height,
                 std::string_view border, std::string_view title, uint8_t border_attr,
                 uint8_t text_attr);
void win_close(Toolkit& tk, int16_t id);
void win_close_top(Toolkit& tk);
void win_activate(Toolkit& tk, int16_t id);

// The window's place in the z-order, or NO_WINDOW.
int16_t win_stack_find(const Toolkit& tk, int16_t id);
// Whether the absolute cell (1-based column and row) lies within the window
// or its frame.
bool win_outline_covers(const Window& w, int col, int row);
void win_save_image(Toolkit& tk);
void win_put_image(Toolkit& tk, int16_t id);
void win_redraw_all(Toolkit& tk);
void win_draw_frame(Toolkit& tk, int16_t x, int16_t y, int16_t width, int16_t height,
                    std::string_view border, std::string_view title, uint8_t attr);
