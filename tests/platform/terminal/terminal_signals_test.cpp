// The terminal back end under signals and a terminal that misbehaves, over a
// real pseudo-terminal: stops and continues again and again, a program killed
// while stopped, flow control, a terminal that reads nothing, frame writes
// interrupted by signals, and terminals of sizes the program cannot use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal_platform.h"
#include "support/pty_harness.h"
#include "support/terminal_expect.h"
#include "support/terminal_model.h"
#include "support/test_support.h"

namespace {

const std::string kEnterAlternate = "\x1b[?1049h";
const std::string kLeaveAlternate = "\x1b[?1049l";

void put(Platform& p, int col, int row, std::string_view text, uint8_t attr) {
    const auto cells = platform_video_cells(p);
    const int cols = platform_video_cols(p);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                                static_cast<std::size_t>(col) + i) *
                               2;
        cells[at] = static_cast<uint8_t>(text[i]);
        cells[at + 1] = attr;
    }
}

// A child that shows "Hello" and reports every key it reads until "q".
PtyChild spawn_key_reader(const char* term = "xterm-256color") {
    PtyOptions options;
    options.term = term;
    return pty_spawn(options, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        put(*p, 3, 4, "Hello", 0x1F);
        for (;;) {
            const int key = platform_key_read(*p);
            pty_report(results, key);
            if (key == 'q' || key == PLATFORM_INPUT_ENDED) break;
        }
        return 0;
    });
}

termios modes_of(const PtyChild& child) {
    const int slave = open(child.slave_name.c_str(), O_RDWR | O_NOCTTY);
    termios modes{};
    tcgetattr(slave, &modes);
    close(slave);
    return modes;
}

bool raw(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// Waits up to `limit` for the child to end; its wait status, or nothing
// (the child killed) when it did not end in time.
std::optional<int> wait_ended(PtyChild& child, std::chrono::milliseconds limit) {
    const auto from = std::chrono::steady_clock::now();
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - from < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    child.pid = -1;
    if (done == 0) return std::nullopt;
    return status;
}

// In the pty's child: runs `job` in a session leader of its own, with the
// pty as its controlling terminal (`tty`, opened again) and SIGTTOU ignored,
// as a shell is; the child's status is the leader's.
int as_session_leader(const std::function<void(int tty)>& job) {
    const pid_t leader = fork();
    if (leader != 0) {
        int status = 0;
        waitpid(leader, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    if (setsid() < 0) _exit(10);
    const char* name = ttyname(STDOUT_FILENO);
    const int tty = name == nullptr ? -1 : open(name, O_RDWR);  // the controlling terminal
    if (tty < 0) _exit(11);
    std::signal(SIGTTOU, SIG_IGN);
    job(tty);
    _exit(0);
}

// As a shell runs a job: the session leader starts the program in a process
// group of its own in the foreground, then takes the foreground back (the
// program is now in the background, as after Ctrl+Z and `bg`). The leader
// reports the program's pid, then the program's wait status when it ends or
// stops; a program that stopped is then killed.
PtyChild spawn_background_job() {
    return pty_spawn(PtyOptions{}, [](int results) {
        return as_session_leader([results](int tty) {
            const pid_t program = fork();
            if (program == 0) {
                setpgid(0, 0);
                while (tcgetpgrp(tty) != getpgrp()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::signal(SIGTTOU, SIG_DFL);
                auto p = terminal_platform_open(nullptr);
                if (!p) _exit(12);
                for (;;) platform_key_read(*p);
            }
            setpgid(program, program);
            tcsetpgrp(tty, program);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tcsetpgrp(tty, getpgrp());  // the program is in the background now
            pty_report(results, program);
            int status = 0;
            waitpid(program, &status, WUNTRACED);
            pty_report(results, status);
            if (WIFSTOPPED(status)) {
                kill(program, SIGKILL);
                waitpid(program, &status, 0);
            }
        });
    });
}

// Every stop gives the terminal back and every continue takes it again,
// repainted: three times over for each stopping signal (Ctrl+Z, and a read
// or a change of the modes from the background), with the handler put back
// after each.
TEST(TerminalSignals, EveryStopGivesTheTerminalBackAndEveryContinueRepaints) {
  for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    PtyChild child = spawn_key_reader();
    ASSERT_NE(pty_read(child.master, "Hello").find("Hello"), std::string::npos);
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        kill(child.pid, sig);
        EXPECT_NE(pty_read(child.master, kLeaveAlternate).find(kLeaveAlternate), std::string::npos);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, WUNTRACED), child.pid);
        ASSERT_TRUE(WIFSTOPPED(status));
        EXPECT_FALSE(raw(modes_of(child))) << "modes given back while stopped";
        kill(child.pid, SIGCONT);
        const std::string back = pty_read(child.master, "Hello");
        EXPECT_NE(back.find(kEnterAlternate), std::string::npos);
        EXPECT_NE(back.find("Hello"), std::string::npos) << "the screen is repainted";
        EXPECT_TRUE(raw(modes_of(child))) << "the program's modes again";
        pty_type(child, "a");
        EXPECT_EQ(pty_next_result(child.results), 'a');
    }
    pty_type(child, "q");
    EXPECT_EQ(pty_next_result(child.results), 'q');
    const int status = pty_finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// `kill` of a stopped job: SIGTERM, then SIGCONT. The program gives the
// terminal back and dies of SIGTERM.
TEST(TerminalSignals, AStoppedProgramKilledGivesTheTerminalBack) {
    PtyChild child = spawn_key_reader();
    ASSERT_NE(pty_read(child.master, "Hello").find("Hello"), std::string::npos);
    kill(child.pid, SIGTSTP);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, WUNTRACED), child.pid);
    ASSERT_TRUE(WIFSTOPPED(status));
    pty_read(child.master, "", 200);
    kill(child.pid, SIGTERM);
    kill(child.pid, SIGCONT);
    const std::string out = pty_read(child.master, kLeaveAlternate);
    EXPECT_NE(out.find(kLeaveAlternate), std::string::npos);
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_FALSE(raw(modes_of(child)));
    pty_finish(child);
}

