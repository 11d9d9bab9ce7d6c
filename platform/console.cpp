// The console writer, line input and key reading, shared by both back ends:
// they work only through the platform operations, on the cell memory that is
// shown.
#include <algorithm>
#include <cstddef>

#include "platform/key_codes.h"
#include "platform/platform.h"

namespace {

constexpr char kBell = static_cast<char>(CONSOLE_BELL);
// The cursor's shape while a line is typed; platform_console_read_line puts the earlier shape back
// afterwards.
constexpr int16_t kNormalStart = 6;
constexpr int16_t kNormalEnd = 7;

struct ConsoleGeometry {
    int rows = 0;
    int cols = 0;
    std::span<uint8_t> cells;
};

// The screen as far as the cell memory holds whole rows of it.
ConsoleGeometry geometry(Platform& p) {
    ConsoleGeometry g;
    g.cells = platform_video_cells(p);
    g.cols = std::max<int>(1, platform_video_cols(p));
    // 4000 bytes at 80 columns hold 25 rows of 160 bytes. The column count is at least 1, so the
    // division is defined.
    int fit = static_cast<int>(g.cells.size() / (static_cast<std::size_t>(g.cols) * 2));
    // The inner max keeps the clamp's bounds in order when no row fits; the next line then sets 0
    // rows, on which the writer draws nothing.
    g.rows = std::clamp<int>(platform_video_rows(p), 1, std::max(1, fit));
    if (fit == 0) g.rows = 0;
    return g;
}

// Columns and rows count from 0: column 5 of row 2 on 80 columns is byte 330, its attribute byte
// 331. A cell outside the screen is ignored.
void put_cell(const ConsoleGeometry& g, int col, int row, uint8_t ch) {
    if (col < 0 || row < 0 || col >= g.cols || row >= g.rows) return;
    std::size_t at =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(g.cols) + static_cast<std::size_t>(col)) *
        2;
    if (at + 1 >= g.cells.size()) return;
    g.cells[at] = ch;
    g.cells[at + 1] = ATTR_NORMAL;
}

void scroll_screen(const ConsoleGeometry& g) {
    std::size_t row_bytes = static_cast<std::size_t>(g.cols) * 2;
    std::size_t total = row_bytes * static_cast<std::size_t>(g.rows);
    if (total > g.cells.size() || g.rows < 1) return;
    // The ranges overlap, which std::copy allows because the target starts before the source.
    std::copy(g.cells.begin() + static_cast<std::ptrdiff_t>(row_bytes),
              g.cells.begin() + static_cast<std::ptrdiff_t>(total), g.cells.begin());
    for (int col = 0; col < g.cols; ++col) put_cell(g, col, g.rows - 1, ' ');
}

// The characters a typed line takes: printable ASCII and the code page's
// letters and signs from 0x80 up.
bool is_line_character(int key) {
    return (key >= 0x20 && key <= 0x7E) || (key >= 0x80 && key <= 0xFF);
}

}  // namespace

int platform_key_read(Platform& p) {
    MouseEvent passed_over;
    for (;;) {
        const int input = platform_input_read(p, passed_over);
        if (input != PLATFORM_INPUT_MOUSE) return input;
    }
}

void platform_console_write(Platform& p, std::string_view text) {
    // Noted before the geometry is tested, so the text is passed on even when no row can be drawn.
    platform_console_note(p, text);
    ConsoleGeometry g = geometry(p);
    if (g.rows < 1) return;
    int16_t page = platform_video_get_mode(p).page;
    CursorState cur = platform_cursor_read(p, page);
    int col = std::clamp<int>(cur.col, 0, g.cols - 1);
    int row = std::clamp<int>(cur.row, 0, g.rows - 1);
    auto next_row = [&] {
        col = 0;
        if (++row >= g.rows) {
            scroll_screen(g);
            row = g.rows - 1;
        }
    };
    for (char c : text) {
        auto byte = static_cast<uint8_t>(c);
        if (byte == CONSOLE_BELL) {
            platform_bell(p);
        } else if (byte == '\n') {
            // Only the bell and the newline act; any other control byte, a carriage return too, is
            // drawn as a cell.
            next_row();
        } else {
            put_cell(g, col, row, byte);
            // The wrap comes at once, not with the next character: filling the bottom right cell
            // already scrolls the screen.
            if (++col >= g.cols) next_row();
        }
    }
    platform_cursor_set_position(p, static_cast<int16_t>(col), static_cast<int16_t>(row), page);
}

// Gives the line without its Enter, empty if only Enter was pressed, and no value when input ends
// or an accepted Esc leaves the loop. Each way out is a break, so the cursor's shape is restored
// in every case.
std::optional<std::string> platform_console_read_line(Platform& p, std::size_t max_chars, bool* escaped) {
    if (escaped != nullptr) *escaped = false;
    int16_t page = platform_video_get_mode(p).page;
    CursorState before = platform_cursor_read(p, page);
    platform_cursor_set_shape(p, kNormalStart, kNormalEnd);
    std::string line;
    std::optional<std::string> result;
    for (;;) {
        int key = platform_key_read(p);
        if (key == PLATFORM_INPUT_ENDED) break;
        // Without reading the second code here, the left arrow's 0x4B would be typed as the letter
        // K.
        if (key == keys::EXTENDED) {
            // An extended key: its scan code is not part of the line. A typed
            // character that code page 437 lacks is refused with the bell.
            const int scan = platform_key_read(p);
            if (scan == PLATFORM_INPUT_ENDED) break;
            if (scan == scans::UNSHOWABLE) platform_console_write(p, std::string_view(&kBell, 1));
            continue;
        }
        // When the caller passes no `escaped`, Esc falls through and is ignored, being below 0x20.
        if (key == keys::ESC && escaped != nullptr) {
            *escaped = true;
            break;
        }
        if (key == keys::ENTER) {
            platform_console_write(p, "\n");
            result = line;
            break;
        }
        if (key == keys::BACKSPACE) {
            // Stops at the start of the typed text, so a prompt before it is not erased.
            if (line.empty()) continue;
            line.pop_back();
            // Step back over the echoed character and blank it.
            ConsoleGeometry g = geometry(p);
            CursorState at = platform_cursor_read(p, page);
            int col = at.col;
            int row = at.row;
            // Undoes the writer's early wrap: on 80 columns the 80th column's character leaves the
            // cursor at column 0 below, and this goes back to column 79 above.
            if (col > 0) {
                --col;
            } else if (row > 0) {
                --row;
                col = g.cols - 1;
            }
            // Drawn directly, as the console writer would move the cursor on again and note the
            // blank.
            put_cell(g, col, row, ' ');
            platform_cursor_set_position(p, static_cast<int16_t>(col), static_cast<int16_t>(row), page);
            continue;
        }
        if (is_line_character(key)) {
            if (line.size() < max_chars) {
                line.push_back(static_cast<char>(key));
                platform_console_write(p, std::string_view(&line.back(), 1));
            } else {
                platform_console_write(p, std::string_view(&kBell, 1));
            }
        }
    }
    platform_cursor_set_shape(p, before.start, before.end);
    return result;
}
