// Terminal back end over ncursesw: see terminal_platform.h.
#include "platform/terminal_platform.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <span>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal_terminfo.h"

namespace {

// --- Giving the terminal back from a signal handler -------------------------
//
// A signal handler can reach no Platform, so the little it needs to put the
// terminal right is kept here, prepared while the terminal is opened: the
// terminal modes from before and the program's own, the escape sequences that
// leave the alternate screen and reset attributes, keypad and cursor, and the
// ones that take the terminal again after a stop. Only async-signal-safe calls
// use it.
struct EmergencyRestore {
    volatile std::sig_atomic_t armed = 0;
    volatile std::sig_atomic_t repaint = 0;   // set when the program continues after a stop
    volatile std::sig_atomic_t mouse_on = 0;  // mouse reports are on: turned off with the rest
    int fd = -1;
    termios modes{};
    termios program_modes{};  // taken at a stop, given back on continuing
    std::array<char, 512> sequence{};
    std::size_t length = 0;
    std::array<char, 512> resume{};
    std::size_t resume_length = 0;
};

EmergencyRestore emergency;

// The stack the crash handlers run on: a stack overflow leaves no room on the
// program's own.
constexpr std::size_t kSignalStackBytes = 64 * 1024;
alignas(16) std::array<std::byte, kSignalStackBytes> signal_stack;

struct SignalKind {
    int number;
    HandledSignal::Kind kind;
};
constexpr std::array<SignalKind, 8> kHandledSignals = {{
    {SIGTERM, HandledSignal::Kind::ends},
    {SIGHUP, HandledSignal::Kind::ends},
    {SIGINT, HandledSignal::Kind::ends},
    {SIGTSTP, HandledSignal::Kind::stops},
    {SIGSEGV, HandledSignal::Kind::crash},
    {SIGABRT, HandledSignal::Kind::crash},
    {SIGBUS, HandledSignal::Kind::crash},
    {SIGFPE, HandledSignal::Kind::crash},
}};

// The signals held back while the terminal is written to.
sigset_t writing_mask() {
    sigset_t set;
    sigemptyset(&set);
    for (const SignalKind& s : kHandledSignals)
        if (s.kind != HandledSignal::Kind::crash) sigaddset(&set, s.number);
    return set;
}

void write_fully(int fd, const char* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
}

void mouse_reports_off_now() {
    if (emergency.mouse_on != 0)
        write_fully(emergency.fd, MOUSE_REPORTS_OFF.data(), MOUSE_REPORTS_OFF.size());
}

// Mouse reports off, the restoring sequence, and the terminal's own modes.
void give_terminal_back() {
    mouse_reports_off_now();
    write_fully(emergency.fd, emergency.sequence.data(), emergency.length);
    ::tcsetattr(emergency.fd, TCSADRAIN, &emergency.modes);
}

void emergency_restore() {
    if (emergency.armed == 0) return;
    emergency.armed = 0;
    give_terminal_back();
    emergency.mouse_on = 0;
}

extern "C" void on_fatal_signal(int sig) {
    const int saved_errno = errno;
    emergency_restore();
    // Die of the same signal, so that the parent sees the conventional status.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    errno = saved_errno;
}

// Stop: give the terminal back, stop, and on continuing take it again; the
// next presentation repaints the whole screen.
extern "C" void on_stop_signal(int sig) {
    const int saved_errno = errno;
    if (emergency.armed != 0) {
        ::tcgetattr(emergency.fd, &emergency.program_modes);
        give_terminal_back();
    }
    struct sigaction stop {};
    struct sigaction ours {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(sig, &stop, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &only, &before);
    std::raise(sig);  // stops here until continued
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(sig, &ours, nullptr);
    if (emergency.armed != 0) {
        ::tcsetattr(emergency.fd, TCSADRAIN, &emergency.program_modes);
        write_fully(emergency.fd, emergency.resume.data(), emergency.resume_length);
        if (emergency.mouse_on != 0)
            write_fully(emergency.fd, MOUSE_REPORTS_ON.data(), MOUSE_REPORTS_ON.size());
        emergency.repaint = 1;
    }
    errno = saved_errno;
}

extern "C" void on_exit_restore() {
    emergency_restore();
}

void append(std::array<char, 512>& to, std::size_t& length, const std::string& value) {
    if (length + value.size() > to.size()) return;
    std::memcpy(to.data() + length, value.data(), value.size());
    length += value.size();
}

// Writes bytes to the terminal with the ending and stopping signals held back,
// so that a signal never finds an escape sequence half-written; a signal that
// came meanwhile is handled as soon as the bytes are out.
void write_terminal(std::string_view bytes) {
    if (bytes.empty()) return;
    const sigset_t mask = writing_mask();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &mask, &before);
    write_fully(STDOUT_FILENO, bytes.data(), bytes.size());
    sigprocmask(SIG_SETMASK, &before, nullptr);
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

std::size_t screen_bytes(const Platform& p) {
    if (p.rows <= 0 || p.cols <= 0) return 0;
    return std::min(static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols) * 2,
                    PLATFORM_CELL_BYTES);
}

void install_signal_handlers(Platform& p) {
    stack_t stack{};
    stack.ss_sp = signal_stack.data();
    stack.ss_size = signal_stack.size();
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
        HandledSignal& slot = p.signals[i];
        slot.number = kHandledSignals[i].number;
        slot.kind = kHandledSignals[i].kind;
        sigaction(slot.number, nullptr, &slot.previous);
        // A signal the program was started to ignore (nohup) stays ignored.
        slot.installed = !(slot.previous.sa_handler == SIG_IGN && slot.kind != HandledSignal::Kind::crash);
        if (!slot.installed) continue;
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        if (slot.kind == HandledSignal::Kind::stops) {
            action.sa_handler = on_stop_signal;  // no SA_RESTART: the key read comes back to repaint
        } else {
            action.sa_handler = on_fatal_signal;
            if (slot.kind == HandledSignal::Kind::crash) action.sa_flags = SA_ONSTACK;
        }
        sigaction(slot.number, &action, nullptr);
    }
}