// Flow control is off: Ctrl+S and Ctrl+Q are keys, and what the program
// writes after Ctrl+S still reaches the terminal.
TEST(TerminalSignals, CtrlSNeverFreezesTheOutput) {
    PtyChild child = spawn_key_reader();
    ASSERT_NE(pty_read(child.master, "Hello").find("Hello"), std::string::npos);
    EXPECT_EQ(modes_of(child).c_iflag & IXON, 0u);
    pty_type(child, "\x13");
    EXPECT_EQ(pty_next_result(child.results), 0x13);
    pty_type(child, "\x11");
    EXPECT_EQ(pty_next_result(child.results), 0x11);
    kill(child.pid, SIGTERM);
    EXPECT_NE(pty_read(child.master, kLeaveAlternate).find(kLeaveAlternate), std::string::npos);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    pty_finish(child);
}

// The program in the background of a job: a signal that ends it must not
// leave it stopped by SIGTTOU while it gives the terminal back.
TEST(TerminalSignals, AProgramInTheBackgroundIsNotStoppedWhileItGivesTheTerminalBack) {
    PtyChild child = spawn_background_job();
    ASSERT_NE(pty_read(child.master, kEnterAlternate).find(kEnterAlternate), std::string::npos);
    const std::optional<int> program = pty_next_result(child.results);
    ASSERT_TRUE(program);
    kill(*program, SIGTERM);
    const std::string out = pty_read(child.master, kLeaveAlternate);
    const std::optional<int> status = pty_next_result(child.results);
    ASSERT_TRUE(status);
    EXPECT_FALSE(WIFSTOPPED(*status)) << "stopped by signal " << WSTOPSIG(*status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_NE(out.find(kLeaveAlternate), std::string::npos);
    EXPECT_FALSE(raw(modes_of(child)));
    pty_finish(child);
}

// As a shell runs a job, the program then put in the background: a key
// typed makes its read stop it with SIGTTIN, and the terminal is given back
// first (normal screen, the shell's modes), as for Ctrl+Z.
TEST(TerminalSignals, AReadFromTheBackgroundGivesTheTerminalBackBeforeItStops) {
    PtyChild child = spawn_background_job();
    ASSERT_NE(pty_read(child.master, kEnterAlternate).find(kEnterAlternate), std::string::npos);
    ASSERT_TRUE(pty_next_result(child.results));
    pty_type(child, "x");
    const std::string out = pty_read(child.master, kLeaveAlternate);
    const std::optional<int> status = pty_next_result(child.results);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSTOPPED(*status) && WSTOPSIG(*status) == SIGTTIN) << *status;
    EXPECT_NE(out.find(kLeaveAlternate), std::string::npos);
    EXPECT_FALSE(raw(modes_of(child)));
    pty_finish(child);
}

