/*
 * Keeps a screen, cursor, keyboard and mouse in memory, so that the program's platform calls can
 * run from a script and be inspected afterwards. The script helpers append to one queue, `keys`,
 * from which platform_input_read takes its input, logging the cursor and, if asked, the screen at
 * each read. Drawing and inspection both go through shown(), so they agree on which cell memory is
 * in view. The platform calls count columns and rows from 0, the helpers from 1. Everything is
 * held in the Platform object.
 */
#include "platform/memory_platform.h"

#include <algorithm>

#include "base/cp437.h"
#include "platform/key_codes.h"

namespace {

// The one place that chooses between the two cell memories; reading `cells` directly would miss
// what is drawn once the shadow is in use.
std::span<uint8_t> shown(Platform& p) {
    return p.shadow_shown ? std::span<uint8_t>(p.shadow) : std::span<uint8_t>(p.cells);
}

// Offset of the cell (col, row), 1-based, when it lies on the screen and in
// the cell memory.
bool cell_offset(Platform& p, int col, int row, std::size_t& offset) {
    if (col < 1 || row < 1 || col > p.cols || row > p.rows) return false;
    const int cell = (row - 1) * p.cols + (col - 1);  // on the screen: no overflow
    const std::size_t at = static_cast<std::size_t>(cell) * 2;
    // The memory may be smaller than the screen, since platform_video_set_size changes only the
    // numbers. On 80 by 25, column 80 of row 25 has offset 3998. On failure `offset` keeps its
    // value.
    if (at + 1 >= shown(p).size()) return false;
    offset = at;
    return true;
}

// What a key read sees: the hardware cursor, and with record_screens the
// rows x cols cells shown.
void record_read(Platform& p) {
    p.cursor_at_reads.push_back(p.cursor);
    if (!p.record_screens) return;
    const std::size_t bytes = static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols) * 2;
    // Needs a shown memory of at least rows x cols cells: first() does not allow a longer count
    // than the span has.
    const std::span<const uint8_t> screen = shown(p).first(bytes);
    // A copy, so later drawing does not change the recorded screen.
    p.screens_at_reads.emplace_back(screen.begin(), screen.end());
}

// Drops the scripted mouse events at the front that the seam does not deliver:
// all of them while the mouse is off, and those outside the screen.
void drop_undeliverable_mouse(Platform& p) {
    // Stops at the first key or deliverable event. Events behind it are judged when they reach the
    // front, by the mouse setting and screen size of that moment.
    while (!p.keys.empty() && p.keys.front().mouse) {
        const MouseEvent& event = *p.keys.front().mouse;
        const bool on_screen = event.col >= 0 && event.row >= 0 && event.col < p.cols && event.row < p.rows;
        if (p.mouse_on && on_screen) return;
        p.keys.pop_front();
    }
}

}  // namespace

// --- platform.h ----------------------------------------------------------------

VideoModePage platform_video_get_mode(Platform& p) {
    return VideoModePage{p.mode, p.page};
}

// Logs and stores the mode only; the cells and the cursor stay as they are.
void platform_video_set_mode(Platform& p, int16_t mode) {
    p.set_mode_calls.push_back(mode);
    p.mode = mode;
}

bool platform_video_has_ega(Platform& p) {
    return p.has_ega;
}

std::span<uint8_t> platform_video_cells(Platform& p) {
    return shown(p);
}

std::span<uint8_t> platform_video_shadow_query(Platform& p, std::span<uint8_t> current) {
    // Without a multitasking host the caller gets its own span back. With one, shown() yields the
    // shadow from this call on.
    if (!p.multitasking_host) return current;
    p.shadow_shown = true;
    return std::span<uint8_t>(p.shadow);
}

void platform_video_set_size(Platform& p, int16_t rows, int16_t cols) {
    p.rows = rows;
    p.cols = cols;
}

int16_t platform_video_rows(Platform& p) {
    return p.rows;
}
int16_t platform_video_cols(Platform& p) {
    return p.cols;
}

DisplaySize platform_display_size(Platform& p) {
    return p.display;
}

void platform_cursor_set_position(Platform& p, int16_t col, int16_t row, int16_t page) {
    p.cursor.col = col;
    p.cursor.row = row;
    p.cursor_page = page;
}

CursorState platform_cursor_read(Platform& p, int16_t page) {
    // There is one cursor for all pages; the page is only noted as the last one named.
    p.cursor_page = page;
    return p.cursor;
}

void platform_cursor_set_shape(Platform& p, int16_t start, int16_t end) {
    p.cursor.start = start;
    p.cursor.end = end;
}

