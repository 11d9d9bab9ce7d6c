// The terminal back end's opening, presenting and closing: taking the
// terminal over (its type looked up, its modes set, the alternate screen),
// bringing it up to date with the cell memory, and giving it back. The video,
// cursor and console operations of platform.h that the terminal answers from
// the Platform record are here too.
#include "platform/terminal_platform.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string_view>

#include "base/counted.h"
#include "base/echoed_text.h"
#include "base/user_codeset.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_charset.h"
#include "platform/terminal_expand.h"
#include "platform/terminal_terminfo.h"

// Last: the database header defines macros with common names.
#include <curses.h>
#include <term.h>

namespace {

// The locale of the environment for what the C library does by it; numbers
// keep the C locale's form. The terminal's character set is decided apart
// from it (user_codeset), also where the named locale is missing.
void take_the_users_locale() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

std::size_t screen_bytes(const Platform& p) {
    if (p.rows <= 0 || p.cols <= 0) return 0;
    return std::min(static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols) * 2,
                    PLATFORM_CELL_BYTES);
}

// What stands in the way of opening the terminal, before a byte is sent to it;
// "" when nothing does.
std::string open_obstacle(const char* term) {
    if (::isatty(STDIN_FILENO) == 0) return "standard input is not a terminal";
    if (::isatty(STDOUT_FILENO) == 0) return "standard output is not a terminal";
    if (terminal_emergency_armed()) return "the terminal is already in use";
    if (term == nullptr || *term == '\0') return "TERM is not set";
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        (size.ws_row > TERMINAL_SIZE_MAX || size.ws_col > TERMINAL_SIZE_MAX))
        return "the terminal's size, " + counted(size.ws_row, "row", "rows") + " by " +
               counted(size.ws_col, "column", "columns") + ", is more than the program can use (at most " +
               std::to_string(TERMINAL_SIZE_MAX) + " of each)";
    switch (terminal_type_lookup(term, STDOUT_FILENO)) {
        case TerminalTypeLookup::usable:
            return "";
        case TerminalTypeLookup::unknown:
            return "the terminal type \"" + echoed_value(term) + "\" is not known";
        case TerminalTypeLookup::not_addressable:
            return "the terminal type \"" + echoed_value(term) + "\" cannot place the cursor";
    }
    return "";
}

// The program's terminal modes, from the shell's: keys one at a time and
// without echo, Ctrl+C and Ctrl+Z still signals, no translation of Enter, and
// flow control off, so that Ctrl+S and Ctrl+Q are keys and Ctrl+S never
// freezes the output.
termios program_modes(const termios& shell) {
    termios modes = shell;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// The colours the terminal offers, as the database describes them.
ColourDepth database_colour_depth() {
    const int colours = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    const bool settable = !terminal_capability("setaf").empty() || !terminal_capability("setf").empty();
    return terminal_colour_depth(colours > 0 && pairs > 0 && settable, colours, pairs);
}

// The terminal modes, the keys and the colours; the cells go out in the
// character set `codeset`.
bool set_terminal_modes(Platform& p, const char* term, const termios& shell, const std::string& codeset) {
    const termios modes = program_modes(shell);
    // Set from the background, the modes wait for the program to be brought
    // to the foreground (SIGTTOU stops it; the call is then tried again).
    int set = 0;
    while ((set = ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes)) != 0 && errno == EINTR) {
    }
    if (set != 0) return false;
    p.mouse_capable = terminal_reports_mouse(term, !terminal_capability("kmous").empty());
    terminal_input_key_strings(p.decoder, terminal_key_strings());
    p.depth = database_colour_depth();
    const int colours = p.depth == ColourDepth::sixteen ? 16 : p.depth == ColourDepth::eight ? 8 : 0;
    p.caps = terminal_caps_current(colours);
    terminal_caps_use_locale(p.caps, codeset);
    // In UTF-8 an 8-bit control alone is no character: the strings go out in
    // their 7-bit form (terminal_seven_bit_controls).
    if (p.decoder.charset.utf8) terminal_caps_seven_bit(p.caps, colours);
    return true;
}