// As a shell runs `versifier &`: started in the background, the program is
// stopped by SIGTTOU before it changes the terminal at all; brought to the
// foreground and continued, it takes the terminal then.
TEST(TerminalSignals, AProgramStartedInTheBackgroundWaitsForTheForeground) {
    PtyChild child = pty_spawn(PtyOptions{}, [](int results) {
        return as_session_leader([results](int tty) {
            const pid_t program = fork();
            if (program == 0) {
                setpgid(0, 0);
                std::signal(SIGTTOU, SIG_DFL);
                auto p = terminal_platform_open(nullptr);
                if (!p) _exit(12);
                pty_report(results, 7);  // opened
                for (;;) platform_key_read(*p);
            }
            setpgid(program, program);
            int status = 0;
            waitpid(program, &status, WUNTRACED);
            pty_report(results, status);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the test looks at the terminal
            tcsetpgrp(tty, program);
            kill(program, SIGCONT);
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
        });
    });
    const std::optional<int> stopped = pty_next_result(child.results);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(WIFSTOPPED(*stopped) && WSTOPSIG(*stopped) == SIGTTOU) << *stopped;
    EXPECT_FALSE(raw(modes_of(child))) << "the shell's modes are left alone";
    EXPECT_EQ(pty_read(child.master, "", 150).find(kEnterAlternate), std::string::npos);
    EXPECT_EQ(pty_next_result(child.results), 7) << "opened once in the foreground";
    EXPECT_NE(pty_read(child.master, kEnterAlternate).find(kEnterAlternate), std::string::npos);
    EXPECT_TRUE(raw(modes_of(child)));
    pty_finish(child);
}

// The close after Esc on a terminal that reads nothing (its buffer full):
// the program waits about a second, then ends with the modes set back and
// says on standard error that the screen may need `reset`.
TEST(TerminalSignals, TheCloseGivesUpOnATerminalThatReadsNothing) {
    TempDir dir;
    const std::string err = (dir.path / "stderr").string();
    PtyChild child = pty_spawn(PtyOptions{}, [err](int results) {
        const int to_err = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(to_err, STDERR_FILENO);
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        // Fills the terminal's buffers, as frames the terminal never read
        // would: until it has taken nothing more for 300 ms.
        const int fill = open(ttyname(STDOUT_FILENO), O_WRONLY | O_NONBLOCK);
        const std::string text(4096, 'x');
        for (int idle = 0; idle < 6;) {
            if (write(fill, text.data(), text.size()) > 0) {
                idle = 0;
                continue;
            }
            ++idle;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        pty_report(results, 1);
        terminal_platform_close(*p);
        return 0;
    });
    ASSERT_EQ(pty_next_result(child.results), 1);
    const auto from = std::chrono::steady_clock::now();
    const std::optional<int> status = wait_ended(child, std::chrono::seconds(4));
    ASSERT_TRUE(status.has_value()) << "still running after 4 s";
    EXPECT_LT(std::chrono::steady_clock::now() - from, std::chrono::milliseconds(2500));
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_FALSE(raw(modes_of(child)));
    EXPECT_NE(read_file_bytes(dir.path / "stderr").find("the screen may need `reset`"), std::string::npos);
    pty_finish(child);
}

// A child that draws large, ever-changing frames without pause.
// A child that draws frame after frame as fast as the terminal takes them;
// its standard error goes to `stderr_path` when one is given.
PtyChild spawn_busy_drawer(int rows, int cols, const std::string& stderr_path = "") {
    PtyOptions options;
    options.rows = rows;
    options.cols = cols;
    return pty_spawn(options, [rows, cols, stderr_path](int results) {
        if (!stderr_path.empty()) {
            const int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
        }
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        platform_video_set_size(*p, static_cast<int16_t>(rows), static_cast<int16_t>(cols));
        pty_report(results, 1);
        for (uint8_t k = 0;; ++k) {
            const auto cells = platform_video_cells(*p);
            for (std::size_t i = 0; i < static_cast<std::size_t>(rows * cols) * 2; i += 2) {
                cells[i] = static_cast<uint8_t>(0xB0 + (i / 2 + k) % 40);
                cells[i + 1] = static_cast<uint8_t>(1 + (i / 2 + k) % 127);
            }
            terminal_platform_present(*p);
        }
    });
}

// A terminal that reads nothing (its output stopped, or a program that
// does not drain it): SIGTERM and SIGINT still end the program, after about
// a second given to the terminal to read the restore; the modes are set back
// all the same and standard error says the screen may need `reset`.
TEST(TerminalSignals, APendingSignalEndsTheProgramEvenWhenTheTerminalReadsNothing) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const std::string err = (dir.path / "stderr").string();
        PtyChild child = spawn_busy_drawer(100, 200, err);
        ASSERT_EQ(pty_next_result(child.results), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the terminal's buffer fills
        const auto sent = std::chrono::steady_clock::now();
        kill(child.pid, sig);
        const std::optional<int> status = wait_ended(child, std::chrono::seconds(4));
        const auto took = std::chrono::steady_clock::now() - sent;
        ASSERT_TRUE(status.has_value()) << "still running after 4 s";
        EXPECT_LT(took, std::chrono::milliseconds(2000));
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
        EXPECT_FALSE(raw(modes_of(child))) << "the modes are given back";
        EXPECT_NE(read_file_bytes(dir.path / "stderr").find("the screen may need `reset`"), std::string::npos);
        pty_finish(child);
    }
}