bool platform_cga_in_retrace(Platform& p) {
    // At least one poll in and one out of a retrace, so a guarded copy always ends.
    const int on = std::max(1, p.retrace_on_polls);
    const int period = on + std::max(1, p.retrace_off_polls);
    // With 2 polls on and 3 off, the answers from phase 0 are in, in, out, out, out, and then
    // repeat.
    const bool in = (p.retrace_phase % period) < on;
    p.retrace_phase = (p.retrace_phase + 1) % period;
    p.cga_events.push_back(CgaEvent{CgaEvent::Kind::poll, in, 0, 0});
    return in;
}

uint8_t platform_cga_mode_select(Platform& p) {
    return p.bios_mode_select;
}

void platform_cga_write_mode_select(Platform& p, uint8_t value) {
    // The hash ties each write to what the cells held at that moment, in order with the logged
    // polls.
    p.cga_events.push_back(CgaEvent{CgaEvent::Kind::write, false, value, memory_cells_hash(p)});
}

int platform_input_read(Platform& p, MouseEvent& mouse) {
    // The hook runs first, so what it draws is in this read's record and keys it adds can answer
    // this read.
    if (p.on_key_read) p.on_key_read();
    // Recorded before the queue is tested, so a read that finds the input ended has an entry too.
    record_read(p);
    drop_undeliverable_mouse(p);
    if (p.keys.empty()) return PLATFORM_INPUT_ENDED;
    // Copied, because pop_front destroys the queue's entry.
    const ScriptedKey next = p.keys.front();
    p.keys.pop_front();
    // For a key, `mouse` is left untouched; it holds an event only when PLATFORM_INPUT_MOUSE is
    // returned.
    if (!next.mouse) return next.byte;
    mouse = *next.mouse;
    return PLATFORM_INPUT_MOUSE;
}

bool platform_key_waiting(Platform& p) {
    // Clears the front first, so a mouse event that would not be delivered cannot hide a waiting
    // key. An entry not marked typed_ahead is reported as not waiting, yet a read still delivers
    // it.
    drop_undeliverable_mouse(p);
    return !p.keys.empty() && p.keys.front().typed_ahead;
}

void platform_mouse_enable(Platform& p, bool on) {
    p.mouse_on = on;
}

void platform_console_clear(Platform& p) {
    // Fills whichever memory is shown. The cursor goes home but keeps its shape and page.
    memory_fill_screen(p, ' ', ATTR_NORMAL);
    p.cursor.col = 0;
    p.cursor.row = 0;
    ++p.console_clears;
}

void platform_bell(Platform& p) {
    ++p.bell_count;
}

void platform_console_note(Platform& p, std::string_view text) {
    p.console_transcript.append(text);
}

// --- Test helpers ------------------------------------------------------------

void memory_script_keys(Platform& p, std::string_view keys, bool typed_ahead) {
    // The cast keeps bytes from 0x80 up positive, as the key codes are.
    for (char c : keys) p.keys.push_back(ScriptedKey{static_cast<uint8_t>(c), typed_ahead});
}

void memory_script_extended(Platform& p, uint8_t scan, bool typed_ahead) {
    // The lead byte and the scan code are two entries, so the program needs two reads to take the
    // key.
    p.keys.push_back(ScriptedKey{keys::EXTENDED, typed_ahead});
    p.keys.push_back(ScriptedKey{scan, typed_ahead});
}

void memory_script_line(Platform& p, std::string_view line) {
    memory_script_keys(p, line);
    p.keys.push_back(ScriptedKey{keys::ENTER, false});
}

void memory_script_mouse(Platform& p, MouseAction action, int col, int row, bool typed_ahead) {
    // Turns 1-based places into 0-based ones: 1 gives 0, and 0 gives -1, which is off the screen
    // and gets dropped. The upper bound stops a far value from wrapping: 65537 gives 32767, where
    // a bare cast would give 0.
    const auto at = [](int v) { return static_cast<int16_t>(std::clamp(v - 1, -1, 32767)); };
    p.keys.push_back(ScriptedKey{0, typed_ahead, MouseEvent{action, at(col), at(row)}});
}

void memory_script_click(Platform& p, int col, int row, bool typed_ahead) {
    memory_script_mouse(p, MouseAction::press, col, row, typed_ahead);
    memory_script_mouse(p, MouseAction::release, col, row, typed_ahead);
}

std::span<uint8_t> memory_shown_cells(Platform& p) {
    return shown(p);
}

uint8_t memory_char_at(Platform& p, int col, int row) {
    std::size_t at = 0;
    // Off the screen the result is 0, which a cell holding the byte 0 gives as well.
    return cell_offset(p, col, row, at) ? shown(p)[at] : 0;
}

uint8_t memory_attr_at(Platform& p, int col, int row) {
    std::size_t at = 0;
    return cell_offset(p, col, row, at) ? shown(p)[at + 1] : 0;
}

