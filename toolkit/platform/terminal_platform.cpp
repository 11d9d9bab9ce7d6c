// Terminal back end over ncursesw: see terminal_platform.h.
#include "toolkit/platform/terminal_platform.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "toolkit/platform/cp437.h"
#include "toolkit/platform/key_codes.h"
#include "toolkit/platform/terminal_terminfo.h"

namespace {

// --- Giving the terminal back from a signal handler -------------------------
//
// A signal handler can reach no Platform, so the little it needs to put the
// terminal right is kept here, prepared while the terminal is opened: the
// terminal modes from before, and the escape sequences that leave the
// alternate screen and reset attributes, keypad and cursor. Only
// async-signal-safe calls use it.
struct EmergencyRestore {
    volatile std::sig_atomic_t armed = 0;
    int fd = -1;
    termios modes{};
    std::array<char, 512> sequence{};
    std::size_t length = 0;
};

EmergencyRestore emergency;

// The first three end the program; the others are crashes.
constexpr std::array<int, 7> kHandledSignals = {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

void emergency_restore() {
    if (emergency.armed == 0) return;
    emergency.armed = 0;
    std::size_t done = 0;
    while (done < emergency.length) {
        const ssize_t n = ::write(emergency.fd, emergency.sequence.data() + done, emergency.length - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::tcsetattr(emergency.fd, TCSADRAIN, &emergency.modes);
}

extern "C" void on_fatal_signal(int sig) {
    const int saved_errno = errno;
    emergency_restore();
    // Die of the same signal, so that the parent sees the conventional status.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    errno = saved_errno;
}

extern "C" void on_exit_restore() {
    emergency_restore();
}

void append_capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    const std::size_t n = std::strlen(value);
    if (emergency.length + n > emergency.sequence.size()) return;
    std::memcpy(emergency.sequence.data() + emergency.length, value, n);
    emergency.length += n;
}

// The library draws its glyphs through the character type of the locale; the
// glyphs of code page 437 need UTF-8.
void choose_utf8_locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr && std::string_view(nl_langinfo(CODESET)) == "UTF-8")
            return;
    }
}

// Sequences that terminals commonly send for the keys the program knows, in
// case the terminal description lacks some of them or names them by a key the
// program does not know (the linux description's own name for "\033[Z").
void define_common_keys() {
    for (const KeySequence& b : terminal_common_key_sequences()) {
        const int defined = key_defined(b.sequence);
        if (defined < 0) continue;  // the start of a longer sequence
        if (defined == 0 ||
            terminal_decode_key(true, static_cast<uint32_t>(defined)).kind == KeyKind::ignored)
            define_key(b.sequence, b.key);
    }
}

void set_cursor_visibility(Platform& p, int visibility) {
    if (visibility == p.shown_cursor_visibility) return;
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    p.shown_cursor_visibility = visibility;
}

std::size_t screen_bytes(const Platform& p) {
    if (p.rows <= 0 || p.cols <= 0) return 0;
    return std::min(static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols) * 2,
                    PLATFORM_CELL_BYTES);
}

void set_style(cchar_t& cell, uint8_t byte, uint8_t attr, const Platform& p) {
    const CellStyle style = terminal_cell_style(attr, p.depth, p.mode == 2 || p.mode == 7);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    const std::array<wchar_t, 2> text = {static_cast<wchar_t>(cp437_to_unicode(byte)), L'\0'};
    setcchar(&cell, text.data(), attrs, style.pair, nullptr);
}

// The report that came right after an Esc, when it is already there: the
// library hands out an Esc once the Esc delay has passed without the rest of a
// known sequence, keeping what did come. Nothing when no report is waiting.
std::optional<LibraryReport> report_after_esc() {
    nodelay(stdscr, TRUE);
    wint_t value = 0;
    const int status = wget_wch(stdscr, &value);
    if (status == ERR) return std::nullopt;
    return LibraryReport{status == KEY_CODE_YES, static_cast<uint32_t>(value)};
}