// A terminal that is slow to read when the program is ended: the restoring
// bytes wait for it, so that they reach it once it reads again within the
// second.
TEST(TerminalSignals, TheRestoreWaitsForATerminalThatReadsAgain) {
    for (int sig : {SIGTERM, SIGRTMIN}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const std::string err = (dir.path / "stderr").string();
        PtyChild child = spawn_busy_drawer(100, 200, err);
        ASSERT_EQ(pty_next_result(child.results), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the terminal's buffer fills
        kill(child.pid, sig);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const std::string out = pty_read(child.master, kLeaveAlternate, 2000);
        EXPECT_NE(out.find(kLeaveAlternate), std::string::npos) << "the restore reached the terminal";
        const std::optional<int> status = wait_ended(child, std::chrono::seconds(4));
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
        EXPECT_EQ(read_file_bytes(dir.path / "stderr"), "");
        pty_finish(child);
    }
}

// A frame far larger than the terminal's buffer, read slowly while the
// terminal is resized again and again (each SIGWINCH interrupts the write or
// its wait for room): the frame reaches the terminal whole.
TEST(TerminalSignals, AFrameInterruptedBySignalsReachesTheTerminalWhole) {
    constexpr int kRows = 100;
    constexpr int kCols = 250;
    const std::string marker = "\x1b]777;frame\x07";
    PtyOptions options;
    options.rows = kRows;
    options.cols = kCols;
    PtyChild child = pty_spawn(options, [&](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        platform_video_set_size(*p, kRows, kCols);
        platform_cursor_set_shape(*p, 16, 0);
        const auto cells = platform_video_cells(*p);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kRows * kCols) * 2; i += 2) {
            cells[i] = static_cast<uint8_t>(0xB0 + (i / 2) % 40);
            cells[i + 1] = static_cast<uint8_t>(1 + (i / 2 * 7) % 127);
        }
        terminal_platform_present(*p);
        // The marker goes through the blocking standard output while the
        // resize signals go on: a write they interrupt is made again.
        if (!pty_write_all(STDOUT_FILENO, marker)) return 2;
        pty_report(results, 1);
        platform_key_read(*p);
        return 0;
    });
    // Half a kilobyte at a time, a resize signal before each read.
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (out.find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        kill(child.pid, SIGWINCH);
        pollfd pfd{child.master, POLLIN, 0};
        if (poll(&pfd, 1, 50) <= 0) continue;
        char buf[512];
        const ssize_t n = read(child.master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_NE(out.find(marker), std::string::npos) << "the frame did not come: " << out.size() << " bytes";
    TerminalModel model(kRows, kCols);
    model.feed(out.substr(0, out.find(marker)));
    std::vector<uint8_t> cells(static_cast<std::size_t>(kRows * kCols) * 2);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = static_cast<uint8_t>(0xB0 + (i / 2) % 40);
        cells[i + 1] = static_cast<uint8_t>(1 + (i / 2 * 7) % 127);
    }
    CursorState hidden;
    hidden.start = 16;
    hidden.end = 0;
    EXPECT_EQ(model_differences(model, cells, kCols, kRows, kCols, hidden, ColourDepth::sixteen, false, true),
              "");
    pty_type(child, "q");
    pty_finish(child);
}