// Frames go out through a description of the terminal of their own that does
// not block, so that a terminal that reads nothing cannot hold the program in
// write() with its signals held back (the shell's description of the terminal
// is left as it was). Standard output itself where the terminal cannot be
// opened again.
int open_frame_output() {
    const char* name = ::ttyname(STDOUT_FILENO);
    const int fd = name == nullptr ? -1 : ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd >= 0 ? fd : STDOUT_FILENO;
}

// The terminal's rows and columns, asked of the terminal itself (the
// database's where it cannot tell).
std::pair<int, int> terminal_size() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        return {size.ws_row, size.ws_col};
    return {std::max(tigetnum(const_cast<char*>("lines")), 24),
            std::max(tigetnum(const_cast<char*>("cols")), 80)};
}

// The strings of the capabilities `names`, one after the other, as the
// terminal is sent them.
std::string capabilities(const Platform& p, std::initializer_list<const char*> names) {
    std::string out;
    for (const char* name : names) out += terminal_capability(name);
    return p.decoder.charset.utf8 ? terminal_seven_bit_controls(out) : out;
}

// What gives the terminal back: the attributes off, the cursor shown, the
// keys as the terminal sends them by itself, and the normal screen. A
// terminal without an alternate screen keeps the last picture: the cursor
// then goes to the start of its bottom row and a line end follows, so that
// the shell's prompt comes below it.
std::string restore_sequence(const Platform& p) {
    std::string out = capabilities(p, {"sgr0", "cnorm", "rmkx"});
    if (p.alternate_screen) return out + capabilities(p, {"rmcup"});
    if (p.frame.valid && p.frame.rows > 0) out += terminal_expand(p.caps.cup, p.frame.rows - 1, 0) + "\n";
    return out;
}

// What takes the terminal again after a stop: the alternate screen and the
// keys as the description names them.
std::string resume_sequence(const Platform& p) {
    return capabilities(p, {"smcup", "smkx"});
}

}  // namespace

Platform::Platform() {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = ' ';
        cells[i + 1] = ATTR_NORMAL;
    }
}

Platform::~Platform() {
    terminal_platform_close(*this);
}

std::unique_ptr<Platform> terminal_platform_open(std::string* error) {
    auto fail = [error](std::string reason) {
        if (error != nullptr) *error = std::move(reason);
        return std::unique_ptr<Platform>();
    };
    const char* term = std::getenv("TERM");
    if (std::string obstacle = open_obstacle(term); !obstacle.empty()) return fail(obstacle);
    termios modes{};
    if (::tcgetattr(STDOUT_FILENO, &modes) != 0) return fail("the terminal modes cannot be read");

    auto p = std::make_unique<Platform>();
    p->out_fd = open_frame_output();
    // The handlers go in before the terminal is changed at all (nothing is
    // restored yet), and the modes are changed with the signals held back, so
    // that no way out misses them.
    terminal_emergency_prepare(p->out_fd, modes, "", "");
    // Armed before the terminal is changed at all: a crash signal, which is
    // never held back, may come at any moment from here on.
    terminal_emergency_arm(true);
    terminal_signals_install(p->signals);
    {
        SignalsHeld held;
        take_the_users_locale();
        // The one decision on the character set: the glyphs sent and the
        // characters typed.
        const std::string codeset = user_codeset();
        p->decoder.charset = terminal_input_charset(codeset);
        // Only the library's terminal database is used: it keeps no screen
        // of its own, so that a huge terminal takes no more memory.
        int lookup = 0;
        if (setupterm(term, STDOUT_FILENO, &lookup) != OK || !set_terminal_modes(*p, term, modes, codeset)) {
            terminal_emergency_arm(false);
            terminal_signals_remove(p->signals);
            if (cur_term != nullptr) del_curterm(cur_term);
            if (p->out_fd != STDOUT_FILENO) ::close(p->out_fd);
            return fail("the terminal type \"" + echoed_value(term) + "\" cannot be set up");
        }
        p->shell_modes = modes;
        const auto [start_rows, start_cols] = terminal_size();
        p->display = DisplaySize{start_rows, start_cols};
        p->alternate_screen = !terminal_capability("smcup").empty();
        terminal_emergency_prepare(p->out_fd, modes, restore_sequence(*p), resume_sequence(*p));
        terminal_write(p->out_fd, resume_sequence(*p));
        p->open = true;
    }
    return p;
}

