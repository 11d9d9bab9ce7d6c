// The terminal back end's signals and its emergency restore: which signals
// give the terminal back before they end or stop the program, the little a
// signal handler needs to do that (prepared while the terminal is opened, used
// only through async-signal-safe calls), and the writing of frames with those
// signals held back, so that none lands inside an unfinished escape sequence.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Milliseconds of the monotonic clock: for deadlines and double clicks. Safe
// in a signal handler.
int64_t terminal_now_ms();

// How a handled signal acts on the program.
enum class SignalKind {
    ends,    // gives the terminal back, then takes its default action (ends the program)
    stops,   // gives the terminal back, stops; takes it again, repainted, on continuing
    crash,   // as `ends`, on a stack of its own (a stack overflow leaves none)
    resize,  // the terminal changed size: wakes the key wait so that it repaints
};

// One signal the back end handles, with the handler it found there.
struct HandledSignal {
    int number = 0;
    SignalKind kind = SignalKind::ends;
    bool installed = false;  // false: left as it was (it was being ignored, or sigaction failed)
    struct sigaction previous {};
};

// What the emergency restore writes: to give the terminal back (mouse reports
// off first, then `restore`, then the terminal modes from before) and to take
// it again after a stop (the program's modes, then `resume`).
void terminal_emergency_prepare(int fd, const termios& modes, const std::string& restore,
                                const std::string& resume);
// Replaces the restoring sequence (the place the cursor is left at depends
// on the picture shown).
void terminal_emergency_set_restore(const std::string& restore);
// Gives the terminal back now, as a signal would (mouse reports off, the
// restoring sequence, the modes from before), and disarms. The terminal is
// given about a second to read the bytes; after that the modes are set back
// all the same and standard error is told that the screen may need `reset`.
void terminal_emergency_give_back();
// Armed: a signal or the exit gives the terminal back. Disarmed by the close.
void terminal_emergency_arm(bool armed);
bool terminal_emergency_armed();
// Whether mouse reports are on, so that every way out turns them off.
void terminal_emergency_mouse(bool on);
// True once after the program continued from a stop (the frame must be
// repainted whole).
bool terminal_emergency_take_repaint();
// A descriptor that becomes readable when a handler wants the key wait to
// wake (a resize, a continue after a stop); -1 when there is none. Drained by
// terminal_emergency_drain_wake.
int terminal_emergency_wake_fd();
void terminal_emergency_drain_wake();

// Installs the handlers of every signal in the table (the fixed ones and the
// real-time signals SIGRTMIN..SIGRTMAX of this system; SIG_IGN ones stay
// ignored) and the alternate stack; each sigaction or sigaltstack that fails
// is told on standard error, and the program goes on with those that took.
// `slots` becomes one a signal of the table, with the handler found.
void terminal_signals_install(std::vector<HandledSignal>& slots);
// Puts back the handlers found at install.
void terminal_signals_remove(std::vector<HandledSignal>& slots);

// Holds the ending signals and SIGTSTP back for as long as it lives (SIGTTIN
// and SIGTTOU never: held, they would let a program in the background take
// the terminal).
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_;
};

// How long a write may wait for a terminal that does not read before the
// signals held back are let through (one that came ends the program) and the
// write is tried again.
inline constexpr int TERMINAL_WRITE_WAIT_MS = 200;

// Writes all of `bytes` to the terminal with the ending and stopping signals
// held back; a write interrupted by a signal goes on where it stopped. While
// the terminal takes nothing, the held signals are let through every
// TERMINAL_WRITE_WAIT_MS, so that SIGINT or SIGTERM still end the program.
// False when the terminal can take no more (an error other than waiting).
bool terminal_write(int fd, std::string_view bytes);
