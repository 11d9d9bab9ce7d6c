// The terminal back end's signals: the table of handled signals, their
// handlers, and the emergency restore they share with the exit hook. A signal
// handler can reach no Platform, so what it needs is kept in one record here,
// prepared while the terminal is opened; the handlers use only
// async-signal-safe calls on it.
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/terminal_mapping.h"

namespace {

struct EmergencyRestore {
    volatile std::sig_atomic_t armed = 0;
    volatile std::sig_atomic_t repaint = 0;   // set when the program continues after a stop
    volatile std::sig_atomic_t mouse_on = 0;  // mouse reports are on: turned off with the rest
    volatile std::sig_atomic_t writing = 0;   // a frame is being written and may be cut short
    int fd = -1;
    int wake_read = -1;  // a pipe the handlers write a byte to, so that the key wait wakes
    int wake_write = -1;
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

// How a signal is held while the terminal is written to: back until the
// write is whole (it would end or stop the program inside a sequence), or
// let through (a resize, a crash; and SIGTTIN and SIGTTOU, which a held
// signal would turn into no stop at all: set from the background with
// SIGTTOU held, the terminal's modes change under the shell).
enum class WhileWriting { held, let_through };

struct SignalEntry {
    int number;
    SignalKind kind;
    WhileWriting writing;
};

constexpr SignalEntry ends(int number) {
    return {number, SignalKind::ends, WhileWriting::held};
}
constexpr SignalEntry crash(int number) {
    return {number, SignalKind::crash, WhileWriting::let_through};
}

// Every signal whose default action ends or stops the program, but SIGKILL
// and SIGSTOP, which cannot be caught, and SIGXFSZ, which the program ignores
// so that a file grown past its limit is a failed save; the real-time
// signals, which are not constants, are added when the table is first asked
// for. SIGTTIN and SIGTTOU stop a program in the background that reads from
// or sets the terminal: it is given back first, as for SIGTSTP. SIGWINCH is
// ours so that a resize wakes the key wait.
constexpr std::array kFixedSignals = {
    ends(SIGTERM),
    ends(SIGHUP),
    ends(SIGINT),
    ends(SIGQUIT),
    ends(SIGUSR1),
    ends(SIGUSR2),
    ends(SIGALRM),
    ends(SIGVTALRM),
    ends(SIGPROF),
    ends(SIGPWR),
    ends(SIGPIPE),
    ends(SIGIO),
    ends(SIGSTKFLT),
    SignalEntry{SIGTSTP, SignalKind::stops, WhileWriting::held},
    SignalEntry{SIGTTIN, SignalKind::stops, WhileWriting::let_through},
    SignalEntry{SIGTTOU, SignalKind::stops, WhileWriting::let_through},
    crash(SIGSEGV),
    crash(SIGABRT),
    crash(SIGBUS),
    crash(SIGFPE),
    crash(SIGILL),
    crash(SIGTRAP),
    crash(SIGSYS),
    crash(SIGXCPU),
    SignalEntry{SIGWINCH, SignalKind::resize, WhileWriting::let_through},
};

const std::vector<SignalEntry>& handled_signals() {
    static const std::vector<SignalEntry> table = [] {
        std::vector<SignalEntry> all(kFixedSignals.begin(), kFixedSignals.end());
        for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(ends(sig));
        return all;
    }();
    return table;
}

// The signals held back while the terminal is written to.
sigset_t writing_mask() {
    sigset_t set;
    sigemptyset(&set);
    for (const SignalEntry& s : handled_signals())
        if (s.writing == WhileWriting::held) sigaddset(&set, s.number);
    return set;
}

// Writes as much of `bytes` as the terminal takes by `deadline`; true when
// all of it went. The emergency restore must not hang on a terminal that
// reads nothing.
bool write_by(int fd, std::string_view bytes, int64_t deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        const int64_t left = deadline - terminal_now_ms();
        if (left <= 0) return false;
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(left));
    }
    return true;
}

// Whether the terminal has read every byte written to it by `deadline`;
// true where the system cannot tell.
bool drained_by(int fd, int64_t deadline) {
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
        if (terminal_now_ms() >= deadline) return false;
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

// How long the terminal is given to read the bytes that give it back.
constexpr int kGiveBackWaitMs = 1000;
constexpr std::string_view kMayNeedReset =
    "versifier: the terminal did not read the bytes that restore its screen; the screen may need `reset`\n";
// CAN: ends an escape sequence that a frame cut short left open.
constexpr char kCancel = 0x18;

// Told where it cannot hold the program: standard error is often the very
// terminal that reads nothing.
void tell_may_need_reset() {
    pollfd pfd{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&pfd, 1, 0) == 1 && (pfd.revents & POLLOUT) != 0)
        (void)!::write(STDERR_FILENO, kMayNeedReset.data(), kMayNeedReset.size());
}

