// The terminal back end's input: the bytes the terminal sends are read here,
// decoded by terminal_input.h into key codes, scan codes and mouse reports,
// and queued in the order they came. The decoder is given the terminal's own
// key strings (kcuu1 and the like) and the character set as data when the
// terminal is opened (terminal_platform.cpp).
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal_input.h"
#include "platform/terminal_platform.h"
#include "platform/terminal_signals.h"

namespace {

// Queues one decoded event for the program; a mouse report only while
// reports are on and inside the cell screen.
void queue_event(Platform& p, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::code:
            p.pending_keys.push_back(e.value);
            return;
        case InputEvent::Kind::extended:
            p.pending_keys.push_back(keys::EXTENDED);
            p.pending_keys.push_back(e.value);
            return;
        case InputEvent::Kind::repaint:
            // Whatever else wrote to the terminal goes: the next presentation
            // clears it and draws every cell again.
            terminal_invalidate(p.frame);
            return;
        case InputEvent::Kind::mouse: {
            const MouseReport& r = e.mouse;
            if (!p.mouse_reporting || r.col >= p.cols || r.row >= p.rows) return;
            const MouseAction action = terminal_click_action(p.clicks, r.action, r.col, r.row, terminal_now_ms());
            p.pending_mouse.push_back(
                MouseEvent{action, static_cast<int16_t>(r.col), static_cast<int16_t>(r.row)});
            p.pending_keys.push_back(PLATFORM_INPUT_MOUSE);
            return;
        }
    }
}

void queue_events(Platform& p, std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) queue_event(p, e);
    events.clear();
}

enum class ReadResult { bytes, nothing, interrupted, ended };

// Waits up to wait_ms (negative: as long as it takes) for bytes from the
// terminal and feeds what came to the decoder. Only end of file or a read
// error is the terminal gone; a byte the decoder cannot use never is.
ReadResult read_terminal(Platform& p, int wait_ms, std::vector<InputEvent>& events) {
    std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {terminal_emergency_wake_fd(), POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds[1].fd < 0 ? 1 : 2, wait_ms);
    if (ready < 0) return errno == EINTR ? ReadResult::interrupted : ReadResult::ended;
    if (ready == 0) return ReadResult::nothing;
    if (fds[1].revents != 0) {
        terminal_emergency_drain_wake();
        return ReadResult::interrupted;
    }
    std::array<uint8_t, 256> buffer{};
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ReadResult::interrupted;
    if (n <= 0) return ReadResult::ended;
    const int64_t now = terminal_now_ms();
    if (now - p.input_at_ms > TERMINAL_BATCH_GAP_MS) p.bell_rung = false;  // a new batch of keys
    p.input_at_ms = now;
    for (ssize_t i = 0; i < n; ++i)
        terminal_input_feed(p.decoder, buffer[static_cast<std::size_t>(i)], events);
    return ReadResult::bytes;
}

// Reads from the terminal until something is queued for the program. With
// `wait` false it gives up as soon as nothing more has come. False when
// nothing was queued.
bool fetch_input(Platform& p, bool wait) {
    if (!p.open || p.input_ended) return false;
    std::vector<InputEvent> events;
    for (;;) {
        terminal_platform_present(p);
        const bool pending = terminal_input_pending(p.decoder);
        const int wait_ms = pending ? INPUT_ESC_DELAY_MS : wait ? -1 : 0;
        switch (read_terminal(p, wait_ms, events)) {
            case ReadResult::bytes:
                break;
            case ReadResult::nothing:
                if (pending) {
                    terminal_input_timeout(p.decoder, events);
                    break;
                }
                if (!wait) return false;
                continue;
            case ReadResult::interrupted:
                continue;  // a signal: the presentation repaints what it asks for
            case ReadResult::ended:
                p.input_ended = true;
                return false;
        }
        queue_events(p, events);
        if (!p.pending_keys.empty()) return true;
    }
}

}  // namespace

bool platform_key_waiting(Platform& p) {
    return !p.pending_keys.empty() || fetch_input(p, false);
}

int platform_input_read(Platform& p, MouseEvent& mouse) {
    if (p.pending_keys.empty() && !fetch_input(p, true)) return PLATFORM_INPUT_ENDED;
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