void remove_signal_handlers(Platform& p) {
    for (HandledSignal& slot : p.signals) {
        if (slot.installed) sigaction(slot.number, &slot.previous, nullptr);
        slot.installed = false;
    }
}

// How long the rest of a mouse report may take to come once it has begun.
constexpr int kMouseReportWaitMs = 100;

// The next report of the terminal library: one put back first, else one from
// the terminal, waiting up to wait_ms milliseconds (0: only one already
// there; negative: as long as it takes). Nothing when none came in time or
// the read failed.
std::optional<LibraryReport> next_report(Platform& p, int wait_ms) {
    if (!p.reports_ahead.empty()) {
        const LibraryReport report = p.reports_ahead.front();
        p.reports_ahead.pop_front();
        return report;
    }
    wtimeout(p.input, wait_ms);
    wint_t value = 0;
    const int status = wget_wch(p.input, &value);
    if (status == ERR) return std::nullopt;
    return LibraryReport{status == KEY_CODE_YES, static_cast<uint32_t>(value)};
}

// Puts characters back, in their order, ahead of everything not yet read.
void put_back(Platform& p, std::span<const uint32_t> characters) {
    for (std::size_t i = characters.size(); i > 0; --i)
        p.reports_ahead.push_front(LibraryReport{false, characters[i - 1]});
}

int64_t now_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// After an Esc and a "[": reads the rest of a mouse report, if one begins
// there. True when the Esc began a report, which is then used up (queued as
// an event when it is one the program takes, else dropped); false when it did
// not: the characters read are put back and the Esc is a key of its own.
bool take_mouse_report(Platform& p) {
    std::vector<uint32_t> sequence = {'['};
    for (;;) {
        const MouseDecode decoded = terminal_decode_mouse(sequence);
        if (decoded.sequence == MouseSequence::not_mouse) {
            put_back(p, sequence);
            return false;
        }
        if (decoded.sequence == MouseSequence::complete) {
            put_back(p, std::span<const uint32_t>(sequence).subspan(decoded.length));
            if (!decoded.report || !p.mouse_reporting) return true;
            const MouseReport& r = *decoded.report;
            if (r.col >= p.cols || r.row >= p.rows) return true;  // outside the cell screen
            const MouseAction action = terminal_click_action(p.clicks, r.action, r.col, r.row, now_ms());
            p.pending_mouse.push_back(
                MouseEvent{action, static_cast<int16_t>(r.col), static_cast<int16_t>(r.row)});
            p.pending_keys.push_back(PLATFORM_INPUT_MOUSE);
            return true;
        }
        const std::optional<LibraryReport> more = next_report(p, kMouseReportWaitMs);
        if (more && !more->function_key) {
            sequence.push_back(more->value);
            continue;
        }
        // Cut short: by a key the library knows, or by silence.
        if (more) p.reports_ahead.push_front(*more);
        if (sequence.size() == 1) {
            put_back(p, sequence);
            return false;
        }
        return true;  // the beginning of a report: dropped
    }
}