// Runs `step` with signal `sig` at `disposition` (SIG_DFL, SIG_IGN) and
// unblocked, then puts back the handler and the mask there were before.
template <typename Step>
void with_action(int sig, void (*disposition)(int), Step step) {
    struct sigaction during {};
    struct sigaction ours {};
    during.sa_handler = disposition;
    sigemptyset(&during.sa_mask);
    sigaction(sig, &during, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &only, &before);
    step();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(sig, &ours, nullptr);
}

// Mouse reports off, the restoring sequence, and the terminal's own modes,
// the bytes given a bounded time to be read; the modes are set back in any
// case. SIGTTOU is ignored meanwhile: a program stopped or in the background
// must not be stopped again by its own restore.
void give_terminal_back() {
    with_action(SIGTTOU, SIG_IGN, [] {
        const int64_t deadline = terminal_now_ms() + kGiveBackWaitMs;
        bool read = true;
        if (emergency.writing != 0) read = write_by(emergency.fd, std::string_view(&kCancel, 1), deadline);
        if (emergency.mouse_on != 0) read = write_by(emergency.fd, MOUSE_REPORTS_OFF, deadline) && read;
        read = write_by(emergency.fd, std::string_view(emergency.sequence.data(), emergency.length), deadline) &&
               read;
        read = read && drained_by(emergency.fd, deadline);
        ::tcsetattr(emergency.fd, TCSANOW, &emergency.modes);
        if (!read) tell_may_need_reset();
    });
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
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(sig);
    errno = saved_errno;
}

void wake_key_wait() {
    if (emergency.wake_write < 0) return;
    const char byte = 0;
    (void)!::write(emergency.wake_write, &byte, 1);
}

extern "C" void on_resize_signal(int) {
    const int saved_errno = errno;
    wake_key_wait();
    errno = saved_errno;
}

// Takes the terminal again after a stop; the next presentation repaints.
void take_terminal_again() {
    // Continued in the background (`bg`), the program waits here, stopped by
    // SIGTTOU's default action, until it is brought to the foreground: it
    // never takes the terminal from the shell, and no handler of ours runs
    // inside this one. TCSANOW: never waits on a terminal that reads nothing.
    with_action(SIGTTOU, SIG_DFL, [] {
        while (::tcsetattr(emergency.fd, TCSANOW, &emergency.program_modes) != 0 && errno == EINTR) {
        }
    });
    const int64_t deadline = terminal_now_ms() + kGiveBackWaitMs;
    write_by(emergency.fd, std::string_view(emergency.resume.data(), emergency.resume_length), deadline);
    if (emergency.mouse_on != 0) write_by(emergency.fd, MOUSE_REPORTS_ON, deadline);
    emergency.repaint = 1;
    wake_key_wait();
}

// Stop: give the terminal back, stop with the default action, and on
// continuing put this handler back and take the terminal again, so that every
// later stop does the same.
extern "C" void on_stop_signal(int sig) {
    const int saved_errno = errno;
    const bool armed = emergency.armed != 0;
    if (armed) {
        ::tcgetattr(emergency.fd, &emergency.program_modes);
        give_terminal_back();
    }
    with_action(sig, SIG_DFL, [sig] {
        std::raise(sig);  // stops here until continued
    });
    if (armed && emergency.armed != 0) take_terminal_again();
    errno = saved_errno;
}

extern "C" void on_exit_restore() {
    emergency_restore();
}

void copy_into(std::array<char, 512>& to, std::size_t& length, const std::string& value) {
    length = std::min(value.size(), to.size());
    std::memcpy(to.data(), value.data(), length);
}

// One line on standard error for a signal set-up that failed: the program
// goes on with what it could install.
void tell_failure(const std::string& what) {
    std::fprintf(stderr, "versifier: cannot %s (%s); going on without it\n", what.c_str(),
                 std::strerror(errno));
}

void install_alternate_stack() {
    stack_t stack{};
    stack.ss_sp = signal_stack.data();
    stack.ss_size = signal_stack.size();
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) != 0) tell_failure("set up the stack of the crash handlers");
}

