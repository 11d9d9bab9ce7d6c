// The terminal back end's input: keys and mouse reports read from the
// terminal, decoded into the PC's key codes, scan codes and mouse events, and
// queued in the order they came.
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <span>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal_platform.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_terminfo.h"

namespace {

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
            if (errno == EINTR) {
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
    if (on) terminal_emergency_mouse(true);
    terminal_write(p.out_fd, on ? MOUSE_REPORTS_ON : MOUSE_REPORTS_OFF);
    p.mouse_reporting = on;
    if (!on) terminal_emergency_mouse(false);
}