// The library must not take mouse reports for a key of its own (the mouse key
// of the terminal description): the back end decodes them.
void forget_mouse_key() {
    const std::string kmous = terminal_capability("kmous");
    if (!kmous.empty()) define_key(kmous.c_str(), 0);
    for (const char* sequence : {"\033[M", "\033[<"}) {
        if (key_defined(sequence) == KEY_MOUSE) define_key(sequence, 0);
    }
}

// Whether standard input reports a hang-up or an error.
bool terminal_hung_up() {
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&pfd, 1, 0) <= 0) return false;
    return (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Reads keys from the terminal until one means something to the program, and
// queues its bytes. With `wait` false it gives up as soon as no key is typed.
// False when nothing was queued.
bool fetch_key(Platform& p, bool wait) {
    if (!p.open || p.input_ended) return false;
    int spurious = 0;
    for (;;) {
        terminal_platform_present(p);
        errno = 0;
        const std::optional<LibraryReport> got = next_report(p, wait ? -1 : 0);
        if (!got) {
            if (!wait) return false;
            // Interrupted, or back from a stop (the read failed then too).
            if (errno == EINTR || emergency.repaint != 0) {
                spurious = 0;
                continue;
            }
            // After an interrupted read the library may fail once more
            // without reading; the terminal is gone only when it says so.
            if (++spurious < 3 && !terminal_hung_up()) continue;
            p.input_ended = true;  // end of file or a read error: the terminal is gone
            return false;
        }
        const LibraryReport report = *got;
        DecodedKey key = terminal_decode_key(report.function_key, report.value);
        if (!report.function_key && report.value == keys::ESC) {
            // Esc and a letter within the Esc delay is Alt and that letter; Esc
            // and "[" may begin a mouse report; anything else after it is the
            // next key.
            if (const std::optional<LibraryReport> next = next_report(p, 0)) {
                if (!next->function_key && next->value == '[') {
                    if (take_mouse_report(p)) {
                        if (!p.pending_keys.empty()) return true;
                        continue;
                    }
                } else if (const std::optional<DecodedKey> alt =
                               terminal_decode_alt(next->function_key, next->value)) {
                    key = *alt;
                } else {
                    p.reports_ahead.push_front(*next);
                }
            }
        }
        switch (key.kind) {
            case KeyKind::ignored:
                continue;
            case KeyKind::resize:
                continue;  // the presentation finds the new size itself
            case KeyKind::repaint:
                // Whatever else wrote to the terminal goes: the next
                // presentation clears it and draws every cell again.
                terminal_invalidate(p.frame);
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
    // have a handler (it still handles SIGWINCH itself). What the library sends
    // while it sets the terminal up is written with the signals held back too.
    emergency.fd = STDOUT_FILENO;
    emergency.modes = modes;
    emergency.length = 0;
    emergency.resume_length = 0;
    emergency.repaint = 0;
    install_signal_handlers(*p);
    const sigset_t mask = writing_mask();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &mask, &before);

    choose_utf8_locale();
    p->terminal = newterm(term, stdout, stdin);
    if (p->terminal == nullptr) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        remove_signal_handlers(*p);
        return fail("the terminal type \"" + std::string(term) + "\" is not known");
    }
    set_term(p->terminal);

    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    set_escdelay(25);
    p->input = newpad(1, 1);
    keypad(p->input, TRUE);
    p->mouse_capable = terminal_reports_mouse(term, !terminal_capability("kmous").empty());
    forget_mouse_key();
    define_common_keys();

    int colours = 0;
    if (has_colors()) {
        start_color();
        p->depth = terminal_colour_depth(true, COLORS, COLOR_PAIRS);
        colours = p->depth == ColourDepth::sixteen ? 16 : p->depth == ColourDepth::eight ? 8 : 0;
    }
    p->caps = terminal_caps_current(colours);
    // The cells go out in the user's own character set, whatever locale the
    // library reads keys in.
    terminal_caps_use_locale(p->caps, terminal_user_codeset());

    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        append(emergency.sequence, emergency.length, terminal_capability(name));
    for (const char* name : {"smcup", "smkx"})
        append(emergency.resume, emergency.resume_length, terminal_capability(name));

    static bool exit_hook_installed = false;
    if (!exit_hook_installed) exit_hook_installed = std::atexit(on_exit_restore) == 0;
    emergency.armed = 1;
    p->open = true;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return p;
}

void terminal_platform_close(Platform& p) {
    if (!p.open) return;
    const sigset_t mask = writing_mask();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &mask, &before);
    p.open = false;
    if (p.mouse_reporting) {
        write_fully(STDOUT_FILENO, MOUSE_REPORTS_OFF.data(), MOUSE_REPORTS_OFF.size());
        p.mouse_reporting = false;
        emergency.mouse_on = 0;
    }
    // The library does not know the attributes and cursor the back end left.
    std::string reset = p.caps.sgr0 + p.caps.cnorm;
    write_fully(STDOUT_FILENO, reset.data(), reset.size());
    delwin(p.input);
    p.input = nullptr;
    endwin();
    delscreen(p.terminal);
    p.terminal = nullptr;
    emergency.armed = 0;
    std::fflush(stdout);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    remove_signal_handlers(p);
}