// Reads keys from the terminal until one means something to the program, and
// queues its bytes. With `wait` false it gives up as soon as no key is typed.
// False when nothing was queued.
bool fetch_key(Platform& p, bool wait) {
    if (!p.open || p.input_ended) return false;
    for (;;) {
        terminal_platform_present(p);
        LibraryReport report;
        if (p.report_ahead) {
            report = *p.report_ahead;
            p.report_ahead.reset();
        } else {
            nodelay(stdscr, wait ? FALSE : TRUE);
            wint_t value = 0;
            errno = 0;
            const int status = wget_wch(stdscr, &value);
            if (status == ERR) {
                if (!wait) return false;
                if (errno == EINTR) continue;
                p.input_ended = true;  // end of file or a read error: the terminal is gone
                return false;
            }
            report = {status == KEY_CODE_YES, static_cast<uint32_t>(value)};
        }
        DecodedKey key = terminal_decode_key(report.function_key, report.value);
        if (!report.function_key && report.value == keys::ESC) {
            // Esc and a letter within the Esc delay is Alt and that letter;
            // anything else after it is the next key.
            if (const std::optional<LibraryReport> next = report_after_esc()) {
                if (const std::optional<DecodedKey> alt =
                        terminal_decode_alt(next->function_key, next->value)) {
                    key = *alt;
                } else {
                    p.report_ahead = next;
                }
            }
        }
        switch (key.kind) {
            case KeyKind::ignored:
                continue;
            case KeyKind::resize:
                p.repaint_all = true;
                continue;
            case KeyKind::repaint:
                // Whatever else wrote to the terminal goes: the next
                // presentation clears it and draws every cell again.
                p.repaint_all = true;
                clearok(curscr, TRUE);
                continue;
            case KeyKind::code:
                p.pending_keys.push_back(key.value);
                return true;
            case KeyKind::extended:
                p.pending_keys.push_back(keys::EXTENDED);
                p.pending_keys.push_back(key.value);
                return true;
        }
    }
}

}  // namespace

Platform::Platform() {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = ' ';
        cells[i + 1] = 0x07;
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
    if (::isatty(STDIN_FILENO) == 0) return fail("standard input is not a terminal");
    if (::isatty(STDOUT_FILENO) == 0) return fail("standard output is not a terminal");
    if (emergency.armed != 0) return fail("the terminal is already in use");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return fail("TERM is not set");

    termios modes{};
    if (::tcgetattr(STDOUT_FILENO, &modes) != 0) return fail("the terminal modes cannot be read");

    // Look the terminal type up before anything is sent to the terminal.
    switch (terminal_type_lookup(term, STDOUT_FILENO)) {
        case TerminalTypeLookup::usable:
            break;
        case TerminalTypeLookup::unknown:
            return fail("the terminal type \"" + std::string(term) + "\" is not known");
        case TerminalTypeLookup::not_addressable:
            return fail("the terminal type \"" + std::string(term) + "\" cannot place the cursor");
    }

    auto p = std::make_unique<Platform>();

    // Our handlers go in first: the library leaves signals alone that already
    // have a handler (it still handles SIGWINCH and SIGTSTP itself).
    emergency.fd = STDOUT_FILENO;
    emergency.modes = modes;
    emergency.length = 0;
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
        sigaction(kHandledSignals[i], nullptr, &p->previous_actions[i]);
        // A signal the program was started to ignore (nohup) stays ignored.
        if (p->previous_actions[i].sa_handler == SIG_IGN && i < 3) continue;
        sigaction(kHandledSignals[i], &action, nullptr);
    }
    auto unhook = [&p]() {
        for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
            sigaction(kHandledSignals[i], &p->previous_actions[i], nullptr);
    };

    choose_utf8_locale();
    p->terminal = newterm(term, stdout, stdin);
    if (p->terminal == nullptr) {
        unhook();
        return fail("the terminal type \"" + std::string(term) + "\" is not known");
    }
    set_term(p->terminal);

    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmkx");
    append_capability("rmcup");
    static bool exit_hook_installed = false;
    if (!exit_hook_installed) exit_hook_installed = std::atexit(on_exit_restore) == 0;
    emergency.armed = 1;
    p->open = true;

    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    set_escdelay(25);
    define_common_keys();

    if (has_colors()) {
        start_color();
        p->depth = terminal_colour_depth(true, COLORS, COLOR_PAIRS);
        if (p->depth != ColourDepth::none) {
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);
            for (int pair = 1; pair < terminal_pair_count(p->depth); ++pair) {
                const PairColours colours = terminal_pair_colours(static_cast<int16_t>(pair), p->depth);
                init_pair(static_cast<short>(pair), colours.fg, colours.bg);
            }
        }
    }
    bkgdset(' ' | COLOR_PAIR(0));
    erase();
    return p;
}