struct sigaction action_for(SignalKind kind) {
    struct sigaction action {};
    action.sa_mask = writing_mask();  // one handler at a time
    switch (kind) {
        case SignalKind::stops:
            action.sa_handler = on_stop_signal;  // no SA_RESTART: the key wait comes back to repaint
            break;
        case SignalKind::resize:
            sigemptyset(&action.sa_mask);
            action.sa_handler = on_resize_signal;  // no SA_RESTART: the key wait comes back to repaint
            break;
        case SignalKind::crash:
            action.sa_handler = on_fatal_signal;
            action.sa_flags = SA_ONSTACK;
            break;
        case SignalKind::ends:
            action.sa_handler = on_fatal_signal;
            break;
    }
    return action;
}

}  // namespace

int64_t terminal_now_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void terminal_emergency_prepare(int fd, const termios& modes, const std::string& restore,
                                const std::string& resume) {
    emergency.fd = fd;
    emergency.modes = modes;
    copy_into(emergency.sequence, emergency.length, restore);
    copy_into(emergency.resume, emergency.resume_length, resume);
    emergency.repaint = 0;
    if (emergency.wake_read < 0) {
        std::array<int, 2> fds{};
        if (::pipe2(fds.data(), O_NONBLOCK | O_CLOEXEC) == 0) {
            emergency.wake_read = fds[0];
            emergency.wake_write = fds[1];
        }
    }
    static bool exit_hook_installed = false;
    if (!exit_hook_installed) exit_hook_installed = std::atexit(on_exit_restore) == 0;
}

void terminal_emergency_set_restore(const std::string& restore) {
    SignalsHeld held;
    copy_into(emergency.sequence, emergency.length, restore);
}

void terminal_emergency_give_back() {
    SignalsHeld held;
    emergency_restore();
}

void terminal_emergency_arm(bool armed) {
    emergency.armed = armed ? 1 : 0;
}

bool terminal_emergency_armed() {
    return emergency.armed != 0;
}

void terminal_emergency_mouse(bool on) {
    emergency.mouse_on = on ? 1 : 0;
}

bool terminal_emergency_take_repaint() {
    if (emergency.repaint == 0) return false;
    emergency.repaint = 0;
    return true;
}

int terminal_emergency_wake_fd() {
    return emergency.wake_read;
}

void terminal_emergency_drain_wake() {
    std::array<char, 64> bytes{};
    while (emergency.wake_read >= 0 && ::read(emergency.wake_read, bytes.data(), bytes.size()) > 0) {
    }
}

void terminal_signals_install(std::vector<HandledSignal>& slots) {
    install_alternate_stack();
    slots.clear();
    for (const SignalEntry& entry : handled_signals()) {
        HandledSignal& slot = slots.emplace_back(HandledSignal{entry.number, entry.kind, false, {}});
        if (sigaction(slot.number, nullptr, &slot.previous) != 0) {
            tell_failure("read the handler of signal " + std::to_string(slot.number));
            continue;
        }
        // A signal the program was started to ignore (nohup) stays ignored.
        if (slot.previous.sa_handler == SIG_IGN && slot.kind != SignalKind::crash) continue;
        const struct sigaction action = action_for(slot.kind);
        slot.installed = sigaction(slot.number, &action, nullptr) == 0;
        if (!slot.installed) tell_failure("handle signal " + std::to_string(slot.number));
    }
}

void terminal_signals_remove(std::vector<HandledSignal>& slots) {
    for (HandledSignal& slot : slots) {
        if (slot.installed) sigaction(slot.number, &slot.previous, nullptr);
        slot.installed = false;
    }
}

SignalsHeld::SignalsHeld() {
    const sigset_t mask = writing_mask();
    sigprocmask(SIG_BLOCK, &mask, &before_);
}

SignalsHeld::~SignalsHeld() {
    sigprocmask(SIG_SETMASK, &before_, nullptr);
}

namespace {

// Lets the signals held back through for a moment: one that came ends or
// stops the program now, with the frame cut short (the restore ends the
// sequence it left open).
void let_held_signals_through(const sigset_t& before) {
    sigset_t now;
    sigprocmask(SIG_SETMASK, &before, &now);
    sigprocmask(SIG_SETMASK, &now, nullptr);
}

}  // namespace

bool terminal_write(int fd, std::string_view bytes) {
    if (bytes.empty()) return true;
    const sigset_t mask = writing_mask();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &mask, &before);
    std::size_t done = 0;
    bool ok = true;
    // A signal let through from here on (a held one let through while the
    // terminal takes nothing, a stop from the background, a crash) may cut
    // the bytes short: the give-back ends the sequence they left open.
    emergency.writing = 1;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);  // a write cut short goes on where it stopped
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            ok = false;
            break;
        }
        pollfd pfd{fd, POLLOUT, 0};
        if (::poll(&pfd, 1, TERMINAL_WRITE_WAIT_MS) == 0) let_held_signals_through(before);
    }
    emergency.writing = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return ok;
}
