// A cell screen for the presentation step's tests, and random changes to it
// of the kinds the toolkit makes. Header only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_present.h"

// Cells lie row by row as byte pairs, the character first and its attribute second, so a screen
// takes rows * cols * 2 bytes and the cell at row 1, column 1 of 80 columns starts at byte 162.
struct Screen {
    int rows = 25;
    int cols = 80;
    std::vector<uint8_t> cells;
    CursorState cursor{0, 0, 16, 0};  // hidden
    Screen(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r * c * 2)) {
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = ' ';
            cells[i + 1] = 0x07;
        }
    }
    // Nothing is clipped: text that runs past the right edge goes on in the next row, so four
    // characters at column 78 of 80 end in column 1 below. Callers must keep the text inside the
    // screen.
    void put(int col, int row, std::string_view text, uint8_t attr) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t at = (static_cast<std::size_t>(row * cols + col) + i) * 2;
            cells[at] = static_cast<uint8_t>(text[i]);
            cells[at + 1] = attr;
        }
    }
    void recolour(int col, int row, int n, uint8_t attr) {
        for (int i = 0; i < n; ++i) cells[static_cast<std::size_t>((row * cols + col + i) * 2 + 1)] = attr;
    }
    // The row stride and the shown width are both `cols`, so the whole screen is presented and not
    // a part of it.
    FrameInput input(ColourDepth depth, bool monochrome = false) const {
        FrameInput in;
        in.cells = cells;
        in.screen_cols = cols;
        in.rows = rows;
        in.cols = cols;
        in.cursor = cursor;
        in.depth = depth;
        in.monochrome = monochrome;
        return in;
    }
};

