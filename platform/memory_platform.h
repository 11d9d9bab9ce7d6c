// In-memory back end: a cell screen held in memory, a simulated adapter and a
// scripted keyboard. Tests build a Platform, set it up with the fields below,
// drive the toolkit over it and read the screen back through the snapshots.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

struct ScriptedKey {
    uint8_t byte = 0;
    // Typed ahead: platform_key_waiting answers true while this key is next.
    bool typed_ahead = false;
    // A mouse event instead of a key byte (byte then unused).
    std::optional<MouseEvent> mouse = std::nullopt;
};

// One observation of the simulated CGA ports, in the order they happened.
struct CgaEvent {
    enum class Kind { poll, write } kind = Kind::poll;
    bool in_retrace = false;  // poll: what the status bit answered
    uint8_t value = 0;        // write: the value sent to the mode-select port
    uint64_t cells_hash = 0;  // write: hash of the shown cell memory at that moment
};

struct Platform {
    // Cell memory of the screen and, when a multitasking host is simulated, the
    // shadow buffer it hands out.
    std::vector<uint8_t> cells = std::vector<uint8_t>(PLATFORM_CELL_BYTES, 0);
    bool multitasking_host = false;
    std::vector<uint8_t> shadow = std::vector<uint8_t>(PLATFORM_CELL_BYTES, 0);
    bool shadow_shown = false;  // the host answered the query: shadow is shown

    // Adapter.
    int16_t mode = 3;  // the mode the program starts in, then the current one
    int16_t page = 0;
    std::vector<int16_t> set_mode_calls;
    bool has_ega = true;

    // CGA: the retrace bit is on for retrace_on_polls polls, then off for
    // retrace_off_polls polls, and so on (each at least 1); retrace_phase counts
    // polls.
    int retrace_on_polls = 2;
    int retrace_off_polls = 3;
    int retrace_phase = 0;
    uint8_t bios_mode_select = 0x29;  // 80 columns, colour, display on, blink
    std::vector<CgaEvent> cga_events;

    // Hardware cursor (0-based) and its shape.
    CursorState cursor;
    int16_t cursor_page = 0;  // page given with the last cursor call

    // Geometry the toolkit settled on.
    int16_t rows = 25;
    int16_t cols = 80;
    // The display the program starts on (platform_display_size).
    DisplaySize display;

    // Keyboard and mouse script.
    std::deque<ScriptedKey> keys;
    // Whether scripted mouse events are delivered (platform_mouse_enable);
    // while off they are dropped as they come up. Tests start with it on.
    bool mouse_on = true;
    // The hardware cursor as it stood at every key read (input ended included).
    std::vector<CursorState> cursor_at_reads;
    // With record_screens set, the shown cells (rows x cols) as they stood at
    // every key read: the picture a user sees while the program waits.
    bool record_screens = false;
    std::vector<std::vector<uint8_t>> screens_at_reads;
    // Test hook: called at the start of every key read (input ended included),
    // while the program waits for the key; invariant checks go here.
    std::function<void()> on_key_read;

    // Every byte written through the console, BELs included, and the bells.
    std::string console_transcript;
    int bell_count = 0;
    int console_clears = 0;
};

// --- Scripting keys --------------------------------------------------------

// Each byte of keys as one keystroke.
void memory_script_keys(Platform& p, std::string_view keys, bool typed_ahead = false);
// An extended key: 0 then its scan code.
void memory_script_extended(Platform& p, uint8_t scan, bool typed_ahead = false);
// A line typed for line input: its characters, then Enter.
void memory_script_line(Platform& p, std::string_view line);
// A mouse event at cell (col, row), 1-based as the snapshots count (the seam
// gets it 0-based). Events outside the screen are dropped when they come up.
void memory_script_mouse(Platform& p, MouseAction action, int col, int row, bool typed_ahead = false);
// A click: a press and a release on the same cell.
void memory_script_click(Platform& p, int col, int row, bool typed_ahead = false);

// --- Snapshots (positions 1-based, clipped to the screen) -------------------

// The cells shown now (the shadow buffer when the host handed one out).
std::span<uint8_t> memory_shown_cells(Platform& p);
// Character and attribute of one cell; 0, 0 outside the screen.
uint8_t memory_char_at(Platform& p, int col, int row);
uint8_t memory_attr_at(Platform& p, int col, int row);
// A rectangle as UTF-8 lines, one per row, each exactly width glyphs.
std::vector<std::string> memory_text_rect(Platform& p, int left, int top, int width, int height);
// The whole screen as UTF-8 lines.
std::vector<std::string> memory_screen_text(Platform& p);
// One row of the screen (the whole width) as UTF-8.
std::string memory_row_text(Platform& p, int row);
// Part of one row as UTF-8.
std::string memory_row_text(Platform& p, int row, int left, int width);
// Attributes of a rectangle as text: each row a string of two hex digits per
// cell, e.g. "0707700707", easy to compare in a test.
std::vector<std::string> memory_attr_hex(Platform& p, int left, int top, int width, int height);
// Hash of the shown cell memory (what CgaEvent::cells_hash records).
uint64_t memory_cells_hash(Platform& p);
// A screen recorded at a key read (record_screens), as UTF-8 lines and as
// attribute rows in hex (as memory_attr_hex); empty when there is no such read.
std::vector<std::string> memory_recorded_text(const Platform& p, std::size_t read);
std::vector<std::string> memory_recorded_attr_hex(const Platform& p, std::size_t read);

// Fills every shown cell of the screen with ch in attr.
void memory_fill_screen(Platform& p, uint8_t ch, uint8_t attr);
