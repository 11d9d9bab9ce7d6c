// Checks of the window stack's invariants and of the cell memory beyond the
// screen, shared by the key storm and the whole-program fuzz target. Header
// only, so that programs outside the test folders can use it as well.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/memory_platform.h"
#include "toolkit/screen_config.h"

// What is wrong with the window stack, or "" when nothing is:
// - top_index lies in 0..MAX_WINDOWS and every id 0..MAX_WINDOWS appears exactly
//   once in z_order, the base window at the bottom;
// - the current window is the one on top of the stack;
// - the view is the current window's interior;
// - only windows below the top (open and covered) hold a saved picture: none
//   on the top window, none on a free id.
inline std::string window_stack_problem(const Toolkit& tk) {
    const ScreenConfig& cfg = tk.cfg;
    if (cfg.top_index < 0 || cfg.top_index > MAX_WINDOWS) {
        return "top_index " + std::to_string(cfg.top_index) + " out of range";
    }
    std::array<int, WINDOW_SLOTS> seen{};
    for (int16_t id : cfg.z_order) {
        if (id < 0 || id >= WINDOW_SLOTS) return "z_order holds id " + std::to_string(id);
        if (++seen[static_cast<std::size_t>(id)] > 1)
            return "z_order holds id " + std::to_string(id) + " twice";
    }
    if (cfg.z_order[0] != 0) return "base window not at the bottom of z_order";
    const int16_t top = cfg.z_order[static_cast<std::size_t>(cfg.top_index)];
    if (cfg.cur_window != top) {
        return "cur_window " + std::to_string(cfg.cur_window) + " is not the top window " +
               std::to_string(top);
    }
    const Window& w = tk.windows[static_cast<std::size_t>(top)];
    if (cfg.view_top != w.top || cfg.view_bottom != w.bottom || cfg.view_left != w.left ||
        cfg.view_right != w.right) {
        return "view " + std::to_string(cfg.view_left) + "," + std::to_string(cfg.view_top) + "-" +
               std::to_string(cfg.view_right) + "," + std::to_string(cfg.view_bottom) +
               " is not the interior of window " + std::to_string(top) + " " + std::to_string(w.left) + "," +
               std::to_string(w.top) + "-" + std::to_string(w.right) + "," + std::to_string(w.bottom);
    }
    if (w.top < 1 || w.left < 1 || w.bottom > cfg.screen_rows || w.right > cfg.screen_cols ||
        w.top > w.bottom || w.left > w.right) {
        return "window " + std::to_string(top) + " does not lie on the screen";
    }
    for (int i = cfg.top_index; i < WINDOW_SLOTS; ++i) {
        const int16_t id = cfg.z_order[static_cast<std::size_t>(i)];
        if (!tk.windows[static_cast<std::size_t>(id)].image.empty()) {
            return std::string(i == cfg.top_index ? "top" : "free") + " window " + std::to_string(id) +
                   " holds a picture";
        }
    }
    return {};
}

// The shown cell memory past the screen's rows x columns x 2 bytes.
inline std::span<uint8_t> cells_beyond_screen(Platform& p) {
    const std::span<uint8_t> cells = memory_shown_cells(p);
    const auto used = static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols) * 2;
    return used < cells.size() ? cells.subspan(used) : std::span<uint8_t>();
}

// Fills the cell memory past the screen with a canary byte...
inline void fill_beyond_screen(Platform& p, uint8_t canary) {
    for (uint8_t& b : cells_beyond_screen(p)) b = canary;
}

// ...and tells whether it still holds only that byte.
inline bool beyond_screen_intact(Platform& p, uint8_t canary) {
    for (uint8_t b : cells_beyond_screen(p)) {
        if (b != canary) return false;
    }
    return true;
}

// What is wrong with the drawing state while the program waits for a key, or
// "": the toolkit draws into the shown cell memory, not into an off-screen copy.
inline std::string drawing_problem(const Toolkit& tk, Platform& p) {
    if (tk.offscreen.active) return "off-screen drawing left on";
    if (tk.cfg.video_buffer.data() != memory_shown_cells(p).data())
        return "video_buffer is not the shown cells";
    return {};
}