// All randomness comes from the one generator, so a seed repeats a failing sequence as long as the
// draws keep their number and order.
struct RandomScreens {
    std::mt19937 rng;
    explicit RandomScreens(unsigned seed) : rng(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    uint8_t attr() {
        constexpr std::array<uint8_t, 8> common = {0x07, 0x70, 0x0F, 0x78, 0x1F, 0x4E, 0x87, 0x07};
        // One draw in four takes any attribute but 0. The rest come from the table, where 0x07
        // stands twice and so has double the chance of the others.
        return between(0, 3) == 0 ? static_cast<uint8_t>(between(1, 255))
                                  : common[static_cast<std::size_t>(between(0, 7))];
    }

    // One change of the kinds the toolkit makes.
    void change(Screen& s) {
        const int kind = between(0, 5);
        // Row and column are drawn for every kind, even those that pick their own position below.
        const int row = between(0, s.rows - 1);
        const int col = between(0, s.cols - 1);
        if (kind == 0) {  // text
            // The limit keeps the text on its row: from column 70 of 80 it is at most 10
            // characters long.
            const int n = between(1, s.cols - col);
            std::string text;
            for (int i = 0; i < n; ++i) text += static_cast<char>(between(0, 255));
            s.put(col, row, text, attr());
        } else if (kind == 1) {  // a light bar
            s.recolour(col, row, between(1, s.cols - col), attr());
        } else if (kind == 2) {  // a window opened: a filled rectangle
            const int h = between(1, s.rows - row);
            const int w = between(1, s.cols - col);
            const uint8_t a = attr();
            for (int r = row; r < row + h; ++r)
                s.put(col, r, std::string(static_cast<std::size_t>(w), ' '), a);
        } else if (kind == 3) {  // a window's contents scrolled up or down
            // The screen needs at least two rows here. As `k` is at most bottom - top, one row or
            // more of the old contents survives: with top 2, bottom 6 and k 4 upwards, row 2 takes
            // row 6 and rows 3 to 6 turn blank.
            const int top = between(0, s.rows - 2);
            const int bottom = between(top + 1, s.rows - 1);
            const int k = between(1, bottom - top);
            const bool up = between(0, 1) == 0;
            // Rows are read from a copy, because a downward scroll in place would read rows that
            // this loop has already overwritten.
            std::vector<uint8_t> copy = s.cells;
            for (int r = top; r <= bottom; ++r) {
                const int from = up ? r + k : r - k;
                for (int c = 0; c < s.cols; ++c) {
                    const std::size_t to = static_cast<std::size_t>((r * s.cols + c) * 2);
                    if (from < top || from > bottom) {
                        s.cells[to] = ' ';
                        s.cells[to + 1] = 0x07;
                    } else {
                        const std::size_t f = static_cast<std::size_t>((from * s.cols + c) * 2);
                        s.cells[to] = copy[f];
                        s.cells[to + 1] = copy[f + 1];
                    }
                }
            }
        } else if (kind == 4) {  // the cursor
            // Positions reach one cell beyond each edge, and the start line may be 16 or lie below
            // the end line, so cursors that must be hidden come up as well as visible ones.
            s.cursor = CursorState{static_cast<int16_t>(between(-1, s.cols)),
                                   static_cast<int16_t>(between(-1, s.rows)),
                                   static_cast<int16_t>(between(0, 3) == 0 ? 16 : between(0, 7)),
                                   static_cast<int16_t>(between(0, 7))};
        } else {  // the bottom-right corner
            s.put(s.cols - 1, s.rows - 1, std::string(1, static_cast<char>(between(0, 255))), attr());
        }
    }
};

// The program's first screens on 80 x 25: the start-up menu, then the editor's window
// over the whole screen (its corner in the bottom-right cell) with every byte
// value among its fields, then the menu again.
inline std::vector<std::function<void(Screen&)>> program_first_screens() {
    auto menu = [](Screen& s) {
        s.put(0, 0, "\xDA" + std::string(78, '\xC4') + "\xBF", 0x07);
        for (int r = 1; r <= 2; ++r) s.put(0, r, "\xB3" + std::string(78, ' ') + "\xB3", 0x07);
        s.put(0, 3, "\xC0" + std::string(78, '\xC4') + "\xD9", 0x07);
        s.put(1, 1, "Use defaults   Other Files", 0x07);
        // The later calls win: the first 12 columns of the text become a bar, then its first
        // letter gets a colour of its own. Column 16 is the "O" of "Other", 15 characters after
        // the text's start at column 1.
        s.recolour(1, 1, 12, 0x70);
        s.recolour(1, 1, 1, 0x78);
        s.recolour(16, 1, 1, 0x0F);
        s.put(1, 2, "Use the default word files", 0x07);
    };
    auto editor = [](Screen& s) {
        s.put(0, 0, "\xDA" + std::string(78, '\xC4') + "\xBF", 0x1F);
        for (int r = 1; r < s.rows - 1; ++r) s.put(0, r, "\xB3" + std::string(78, ' ') + "\xB3", 0x1F);
        // This comes after the side borders because it replaces them on row 18, so the screen must
        // have more than 18 rows.
        s.put(0, 18, "\xC3" + std::string(78, '\xC4') + "\xB4", 0x1F);
        s.put(0, s.rows - 1, "\xC0" + std::string(78, '\xC4') + "\xD9", 0x1F);
        // The 256 values fill four lines of 64, on every second row from row 2: value 200 lands at
        // column 2 + 8 = 10, row 2 + 3 * 2 = 8.
        for (int b = 0; b < 256; ++b)
            s.put(2 + b % 64, 2 + b / 64 * 2, std::string(1, static_cast<char>(b)), 0x70);
        s.put(2, 12, "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF \xC9\xCD\xBB\xBA\xC8\xBC \x82\x81\xAB\xF8", 0x4E);
        s.cursor = CursorState{9, 2, 6, 7};
    };
    auto menu_again = [menu](Screen& s) {
        // The menu covers just the top four rows, so the editor's remains have to be blanked
        // first.
        for (int r = 0; r < s.rows; ++r) s.put(0, r, std::string(s.cols, ' '), 0x07);
        menu(s);
        s.cursor = CursorState{0, 0, 16, 0};
    };
    return {menu, editor, menu_again};
}
