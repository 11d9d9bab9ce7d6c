// Bounds-checked access to the cells of the buffer video_buffer names: every
// read and write of cells goes through these, so no size in ScreenConfig can
// reach past the end of the cell memory. Also the sizes of cell memory and
// the toolkit's owned buffers (the windows' pictures, the off-screen copy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "toolkit/screen_config.h"

// Bytes of count cells, a character and an attribute each; none for a count
// below 1.
constexpr std::size_t cell_bytes(int count) {
    return count < 1 ? 0 : static_cast<std::size_t>(count) * 2;
}

// Bytes of a block of width x height cells; none when either is below 1.
constexpr std::size_t block_bytes(int width, int height) {
    return height < 1 ? 0 : cell_bytes(width) * static_cast<std::size_t>(height);
}

// The bytes of count cells from (col, row), absolute and 1-based, in a buffer
// screen_cols cells wide; empty when any of them lies outside the buffer.
inline std::span<uint8_t> cells_at(std::span<uint8_t> buffer, int16_t screen_cols, int col, int row,
                                   int count) {
    if (col < 1 || row < 1 || count < 0 || screen_cols < 1) return {};
    const std::size_t start = block_bytes(screen_cols, row - 1) + cell_bytes(col - 1);
    const std::size_t bytes = cell_bytes(count);
    if (start > buffer.size() || bytes > buffer.size() - start) return {};
    return buffer.subspan(start, bytes);
}

inline std::span<uint8_t> screen_cells(ScreenConfig& cfg, int col, int row, int count) {
    return cells_at(cfg.video_buffer, cfg.screen_cols, col, row, count);
}

// Bytes of the whole screen, rows x columns x 2.
inline std::size_t screen_bytes(const ScreenConfig& cfg) {
    return block_bytes(cfg.screen_cols, cfg.screen_rows);
}

// Fills every whole cell of cells with ch in attr.
inline void fill_cells(std::span<uint8_t> cells, uint8_t ch, uint8_t attr) {
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
        cells[i] = ch;
        cells[i + 1] = attr;
    }
}

// The first count bytes of a buffer, or as many as it holds.
inline std::span<uint8_t> head(std::span<uint8_t> buffer, std::size_t count) {
    return buffer.first(count < buffer.size() ? count : buffer.size());
}

// Obtains an owned buffer of bytes zero bytes; false when no
// memory could be had (or none is to be had, for the tests).
inline bool allocate_buffer(Toolkit& tk, std::vector<uint8_t>& buffer, std::size_t bytes) {
    if (tk.simulate_out_of_memory) return false;
    try {
        buffer.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        buffer = {};
        return false;
    }
    return true;
}

// Gives a buffer's memory back.
inline void release_buffer(std::vector<uint8_t>& buffer) {
    std::vector<uint8_t>().swap(buffer);
}