void terminal_platform_present(Platform& p) {
    if (!p.open) return;
    if (emergency.repaint != 0) {
        emergency.repaint = 0;
        terminal_invalidate(p.frame);
    }
    const std::size_t bytes = screen_bytes(p);
    // The size is asked of the terminal itself: the library learns of a
    // change only when it refreshes, which it never does here.
    int lines = 0;
    int columns = 0;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        lines = size.ws_row;
        columns = size.ws_col;
    } else {
        getmaxyx(stdscr, lines, columns);
    }
    // A terminal that changed size may have moved or dropped what it showed.
    if (lines != p.terminal_lines || columns != p.terminal_cols) {
        p.terminal_lines = lines;
        p.terminal_cols = columns;
        terminal_invalidate(p.frame);
    }
    FrameInput in;
    in.cells = std::span<const uint8_t>(p.cells.data(), bytes);
    in.screen_cols = p.cols;
    in.rows = bytes == 0 ? 0 : std::min<int>(p.rows, lines);
    in.cols = bytes == 0 ? 0 : std::min<int>(p.cols, columns);
    in.cursor = p.cursor;
    in.depth = p.depth;
    in.monochrome = p.mode == 2 || p.mode == 7;
    in.terminal_rows = lines;
    write_terminal(terminal_present_frame(p.frame, in, p.caps));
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

bool platform_key_waiting(Platform& p) {
    return !p.pending_keys.empty() || fetch_key(p, false);
}

int platform_input_read(Platform& p, MouseEvent& mouse) {
    if (p.pending_keys.empty() && !fetch_key(p, true)) return PLATFORM_INPUT_ENDED;
    const int byte = p.pending_keys.front();
    p.pending_keys.pop_front();
    if (byte == PLATFORM_INPUT_MOUSE) {
        mouse = p.pending_mouse.front();
        p.pending_mouse.pop_front();
    }
    return byte;
}

void platform_mouse_enable(Platform& p, bool on) {
    if (!p.open || !p.mouse_capable || on == p.mouse_reporting) return;
    // Armed before the reports go on, so that no way out misses them.
    if (on) emergency.mouse_on = 1;
    write_terminal(on ? MOUSE_REPORTS_ON : MOUSE_REPORTS_OFF);
    p.mouse_reporting = on;
    if (!on) emergency.mouse_on = 0;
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

// The terminal keeps no transcript of the console's text.
void platform_console_note(Platform&, std::string_view) {}

void platform_bell(Platform& p) {
    if (p.open) write_terminal(p.caps.bel.empty() ? std::string_view("\a") : std::string_view(p.caps.bel));
}