// The real program on a huge terminal: its memory stays that of its own
// screen.
// (Measured in the normal build: AddressSanitizer's shadow memory would
// swamp the figure.)
TEST(TerminalSignals, MemoryDoesNotGrowWithTheTerminalsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "peak memory is measured in the build without sanitizers";
#endif
    PtyOptions options;
    options.rows = 3000;
    options.cols = 3000;
    const std::string words = std::string(VERSIFIER_SOURCE_DIR) + "/words";
    PtyChild child = pty_spawn(options, [&words](int) {
        execl(VERSIFIER_BINARY, VERSIFIER_BINARY, "--words", words.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_NE(pty_read(child.master, "defaults", 5000).find("defaults"), std::string::npos);
    pty_read(child.master, "", 300);
    std::ifstream status("/proc/" + std::to_string(child.pid) + "/status");
    long peak_kib = -1;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak_kib = std::stol(line.substr(6));
    EXPECT_GT(peak_kib, 0);
    EXPECT_LT(peak_kib, 16 * 1024) << "KiB at 3000 x 3000";
    kill(child.pid, SIGTERM);
    pty_read(child.master, kLeaveAlternate);
    pty_finish(child);
}

// A terminal whose size the program's 16-bit positions cannot hold is
// refused as such, before a byte is sent to it; the size is told in words
// that fit its numbers ("1 row").
TEST(TerminalSignals, ASizeTheProgramCannotUseIsToldAsSuch) {
    struct Case {
        int rows;
        int cols;
        const char* told;
    };
    for (const Case& c :
         {Case{40000, 80, "40000 rows by 80 columns"}, Case{1, 40000, "1 row by 40000 columns"},
          Case{40000, 1, "40000 rows by 1 column"}}) {
        PtyOptions options;
        options.rows = c.rows;
        options.cols = c.cols;
        const std::string told = c.told;
        PtyChild child = pty_spawn(options, [&told](int results) {
            std::string error;
            const bool opened = terminal_platform_open(&error) != nullptr;
            pty_report(results, opened ? 1 : 0);
            pty_report(results,
                       error.find("the terminal's size, " + told + ",") != std::string::npos ? 1 : 0);
            pty_report(results, error.find("more than the program can use") != std::string::npos ? 1 : 0);
            return 0;
        });
        EXPECT_EQ(pty_next_result(child.results), 0) << c.told;
        EXPECT_EQ(pty_next_result(child.results), 1) << c.told;
        EXPECT_EQ(pty_next_result(child.results), 1) << c.told;
        EXPECT_EQ(pty_read(child.master, "", 300), "") << c.told;
        pty_finish(child);
    }
}

}  // namespace

namespace {

std::string opened_on_the_signal_stack_error;

// Opens the terminal from a handler that runs on a signal stack of its own,
// where the back end cannot set up its own (sigaltstack refuses to change an
// active stack).
extern "C" void open_from_handler(int) {
    std::string error;
    auto p = terminal_platform_open(&error);
    opened_on_the_signal_stack_error = p ? "" : error;
}

// A signal set-up that fails is told on standard error, and the program goes
// on with what it could install: here the terminal opens all the same.
TEST(TerminalSignals, ASignalSetUpThatFailsIsToldAndTheProgramGoesOn) {
    TempDir dir;
    const std::string err_file = (dir.path / "stderr").string();
    PtyChild child = pty_spawn(PtyOptions{}, [&err_file](int results) {
        if (std::freopen(err_file.c_str(), "w", stderr) == nullptr) return 1;
        static std::array<char, 256 * 1024> stack;
        stack_t own{};
        own.ss_sp = stack.data();
        own.ss_size = stack.size();
        sigaltstack(&own, nullptr);
        struct sigaction action {};
        action.sa_handler = open_from_handler;
        action.sa_flags = SA_ONSTACK;
        sigaction(SIGUSR2, &action, nullptr);
        std::raise(SIGUSR2);
        std::fflush(stderr);
        pty_report(results, opened_on_the_signal_stack_error.empty() ? 1 : 0);
        return 0;
    });
    EXPECT_EQ(pty_next_result(child.results), 1) << "the terminal did not open";
    pty_finish(child);
    std::ifstream in(err_file);
    const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(told.rfind("versifier: cannot set up the stack of the crash handlers (", 0), 0u) << told;
    EXPECT_NE(told.find("; going on without it\n"), std::string::npos) << told;
}

}  // namespace
