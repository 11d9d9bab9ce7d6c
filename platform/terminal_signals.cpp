// The terminal back end's signals: the table of handled signals, their
// handlers, and the emergency restore they share with the exit hook. A signal
// handler can reach no Platform, so what it needs is kept in one record here,
// prepared while the terminal is opened; the handlers use only
// async-signal-safe calls on it.
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/terminal_mapping.h"
#include "platform/terminal_platform.h"

namespace {

struct EmergencyRestore {
    volatile std::sig_atomic_t armed = 0;
    volatile std::sig_atomic_t repaint = 0;   // set when the program continues after a stop
    volatile std::sig_atomic_t resized = 0;   // set by SIGWINCH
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

struct SignalEntry {
    int number;
    SignalKind kind;
};

// Every signal whose default action ends or stops the program, but SIGKILL
// and SIGSTOP, which cannot be caught, and SIGXFSZ, which the program ignores
// so that a file grown past its limit is a failed save. SIGWINCH is ours so
// that the terminal library leaves it alone and a resize wakes the key wait.
constexpr std::array<SignalEntry, TERMINAL_HANDLED_SIGNALS> kHandledSignals = {{
    {SIGTERM, SignalKind::ends},   {SIGHUP, SignalKind::ends},     {SIGINT, SignalKind::ends},
    {SIGQUIT, SignalKind::ends},   {SIGUSR1, SignalKind::ends},    {SIGUSR2, SignalKind::ends},
    {SIGALRM, SignalKind::ends},   {SIGVTALRM, SignalKind::ends},  {SIGPROF, SignalKind::ends},
    {SIGPWR, SignalKind::ends},    {SIGPIPE, SignalKind::ends},    {SIGIO, SignalKind::ends},
    {SIGSTKFLT, SignalKind::ends}, {SIGTSTP, SignalKind::stops},   {SIGSEGV, SignalKind::crash},
    {SIGABRT, SignalKind::crash},  {SIGBUS, SignalKind::crash},    {SIGFPE, SignalKind::crash},
    {SIGILL, SignalKind::crash},   {SIGTRAP, SignalKind::crash},   {SIGSYS, SignalKind::crash},
    {SIGXCPU, SignalKind::crash},  {SIGWINCH, SignalKind::resize},
}};

// The signals held back while the terminal is written to: those that end or
// stop the program (a resize may interrupt a write, which then goes on).
sigset_t writing_mask() {
    sigset_t set;
    sigemptyset(&set);
    for (const SignalEntry& s : kHandledSignals)
        if (s.kind == SignalKind::ends || s.kind == SignalKind::stops) sigaddset(&set, s.number);
    return set;
}

// Writes as much of `data` as the terminal takes within `wait_ms`; the
// emergency restore must not hang on a terminal that reads nothing.
void write_within(int fd, const char* data, std::size_t length, int wait_ms) {
    const int64_t deadline = terminal_now_ms() + wait_ms;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN) return;
        const int64_t left = deadline - terminal_now_ms();
        if (left <= 0) return;
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(left));
    }
}

constexpr int kEmergencyWriteMs = 300;
// CAN: ends an escape sequence that a frame cut short left open.
constexpr char kCancel = 0x18;

void emergency_write(std::string_view bytes) {
    write_within(emergency.fd, bytes.data(), bytes.size(), kEmergencyWriteMs);
}

// Mouse reports off, the restoring sequence, and the terminal's own modes.
// SIGTTOU is ignored first: a program stopped or in the background when a
// signal ends it must not be stopped again by its own restore.
void give_terminal_back() {
    std::signal(SIGTTOU, SIG_IGN);
    if (emergency.writing != 0) emergency_write(std::string_view(&kCancel, 1));
    if (emergency.mouse_on != 0) emergency_write(MOUSE_REPORTS_OFF);
    emergency_write(std::string_view(emergency.sequence.data(), emergency.length));
    ::tcsetattr(emergency.fd, TCSANOW, &emergency.modes);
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
    emergency.resized = 1;
    wake_key_wait();
    errno = saved_errno;
}

// Takes the terminal again after a stop; the next presentation repaints.
void take_terminal_again() {
    ::tcsetattr(emergency.fd, TCSANOW,
                &emergency.program_modes);  // never waits on a terminal that reads nothing
    emergency_write(std::string_view(emergency.resume.data(), emergency.resume_length));
    if (emergency.mouse_on != 0) emergency_write(MOUSE_REPORTS_ON);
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
        std::signal(SIGTTOU, SIG_DFL);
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
    emergency.resized = 0;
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

bool terminal_emergency_take_resize() {
    if (emergency.resized == 0) return false;
    emergency.resized = 0;
    return true;
}

void terminal_signals_install(Platform& p) {
    install_alternate_stack();
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
        HandledSignal& slot = p.signals[i];
        slot = HandledSignal{kHandledSignals[i].number, kHandledSignals[i].kind, false, {}};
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

void terminal_signals_remove(Platform& p) {
    for (HandledSignal& slot : p.signals) {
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
    emergency.writing = 1;
    sigset_t now;
    sigprocmask(SIG_SETMASK, &before, &now);
    sigprocmask(SIG_SETMASK, &now, nullptr);
    emergency.writing = 0;
}

}  // namespace

bool terminal_write(int fd, std::string_view bytes) {
    if (bytes.empty()) return true;
    const sigset_t mask = writing_mask();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &mask, &before);
    std::size_t done = 0;
    bool ok = true;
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
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return ok;
}