void terminal_platform_close(Platform& p) {
    if (!p.open) return;
    {
        SignalsHeld held;
        p.open = false;
        // The same give-back as a signal's (mouse reports off first): bounded,
        // the modes set back in any case.
        terminal_emergency_give_back();
        p.mouse_reporting = false;
        del_curterm(cur_term);
        if (p.out_fd != STDOUT_FILENO) ::close(p.out_fd);
        p.out_fd = -1;
    }
    terminal_signals_remove(p.signals);
}

void terminal_platform_present(Platform& p) {
    if (!p.open) return;
    if (terminal_emergency_take_repaint()) terminal_invalidate(p.frame);
    const std::size_t bytes = screen_bytes(p);
    const auto [height, width] = terminal_size();
    // A terminal that changed size may have moved or dropped what it showed.
    if (height != p.terminal_lines || width != p.terminal_cols) {
        p.terminal_lines = height;
        p.terminal_cols = width;
        terminal_invalidate(p.frame);
    }
    FrameInput in;
    in.cells = std::span<const uint8_t>(p.cells.data(), bytes);
    in.screen_cols = p.cols;
    in.rows = bytes == 0 ? 0 : std::min<int>(p.rows, height);
    in.cols = bytes == 0 ? 0 : std::min<int>(p.cols, width);
    in.cursor = p.cursor;
    in.depth = p.depth;
    in.monochrome = p.mode == 2 || p.mode == 7;
    in.terminal_rows = height;
    const int shown_rows = p.frame.valid ? p.frame.rows : -1;
    terminal_write(p.out_fd, terminal_present_frame(p.frame, in, p.caps));
    // Without an alternate screen the give-back leaves the cursor below the
    // picture shown.
    if (!p.alternate_screen && p.frame.rows != shown_rows) terminal_emergency_set_restore(restore_sequence(p));
}

// --- Video ------------------------------------------------------------------

VideoModePage platform_video_get_mode(Platform& p) {
    return {p.mode, 0};
}

void platform_video_set_mode(Platform& p, int16_t mode) {
    if (mode != p.mode) terminal_invalidate(p.frame);
    p.mode = mode;
}

bool platform_video_has_ega(Platform&) {
    return true;
}

std::span<uint8_t> platform_video_cells(Platform& p) {
    return p.cells;
}

std::span<uint8_t> platform_video_shadow_query(Platform&, std::span<uint8_t> current) {
    return current;
}

void platform_video_set_size(Platform& p, int16_t rows, int16_t cols) {
    p.rows = rows;
    p.cols = cols;
    terminal_invalidate(p.frame);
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

void platform_cursor_set_position(Platform& p, int16_t col, int16_t row, int16_t) {
    p.cursor.col = col;
    p.cursor.row = row;
}

CursorState platform_cursor_read(Platform& p, int16_t) {
    return p.cursor;
}

void platform_cursor_set_shape(Platform& p, int16_t start, int16_t end) {
    p.cursor.start = start;
    p.cursor.end = end;
}

bool platform_cga_in_retrace(Platform& p) {
    p.cga_retrace = !p.cga_retrace;
    return p.cga_retrace;
}

uint8_t platform_cga_mode_select(Platform& p) {
    return p.cga_mode_select;
}
void platform_cga_write_mode_select(Platform& p, uint8_t value) {
    p.cga_mode_select = value;
}

// --- Console ----------------------------------------------------------------

void platform_console_clear(Platform& p) {
    const std::size_t bytes = screen_bytes(p);
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        p.cells[i] = ' ';
        p.cells[i + 1] = ATTR_NORMAL;
    }
    p.cursor.col = 0;
    p.cursor.row = 0;
}

// The terminal keeps no transcript of the console's text.
void platform_console_note(Platform&, std::string_view) {}

void platform_bell(Platform& p) {
    if (!p.open || p.bell_rung) return;
    p.bell_rung = true;
    terminal_write(p.out_fd, p.caps.bel.empty() ? std::string_view("\a") : std::string_view(p.caps.bel));
}