void terminal_platform_close(Platform& p) {
    if (!p.open) return;
    p.open = false;
    endwin();
    delscreen(p.terminal);
    p.terminal = nullptr;
    emergency.armed = 0;
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
        sigaction(kHandledSignals[i], &p.previous_actions[i], nullptr);
    std::fflush(stdout);
}

void terminal_platform_present(Platform& p) {
    if (!p.open) return;
    const std::size_t bytes = screen_bytes(p);
    if (p.shown.size() != bytes) {
        p.shown.assign(bytes, 0);
        p.repaint_all = true;
    }
    int lines = 0;
    int columns = 0;
    getmaxyx(stdscr, lines, columns);
    const int rows = bytes == 0 ? 0 : std::min<int>(p.rows, lines);
    const int cols = bytes == 0 ? 0 : std::min<int>(p.cols, columns);
    if (p.repaint_all) erase();

    std::vector<cchar_t> run(static_cast<std::size_t>(std::max(cols, 0)));
    for (int r = 0; r < rows; ++r) {
        const std::size_t row_start = static_cast<std::size_t>(r) * static_cast<std::size_t>(p.cols) * 2;
        int c = 0;
        while (c < cols) {
            auto changed = [&](int col) {
                const std::size_t at = row_start + static_cast<std::size_t>(col) * 2;
                return p.repaint_all || p.cells[at] != p.shown[at] || p.cells[at + 1] != p.shown[at + 1];
            };
            if (!changed(c)) {
                ++c;
                continue;
            }
            const int first = c;
            std::size_t n = 0;
            while (c < cols && changed(c)) {
                const std::size_t at = row_start + static_cast<std::size_t>(c) * 2;
                set_style(run[n++], p.cells[at], p.cells[at + 1], p);
                p.shown[at] = p.cells[at];
                p.shown[at + 1] = p.cells[at + 1];
                ++c;
            }
            mvwadd_wchnstr(stdscr, r, first, run.data(), static_cast<int>(n));
        }
    }
    p.repaint_all = false;

    const bool on_screen =
        p.cursor.col >= 0 && p.cursor.row >= 0 && p.cursor.col < cols && p.cursor.row < rows;
    const int visibility = on_screen ? terminal_cursor_visibility(p.cursor.start, p.cursor.end) : 0;
    set_cursor_visibility(p, visibility);
    if (on_screen) wmove(stdscr, p.cursor.row, p.cursor.col);
    wnoutrefresh(stdscr);
    doupdate();
}

// --- Video ------------------------------------------------------------------

VideoModePage platform_video_get_mode(Platform& p) {
    return {p.mode, 0};
}

void platform_video_set_mode(Platform& p, int16_t mode) {
    if (mode != p.mode) p.repaint_all = true;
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
    p.repaint_all = true;
}

int16_t platform_video_rows(Platform& p) {
    return p.rows;
}
int16_t platform_video_cols(Platform& p) {
    return p.cols;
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

// --- Keyboard ---------------------------------------------------------------

int platform_key_read(Platform& p) {
    if (p.pending_keys.empty() && !fetch_key(p, true)) return PLATFORM_INPUT_ENDED;
    const int byte = p.pending_keys.front();
    p.pending_keys.pop_front();
    return byte;
}

bool platform_key_waiting(Platform& p) {
    return !p.pending_keys.empty() || fetch_key(p, false);
}

// --- Console ----------------------------------------------------------------

void platform_console_clear(Platform& p) {
    const std::size_t bytes = screen_bytes(p);
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        p.cells[i] = ' ';
        p.cells[i + 1] = 0x07;
    }
    p.cursor.col = 0;
    p.cursor.row = 0;
}

void platform_bell(Platform& p) {
    if (p.open) beep();
}
