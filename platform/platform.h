// The platform layer: every operation the toolkit and the program need of the
// machine they run on. Two back ends implement these functions: an in-memory one
// (memory_platform.h) for tests and tools, and a terminal one over the terminal
// database (terminal_platform.h) for users. Exactly one back end is linked into a program;
// `Platform` is the record that back end defines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct Platform;

// Size of the cell memory every back end provides: large enough for any screen
// whose rows x columns x 2 stays below 65536 bytes.
inline constexpr std::size_t PLATFORM_CELL_BYTES = 65536;

// The normal attribute: light grey on black. Blank cells, the console's text
// and the presentation's normal blanks are of it.
inline constexpr uint8_t ATTR_NORMAL = 0x07;

// --- Video -----------------------------------------------------------------

struct VideoModePage {
    int16_t mode = 3;
    int16_t page = 0;
};

VideoModePage platform_video_get_mode(Platform& p);
void platform_video_set_mode(Platform& p, int16_t mode);
bool platform_video_has_ega(Platform& p);

// The cell memory that is shown (PLATFORM_CELL_BYTES bytes, character then
// attribute per cell, row-major with `cols` cells a row as set by
// platform_video_set_size). After a shadow-buffer query that answered another
// buffer, the shown memory is that buffer.
std::span<uint8_t> platform_video_cells(Platform& p);

// Shadow-buffer query of a multitasking host: given the cell memory in use,
// returns the memory to write to instead (the same span when there is no host).
std::span<uint8_t> platform_video_shadow_query(Platform& p, std::span<uint8_t> current);

// The screen geometry the toolkit settled on (after the command-line options);
// the back end presents that many rows and columns of the cell memory.
void platform_video_set_size(Platform& p, int16_t rows, int16_t cols);
int16_t platform_video_rows(Platform& p);  // 25 until set
int16_t platform_video_cols(Platform& p);  // 80 until set

// The size of the display the screen is shown on, as it was when the back end
// started: the terminal's rows and columns (the in-memory back end's are set
// by the test, 25 x 80 unless it says otherwise).
struct DisplaySize {
    int rows = 25;
    int cols = 80;
};
DisplaySize platform_display_size(Platform& p);

// Hardware cursor: 0-based absolute column and row.
void platform_cursor_set_position(Platform& p, int16_t col, int16_t row, int16_t page);
struct CursorState {
    int16_t col = 0;
    int16_t row = 0;
    int16_t start = 6;
    int16_t end = 7;
};
CursorState platform_cursor_read(Platform& p, int16_t page);
void platform_cursor_set_shape(Platform& p, int16_t start, int16_t end);

// CGA snow guard: the vertical-retrace status bit, the mode-select register's
// current value as the BIOS keeps it, and a write to the mode-select port.
bool platform_cga_in_retrace(Platform& p);
uint8_t platform_cga_mode_select(Platform& p);
void platform_cga_write_mode_select(Platform& p, uint8_t value);

// --- Keyboard --------------------------------------------------------------

// Value of platform_key_read when no more input will ever come.
inline constexpr int PLATFORM_INPUT_ENDED = -1;

// One byte of a keystroke, without echo, blocking; an extended key arrives as
// 0 followed by its scan code. PLATFORM_INPUT_ENDED when input has ended. Mouse
// events on the way are passed over: they never read as keys.
int platform_key_read(Platform& p);
// Whether a keystroke or a mouse event has already come and is waiting to be
// read.
bool platform_key_waiting(Platform& p);

// --- Mouse -----------------------------------------------------------------

// What the mouse did: the left button went down or up, a second press on the
// same cell came soon after the first (a double click, which takes the place of
// that second press), or the wheel turned.
enum class MouseAction : uint8_t { press, release, double_click, wheel_up, wheel_down };

// One mouse event at a cell of the cell screen: 0-based absolute column and row,
// always inside the rows x cols presented (events elsewhere are dropped).
struct MouseEvent {
    MouseAction action = MouseAction::press;
    int16_t col = 0;
    int16_t row = 0;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// What platform_input_read gives for a mouse event (the event in `mouse`).
inline constexpr int PLATFORM_INPUT_MOUSE = -2;

// The next input in the order it came: a byte as platform_key_read gives it,
// PLATFORM_INPUT_ENDED, or PLATFORM_INPUT_MOUSE with the event in `mouse`. The
// scan code of an extended key is read after its 0 with platform_key_read.
int platform_input_read(Platform& p, MouseEvent& mouse);

// Whether the mouse is answered: on, the back end reports mouse events; off,
// it leaves the mouse to the terminal (text selection) and reports none. The
// terminal back end starts with it off, the in-memory one with it on.
void platform_mouse_enable(Platform& p, bool on);

// --- Console ---------------------------------------------------------------

// Clears the whole screen to blanks in the console's colour.
void platform_console_clear(Platform& p);
// Writes text at the hardware cursor in the console's colour, advancing the
// cursor; byte 0x07 rings the bell (console.cpp, shared by both back ends).
void platform_console_write(Platform& p, std::string_view text);
// Reads one line with echo at the hardware cursor (console.cpp); nullopt when
// input has ended before Enter. Given `escaped`, Esc ends the line too: the
// result is then nullopt and *escaped true (otherwise Esc is ignored).
std::optional<std::string> platform_console_read_line(Platform& p, std::size_t max_chars,
                                                      bool* escaped = nullptr);
// Sounds the bell. The terminal back end rings it at most once for each batch
// of keys read (a paste of refused keys rings once, not once a key).
void platform_bell(Platform& p);
// Called by the console writer with every text it writes, before it is
// drawn: the in-memory back end keeps a transcript of it, the terminal one
// nothing.
void platform_console_note(Platform& p, std::string_view text);