std::string memory_row_text(Platform& p, int row, int left, int width) {
    std::string bytes;
    for (int col = left; col < left + width; ++col) {
        std::size_t at = 0;
        // Cells off the screen are left out, not padded: from column 79 of 80, a width of 5 gives
        // two characters.
        if (cell_offset(p, col, row, at)) bytes.push_back(static_cast<char>(shown(p)[at]));
    }
    return cp437_to_utf8(bytes);
}

std::string memory_row_text(Platform& p, int row) {
    return memory_row_text(p, row, 1, p.cols);
}

std::vector<std::string> memory_text_rect(Platform& p, int left, int top, int width, int height) {
    std::vector<std::string> lines;
    for (int row = top; row < top + height; ++row) {
        // Rows off the screen give no line, so with a top of 0 the first line is row 1.
        if (row >= 1 && row <= p.rows) lines.push_back(memory_row_text(p, row, left, width));
    }
    return lines;
}

std::vector<std::string> memory_screen_text(Platform& p) {
    return memory_text_rect(p, 1, 1, p.cols, p.rows);
}

namespace {

// Attribute bytes of a rectangle, row by row.
std::vector<std::vector<uint8_t>> attr_rect(Platform& p, int left, int top, int width, int height) {
    std::vector<std::vector<uint8_t>> grid;
    for (int row = top; row < top + height; ++row) {
        // Skips the same rows as memory_text_rect, so the lines of both match by index.
        if (row < 1 || row > p.rows) continue;
        std::vector<uint8_t> line;
        for (int col = left; col < left + width; ++col) {
            std::size_t at = 0;
            if (cell_offset(p, col, row, at)) line.push_back(shown(p)[at + 1]);
        }
        grid.push_back(std::move(line));
    }
    return grid;
}

void append_hex(std::string& line, uint8_t attr) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The high half comes first: 0x1E is written "1E".
    line.push_back(kHex[attr >> 4]);
    line.push_back(kHex[attr & 0x0F]);
}

}  // namespace

std::vector<std::string> memory_attr_hex(Platform& p, int left, int top, int width, int height) {
    std::vector<std::string> lines;
    for (const auto& row : attr_rect(p, left, top, width, height)) {
        std::string line;
        for (uint8_t a : row) append_hex(line, a);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Covers characters and attributes of the whole shown memory, including bytes beyond the current
// rows and columns. Different hashes prove different contents.
uint64_t memory_cells_hash(Platform& p) {
    uint64_t h = 14695981039346656037ULL;
    for (uint8_t b : shown(p)) {
        h ^= b;
        h *= 1099511628211ULL;
    }
    return h;
}

void memory_fill_screen(Platform& p, uint8_t ch, uint8_t attr) {
    for (int row = 1; row <= p.rows; ++row) {
        for (int col = 1; col <= p.cols; ++col) {
            std::size_t at = 0;
            // Cells that the memory does not hold are skipped, and bytes past the screen keep
            // their values.
            if (!cell_offset(p, col, row, at)) continue;
            shown(p)[at] = ch;
            shown(p)[at + 1] = attr;
        }
    }
}

namespace {

// One string per row of the screen recorded at key read `read`, each made from
// the row's cells (character then attribute) by `row_string`.
template <typename RowString>
std::vector<std::string> recorded_rows(const Platform& p, std::size_t read, RowString row_string) {
    std::vector<std::string> lines;
    // A read number past the last recorded screen gives an empty list.
    if (read >= p.screens_at_reads.size()) return lines;
    const auto& cells = p.screens_at_reads[read];
    const auto cols = static_cast<std::size_t>(p.cols);
    // Rows are cut by the present column count, which must be the one in force at the recording.
    // For 4000 bytes and 80 columns, row 25 would start at 4000, so 25 rows come out.
    for (std::size_t row = 0; row * cols * 2 < cells.size(); ++row) {
        lines.push_back(row_string(std::span<const uint8_t>(cells).subspan(row * cols * 2), cols));
    }
    return lines;
}

}  // namespace

std::vector<std::string> memory_recorded_text(const Platform& p, std::size_t read) {
    return recorded_rows(p, read, [](std::span<const uint8_t> cells, std::size_t cols) {
        std::string bytes;
        for (std::size_t col = 0; col < cols; ++col) bytes.push_back(static_cast<char>(cells[col * 2]));
        return cp437_to_utf8(bytes);
    });
}

std::vector<std::string> memory_recorded_attr_hex(const Platform& p, std::size_t read) {
    return recorded_rows(p, read, [](std::span<const uint8_t> cells, std::size_t cols) {
        std::string hex;
        // Attributes are the odd bytes of the row. The span runs on to the end of the recording,
        // so `cols` is what ends the row.
        for (std::size_t col = 0; col < cols; ++col) append_hex(hex, cells[col * 2 + 1]);
        return hex;
    });
}
