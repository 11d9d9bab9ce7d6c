// The terminal back end driven through a pseudo-terminal: a child process opens
// the platform on the pty's slave side while the test reads what reaches the
// terminal and types keys on the master side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/pty_harness.h"
#include "support/terminal_model.h"
#include "support/test_support.h"
#include "support/utf8_text.h"
#include "base/cp437.h"
#include "platform/key_codes.h"
#include "platform/terminal_platform.h"
#include "platform/terminal_present.h"
#include "platform/terminal_terminfo.h"

namespace {

// The tests wait for this sequence to know that the child has opened the terminal, before they
// type keys or send signals; its counterpart below marks the terminal being given back.
const std::string kEnterAlternate = "\x1b[?1049h";
const std::string kLeaveAlternate = "\x1b[?1049l";

using Child = PtyChild;

void set_size(int fd, int rows, int cols) {
    pty_set_size(fd, rows, cols);
}
void report(int fd, int value) {
    pty_report(fd, value);
}
// Runs `body` in a child on a new pseudo-terminal. What the body writes with report to the
// descriptor it is given comes out of next_result on `child.results`, and the tests read its
// return value as the exit status.
Child spawn(const char* term, int rows, int cols, const std::function<int(int results)>& body,
            bool ignore_hangup = false) {
    PtyOptions options;
    options.term = term;
    options.rows = rows;
    options.cols = cols;
    options.ignore_hangup = ignore_hangup;
    return pty_spawn(options, body);
}
// Collects output up to `marker` or until the time is over. The tests pass an empty marker with a
// short time to take in whatever is still on its way, so that the next read starts with new
// output.
std::string read_terminal(int fd, const std::string& marker, int timeout_ms = 3000) {
    return pty_read(fd, marker, timeout_ms);
}
// Empty when no value comes in time, so a child that hangs or dies makes a comparison fail instead
// of blocking the test.
std::optional<int> next_result(int fd, int timeout_ms = 3000) {
    return pty_next_result(fd, timeout_ms);
}
void type(const Child& child, const std::string& keys) {
    pty_type(child, keys);
}
int finish(Child& child) {
    return pty_finish(child);
}

// A child that opens the terminal and reports every key it reads, until "q"
// or the end of the input.
Child spawn_key_reader(const PtyOptions& options) {
    return pty_spawn(options, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        for (;;) {
            // An extended key takes two reads and so gives two reports, 0 and then its code; the
            // expected lists in the tests are written that way.
            const int key = platform_key_read(*p);
            report(results, key);
            // The key is reported before the loop ends, so a test can wait for the "q" itself. The
            // comparison looks at single values: a second value of 0x71 in an extended key would
            // end the child too.
            if (key == 'q' || key == PLATFORM_INPUT_ENDED) break;
        }
        return 0;
    });
}
Child spawn_key_reader(const char* term) {
    PtyOptions options;
    options.term = term;
    return spawn_key_reader(options);
}

// The next `count` keys the child reports; fewer when the rest do not come in time.
std::vector<int> next_keys(const Child& child, std::size_t count) {
    std::vector<int> keys;
    // Takes no more than `count` values. A surplus key stays in the pipe and turns up at the start
    // of the next comparison, which then fails.
    while (keys.size() < count) {
        const std::optional<int> key = next_result(child.results);
        if (!key) break;
        keys.push_back(*key);
    }
    return keys;
}

// Writes to the cell memory and sends nothing; the cells reach the terminal with the next
// presentation.
void put(Platform& p, int col, int row, std::string_view text, uint8_t attr) {
    const auto cells = platform_video_cells(p);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cell screen is 80 columns wide even where the pseudo-terminal is wider. Column 40 in
        // row 10 is cell 840, so its character is byte 1680 and its attribute byte 1681.
        const std::size_t at = (static_cast<std::size_t>(row) * 80 + static_cast<std::size_t>(col) + i) * 2;
        cells[at] = static_cast<uint8_t>(text[i]);
        cells[at + 1] = attr;
    }
}

TEST(TerminalSession, RefusesWhatIsNotAUsableTerminal) {
    // Standard output a pipe.
    int out_pipe[2];
    ASSERT_EQ(pipe(out_pipe), 0);
    int result_pipe[2];
    ASSERT_EQ(pipe(result_pipe), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard output is replaced; that alone must make the open fail, whatever standard
        // input is.
        dup2(out_pipe[1], STDOUT_FILENO);
        std::string error;
        const bool opened = terminal_platform_open(&error) != nullptr;
        // _exit ends the forked copy of the test program without running its exit handlers or
        // flushing its buffers a second time. The verdict travels in the exit status: 0 when the
        // open failed with the right message.
        _exit(!opened && error.find("is not a terminal") != std::string::npos ? 0 : 1);
    }
    close(out_pipe[1]);
    close(result_pipe[0]);
    close(result_pipe[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out_pipe[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A terminal type that cannot place the cursor, and one that does not exist:
    // refused without a byte sent to the terminal.
    for (const char* term : {"dumb", "no-such-terminal-type"}) {
        Child child = spawn(term, 25, 80, [](int results) {
            std::string error;
            const bool opened = terminal_platform_open(&error) != nullptr;
            // Two values in a fixed order: whether the open succeeded, then whether the message
            // names the terminal type. The parent expects 0 and then 1.
            report(results, opened ? 1 : 0);
            report(results, error.find("terminal type") != std::string::npos ? 1 : 0);
            return 0;
        });
        EXPECT_EQ(next_result(child.results), 0) << term;
        EXPECT_EQ(next_result(child.results), 1) << term;
        // Read after both results have come, when the open has already failed, so any byte it had
        // sent would show up here.
        EXPECT_EQ(read_terminal(child.master, "", 300), "") << term;
        finish(child);
    }
}

TEST(TerminalSession, PresentsGlyphsAndColoursThenOnlyWhatChanged) {
    std::string control_bytes;
    // The bytes 0x01 to 0x1F, and 0x7F after the loop, make 32 cells. A terminal would obey most
    // of them as controls, so they must arrive as glyphs in UTF-8.
    for (int b = 1; b < 0x20; ++b) control_bytes.push_back(static_cast<char>(b));
    control_bytes.push_back(0x7F);

    // The child waits on `go` between the two presentations, so that the test
    // can take in the whole of the first before the second begins: the first
    // reaches the terminal in several writes, and its last ones (the cursor
    // home and the attribute reset after "Hello") may come well after "Hello".
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    Child child = spawn("xterm-256color", 30, 100, [&](int results) {
        // The child drops its copy of the write end. Otherwise its own copy would keep the pipe
        // open, and the read below could not return if the test closed its end without writing.
        close(go[1]);
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        put(*p, 0, 0, control_bytes, 0x07);
        put(*p, 0, 2, "Hello\xC9\xCD\xBB", 0x1F);
        // Waiting for a key is also what presents the cells: there is no separate call, and
        // "Hello" reaches the terminal before the test types anything.
        report(results, platform_key_read(*p));
        char signal_byte = 0;
        if (read(go[0], &signal_byte, 1) != 1) return 1;
        put(*p, 40, 10, "Z", 0x70);
        report(results, platform_key_read(*p));
        // A further wait before the close, so that the test can measure the second presentation
        // without the restoring bytes mixed in.
        report(results, platform_key_read(*p));
        terminal_platform_close(*p);
        terminal_platform_close(*p);  // a second close does nothing
        return 0;
    });
    close(go[0]);
    std::string first = read_terminal(child.master, "Hello");
    // The answer to "a" comes after the first presentation was written in full;
    // the child then waits, so reading until the terminal is quiet takes in all of it.
    type(child, "a");
    EXPECT_EQ(next_result(child.results), 'a');
    first += read_terminal(child.master, "", 300);
    EXPECT_NE(first.find(kEnterAlternate), std::string::npos);
    // The control glyphs share one attribute, so they must come as one unbroken run.
    EXPECT_NE(first.find(cp437_to_utf8(control_bytes)), std::string::npos);
    // Attribute 0x1F is foreground 15 on background 1. With sixteen colours 15 is bright white,
    // 97; the PC's 1 is blue, which the terminal numbers 4, hence 44.
    EXPECT_NE(first.find("\x1b[97;44mHello" + cp437_to_utf8("\xC9\xCD\xBB")), std::string::npos);
    EXPECT_EQ(first.find('\x07'), std::string::npos);  // 0x07 is a glyph, never the bell

    (void)!write(go[1], "g", 1);
    close(go[1]);
    const std::string second = read_terminal(child.master, "Z");
    // The answer to "b" comes after the second presentation was written in full.
    type(child, "b");
    EXPECT_EQ(next_result(child.results), 'b');
    const std::string rest = read_terminal(child.master, "", 300);
    // The cell changed is at column 40 of row 10, away from the first texts. Finding "Hello"
    // again, or more than a few dozen bytes, would mean that unchanged cells were sent.
    EXPECT_NE(second.find("Z"), std::string::npos);
    // One cell changed: a cursor move, its colours and the glyph, not the screen.
    EXPECT_LT(second.size() + rest.size(), 60u) << second;
    EXPECT_EQ(second.find("Hello"), std::string::npos);

    type(child, "c");
    EXPECT_EQ(next_result(child.results), 'c');
    const std::string last = read_terminal(child.master, kLeaveAlternate);
    EXPECT_NE(last.find(kLeaveAlternate), std::string::npos);
    const int status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalSession, KeysArriveAsKeyCodesAndScanCodes) {
    Child child = spawn_key_reader("xterm-256color");
    read_terminal(child.master, kEnterAlternate);
    // Both cursor-key modes, the editing keys, Backspace and Enter in their
    // usual forms, a function key, and a national character.
    type(child,
         "\x1bOA\x1b[A\x1b[B\x1b[D\x1b[C\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~"
         "\x7f\x08\r\n\x1bOP\xc3\xa9x");
    // Extended keys are pairs of 0 and a scan code; the others are single values. The two forms of
    // Up both give 0, 0x48, Backspace as 0x7F or 0x08 gives 8, Enter as CR or LF gives 13, and the
    // two UTF-8 bytes of é give one code page 437 byte, 0x82.
    const std::vector<int> expected = {0, 0x48, 0, 0x48, 0,  0x50, 0, 0x4B, 0,    0x4D, 0, 0x47, 0, 0x4F,
                                       0, 0x47, 0, 0x4F, 0,  0x47, 0, 0x4F, 0,    0x49, 0, 0x51, 0, 0x52,
                                       0, 0x53, 8, 8,    13, 13,   0, 0x3B, 0x82, 'x'};
    EXPECT_EQ(next_keys(child, expected.size()), expected);

    // A lone Esc is answered without waiting for the library's default second.
    type(child, "\x1b");
    // The limit of 700 ms lies below that second, so the library's default delay would fail here.
    EXPECT_EQ(next_result(child.results, 700), 0x1B);
    type(child, "q");
    EXPECT_EQ(next_result(child.results), 'q');
    finish(child);
}

// The bytes terminals send for Alt and a letter, the function keys and
// Shift+Tab, each typed in one piece, reach the program as the PC's extended
// keys; an Esc that nothing follows within the Esc delay stays an Esc.
TEST(TerminalSession, AltLettersFunctionKeysAndShiftTabArriveAsExtendedKeys) {
    for (const char* term : {"xterm-256color", "linux", "rxvt"}) {
        SCOPED_TRACE(term);
        Child child = spawn_key_reader(term);
        read_terminal(child.master, "", 500);
        struct Case {
            const char* what;
            std::string bytes;
            std::vector<int> keys;
        };
        const Case cases[] = {
            {"Alt+p", "\x1bp", {0, 0x19}},
            {"Alt+P", "\x1bP", {0, 0x19}},
            {"Alt+q", "\x1bq", {0, 0x10}},
            {"Alt+a", "\033a", {0, 0x1E}},
            {"Alt+l", "\x1bl", {0, 0x26}},
            {"Alt+z", "\x1bz", {0, 0x2C}},
            {"Alt+m", "\x1bm", {0, 0x32}},
            {"Alt+O, the start of SS3", "\x1bO", {0, 0x18}},
            {"Alt+1", "\0331", {0, 0x78}},
            {"Alt+Enter: one unknown key", "\x1b\r", {0, 0xFF}},
            {"Alt+Backspace", "\x1b\x7f", {0, 0xFF}},
            {"Ctrl+Alt+A", "\x1b\x01", {0, 0xFF}},
            {"Alt+é", "\x1b\xc3\xa9", {0, 0xFF}},
            {"Alt+Up as rxvt sends it", "\x1b\x1b[A", {0, 0xFF}},
            {"F1 xterm", "\x1bOP", {0, 0x3B}},
            {"F2 xterm", "\x1bOQ", {0, 0x3C}},
            {"F4 xterm", "\x1bOS", {0, 0x3E}},
            {"F1 rxvt", "\x1b[11~", {0, 0x3B}},
            {"F3 rxvt", "\x1b[13~", {0, 0x3D}},
            {"F1 linux", "\x1b[[A", {0, 0x3B}},
            {"F5 linux", "\x1b[[E", {0, 0x3F}},
            {"F5", "\x1b[15~", {0, 0x3F}},
            {"F6", "\x1b[17~", {0, 0x40}},
            {"F8", "\x1b[19~", {0, 0x42}},
            {"F10", "\x1b[21~", {0, 0x44}},
            {"F11", "\x1b[23~", {0, 0x85}},
            {"F12", "\x1b[24~", {0, 0x86}},
            {"Shift+Tab", "\x1b[Z", {0, 0x0F}},
            {"Tab", "\t", {0x09}},
            {"Ctrl+L, no key", "\014a", {'a'}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            type(child, c.bytes);
            EXPECT_EQ(next_keys(child, c.keys.size()), c.keys);
        }
        // Alt+Tab; on the linux console the same bytes are its key string for Shift+Tab (kcbt=\E^I).
        type(child, "\x1b\t");
        EXPECT_EQ(next_keys(child, 2), (std::vector<int>{0, std::string_view(term) == "linux" ? 0x0F : 0xFF}));
        // A lone Esc, and a letter well after the Esc delay: two keys.
        type(child, "\x1b");
        EXPECT_EQ(next_result(child.results, 700), 0x1B);
        ::usleep(150 * 1000);
        type(child, "p");
        EXPECT_EQ(next_result(child.results), 'p');
        // Alt+[, and a letter well after the Esc delay: the letter is typed.
        type(child, "\x1b[");
        EXPECT_EQ(next_keys(child, 2), (std::vector<int>{0, 0xFF}));
        ::usleep(150 * 1000);
        type(child, "p");
        EXPECT_EQ(next_result(child.results), 'p');
        // Nothing more came than the cases asked for.
        type(child, "q");
        EXPECT_EQ(next_result(child.results), 'q');
        finish(child);
    }
}

// Ctrl+L draws the whole terminal again from the cell memory, wiping whatever
// else was written to it; the program sees no key.
TEST(TerminalSession, CtrlLRepaintsTheWholeTerminal) {
    Child child = spawn("xterm-256color", 25, 80, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        put(*p, 0, 0, "Hello", 0x07);
        put(*p, 10, 20, "World", 0x1F);
        // The first wait presents the two words and takes the "a". The second has nothing new to
        // present, and the repaint has to happen inside it.
        report(results, platform_key_read(*p));
        report(results, platform_key_read(*p));
        return 0;
    });
    EXPECT_NE(read_terminal(child.master, "World").find("World"), std::string::npos);
    // Takes in the rest of the first presentation, so that the check for "Hello" after the "a"
    // sees later output only.
    read_terminal(child.master, "", 300);
    type(child, "a");
    EXPECT_EQ(next_result(child.results), 'a');
    // Nothing changed: the next wait sends no cell again.
    EXPECT_EQ(read_terminal(child.master, "", 300).find("Hello"), std::string::npos);
    // This is Ctrl+L. The child is inside its second key read and stays there, so no change of the
    // cells can be the cause of the repaint.
    type(child, "\x0c");
    const std::string repaint = read_terminal(child.master, "World");
    EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos) << "the terminal is cleared";
    EXPECT_NE(repaint.find("Hello"), std::string::npos);
    EXPECT_NE(repaint.find("World"), std::string::npos);
    type(child, "b");
    EXPECT_EQ(next_result(child.results), 'b');  // Ctrl+L itself was no key
    finish(child);
}

TEST(TerminalSession, InputEndsWhenTheTerminalGoesAway) {
    // The hangup is ignored in this child because closing the master side sends SIGHUP to it; the
    // default action could end it before it reports the end of the input.
    Child child = spawn(
        "xterm-256color", 25, 80,
        [](int results) {
            auto p = terminal_platform_open(nullptr);
            if (!p) return 1;
            report(results, platform_key_read(*p));
            report(results, platform_key_read(*p));  // stays ended
            return 0;
        },
        /*ignore_hangup=*/true);
    read_terminal(child.master, kEnterAlternate);
    close(child.master);
    // Puts an open descriptor in place of the closed one, so that the Child does not go on holding
    // a number that another open may be given.
    child.master = open("/dev/null", O_RDONLY);
    EXPECT_EQ(next_result(child.results), PLATFORM_INPUT_ENDED);
    EXPECT_EQ(next_result(child.results), PLATFORM_INPUT_ENDED);
    const int status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Every signal whose default action ends the program: those sent from outside
// and the crash signals, raised inside.
TEST(TerminalSession, SignalsRestoreTheTerminalAndEndTheProgram) {
    // The real-time signals are no constants: their first and last, and one between.
    const std::vector<int> signals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,  SIGUSR1,  SIGUSR2,
                                      SIGALRM, SIGVTALRM, SIGPROF, SIGPWR, SIGSEGV,  SIGABRT,
                                      SIGILL,  SIGTRAP, SIGSYS,  SIGXCPU,  SIGBUS,   SIGFPE,
                                      SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
    for (int sig : signals) {
        const bool raised_inside = sig == SIGSEGV || sig == SIGABRT || sig == SIGILL || sig == SIGTRAP;
        Child child = spawn("xterm-256color", 25, 80, [&](int) {
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            auto p = terminal_platform_open(nullptr);
            if (!p) return 1;
            platform_key_read(*p);
            if (raised_inside) std::raise(sig);
            platform_key_read(*p);
            return 0;
        });
        read_terminal(child.master, kEnterAlternate);
        const int slave = open(child.slave_name.c_str(), O_RDWR | O_NOCTTY);
        termios modes{};
        tcgetattr(slave, &modes);
        EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u) << "the platform runs the terminal raw";
        if (raised_inside) {
            type(child, "k");
        } else {
            kill(child.pid, sig);
        }
        const std::string out = read_terminal(child.master, kLeaveAlternate);
        EXPECT_NE(out.find(kLeaveAlternate), std::string::npos) << sig;
        int status = 0;
        waitpid(child.pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
        ASSERT_EQ(tcgetattr(slave, &modes), 0);
        finish(child);
        EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << sig;
        close(slave);
    }
}

TEST(TerminalSession, ASmallerTerminalShowsWhatFitsAndTheWholeReturns) {
    Child child = spawn("xterm-256color", 30, 100, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        // Cell 0, 0 lies inside the later size of 8 rows by 20 columns. The word at column 60 of
        // row 20 and the cursor at column 70 of row 22 lie outside it.
        put(*p, 0, 0, "near", 0x07);
        put(*p, 60, 20, "far", 0x07);
        platform_cursor_set_position(*p, 70, 22, 0);
        for (int i = 0; i < 3; ++i) report(results, platform_key_read(*p));
        return 0;
    });
    EXPECT_NE(read_terminal(child.master, "far").find("far"), std::string::npos);

    // The size is changed before the signal is sent, so that the child finds the new size when it
    // reacts. The key typed afterwards shows that it has gone on past the change.
    set_size(child.master, 8, 20);
    kill(child.pid, SIGWINCH);
    type(child, "a");
    EXPECT_EQ(next_result(child.results), 'a');
    const std::string small = read_terminal(child.master, "", 300);
    // The word still stands in the cell memory, but none of it may be sent while its place is off
    // the terminal.
    EXPECT_EQ(small.find("far"), std::string::npos);

    set_size(child.master, 30, 100);
    kill(child.pid, SIGWINCH);
    type(child, "b");
    EXPECT_EQ(next_result(child.results), 'b');
    // The child has not written the word again: it can come only from the cell memory, so growing
    // back must repaint cells that did not change.
    EXPECT_NE(read_terminal(child.master, "far").find("far"), std::string::npos);

    type(child, "c");
    EXPECT_EQ(next_result(child.results), 'c');
    const int status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalSession, AHangupIgnoredAtStartStaysIgnored) {
    // A program started with SIGHUP ignored, as nohup does, is meant to outlive its terminal; the
    // platform must not put its own handler in the way of that.
    Child child = spawn(
        "xterm-256color", 25, 80,
        [](int results) {
            auto p = terminal_platform_open(nullptr);
            if (!p) return 1;
            report(results, platform_key_read(*p));
            report(results, platform_key_read(*p));
            terminal_platform_close(*p);
            struct sigaction now {};
            // With no new action given, sigaction just reads the present one. It is asked after
            // the close, to see what the platform leaves behind.
            sigaction(SIGHUP, nullptr, &now);
            report(results, now.sa_handler == SIG_IGN ? 1 : 0);
            return 0;
        },
        /*ignore_hangup=*/true);
    read_terminal(child.master, kEnterAlternate);
    type(child, "a");
    EXPECT_EQ(next_result(child.results), 'a');
    kill(child.pid, SIGHUP);
    type(child, "b");
    // The signal is sent while the child waits for its second key, so getting the "b" proves that
    // the wait survived it.
    EXPECT_EQ(next_result(child.results), 'b') << "the hangup ended the program";
    EXPECT_EQ(next_result(child.results), 1) << "the hangup is ignored again after the close";
    const int status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Deeper than any stack; the array keeps each frame real.
volatile int overflow_depth = 1 << 30;
// The limit is volatile, so the compiler cannot work out whether the recursion ends. At 1 KiB or
// more a call, a stack of 8 MiB is used up after about 8000 calls, far short of the limit.
int overflow(int depth) {
    if (depth >= overflow_depth) return 0;
    std::array<volatile char, 1024> frame{};
    frame[static_cast<std::size_t>(depth) % frame.size()] = static_cast<char>(depth);
    // Adding an element of the array after the call keeps this from being a tail call, which could
    // be turned into a loop that uses no stack.
    return overflow(depth + 1) + frame[0];
}

// A handler cannot run on a stack that is used up, so the restoring sequence can arrive only if
// SIGSEGV is handled on a stack of its own.
TEST(TerminalSession, AStackOverflowStillGivesTheTerminalBack) {
    Child child = spawn("xterm-256color", 25, 80, [](int) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        platform_key_read(*p);
        return overflow(0);
    });
    read_terminal(child.master, kEnterAlternate);
    type(child, "k");
    const std::string out = read_terminal(child.master, kLeaveAlternate, 10000);
    EXPECT_NE(out.find(kLeaveAlternate), std::string::npos);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // The child was reaped by the waitpid above, so finish must not find its old process number.
    child.pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    finish(child);
}

TEST(TerminalSession, AStopGivesTheTerminalBackAndTheContinueRepaints) {
    Child child = spawn("xterm-256color", 25, 80, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        put(*p, 3, 4, "Hello", 0x1F);
        // The stop and the continue both happen during this first wait; it must go on afterwards
        // and still return the "a".
        report(results, platform_key_read(*p));
        report(results, platform_key_read(*p));
        return 0;
    });
    EXPECT_NE(read_terminal(child.master, "Hello").find("Hello"), std::string::npos);
    // Lets the test look at the terminal's modes from outside, both while the child is stopped and
    // after it runs again.
    const int slave = open(child.slave_name.c_str(), O_RDWR | O_NOCTTY);
    kill(child.pid, SIGTSTP);
    EXPECT_NE(read_terminal(child.master, kLeaveAlternate).find(kLeaveAlternate), std::string::npos);
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped child as well; without it the call would block
    // until the child ended.
    EXPECT_EQ(waitpid(child.pid, &status, WUNTRACED), child.pid);
    EXPECT_TRUE(WIFSTOPPED(status));
    termios modes{};
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO))
        << "modes given back while stopped";
    kill(child.pid, SIGCONT);
    // Waiting for the repainted text comes before the modes are read, so that the child has had
    // time to set them again.
    const std::string back = read_terminal(child.master, "Hello");
    EXPECT_NE(back.find(kEnterAlternate), std::string::npos);
    EXPECT_NE(back.find("Hello"), std::string::npos) << "the screen is repainted";
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u) << "the program's modes again";
    type(child, "ab");
    EXPECT_EQ(next_result(child.results), 'a');
    EXPECT_EQ(next_result(child.results), 'b');
    close(slave);
    status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// SIGTERM at random moments while the screen is redrawn without pause: each
// time the terminal gets the restoring sequence after whole escape sequences
// only, never inside one.
TEST(TerminalSession, ASignalNeverLandsInsideAnEscapeSequence) {
    TerminalCaps caps;
    int colours = 0;
    ASSERT_TRUE(terminal_caps_lookup("xterm-256color", caps, colours));
    // The whole restoring sequence in its fixed order: attributes, cursor, the cursor-key and
    // keypad modes, then the alternate screen. A change of that order in the back end has to be
    // made here too.
    const std::string restore = caps.sgr0 + caps.cnorm + "\x1b[?1l\x1b>" + kLeaveAlternate;
    // A fixed seed gives the same delays on each run, though where in the output the signal falls
    // still depends on timing.
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = spawn("xterm-256color", 25, 80, [](int results) {
            auto p = terminal_platform_open(nullptr);
            if (!p) return 1;
            // Tells the test that the terminal is open; a signal sent earlier would find nothing
            // to restore.
            report(results, 1);
            // The counter wraps from 255 to 0 and the loop has no end: the signal is the one way
            // out for this child.
            for (uint8_t k = 0;; ++k) {
                const auto cells = platform_video_cells(*p);
                for (std::size_t i = 0; i < 25 * 80 * 2; i += 2) {
                    cells[i] = static_cast<uint8_t>(0xB0 + (i / 2 + k) % 40);  // three-byte glyphs
                    // Neighbouring cells always get different attributes, so the colours change
                    // from cell to cell and the output is dense with sequences a signal could cut.
                    // With k = 0 the first two cells are 0xB0 in attribute 1 and 0xB1 in attribute
                    // 2.
                    cells[i + 1] = static_cast<uint8_t>(1 + (i / 2 + k) % 127);
                }
                terminal_platform_present(*p);
            }
        });
        EXPECT_EQ(next_result(child.results), 1);
        // Between 1 and 40 ms of output is taken in before the signal; it is kept, because the
        // model needs the stream from its beginning.
        std::string out = read_terminal(child.master, "", std::uniform_int_distribution<int>(1, 40)(rng));
        kill(child.pid, SIGTERM);
        out += read_terminal(child.master, kLeaveAlternate, 5000);
        // Searches from the end, since the restoring sequence that counts is the last one.
        const std::size_t at = out.rfind(restore);
        ASSERT_NE(at, std::string::npos) << "no restoring sequence";
        TerminalModel model(25, 80);
        // The model gets what came before the restoring sequence and nothing of it. If a sequence
        // were still open at that point, the model would not be back in its ground state.
        model.feed(std::string_view(out).substr(0, at));
        EXPECT_TRUE(model.in_ground_state()) << "the signal came inside a sequence after " << at << " bytes";
        int status = 0;
        waitpid(child.pid, &status, 0);
        child.pid = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        finish(child);
    }
}

}  // namespace

// --- The mouse -----------------------------------------------------------------

namespace {

// Mode 1000 asks for button reports, mode 1006 for their SGR form. They are switched off in the
// reverse order.
const std::string kMouseOn = "\x1b[?1000h\x1b[?1006h";
const std::string kMouseOff = "\x1b[?1006l\x1b[?1000l";

// A child that reads input until "q", reporting each: a byte as it is, a mouse
// event as PLATFORM_INPUT_MOUSE, its action, column and row.
Child spawn_input_reader(bool mouse) {
    return spawn("xterm-256color", 30, 100, [mouse](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        // The cell screen is 25 by 80 on a terminal of 30 by 100, so a report can be on the
        // terminal and yet outside the cells.
        platform_video_set_size(*p, 25, 80);
        platform_mouse_enable(*p, mouse);
        for (;;) {
            MouseEvent event;
            const int input = platform_input_read(*p, event);
            report(results, input);
            // A mouse event makes four values in the pipe, in the order that mouse_result lists
            // them. The event's fields are looked at for this input alone.
            if (input == PLATFORM_INPUT_MOUSE) {
                report(results, static_cast<int>(event.action));
                report(results, event.col);
                report(results, event.row);
            }
            if (input == 'q' || input == PLATFORM_INPUT_ENDED) break;
        }
        terminal_platform_close(*p);
        return 0;
    });
}

// Column and row count from zero, one less than the numbers in the typed report.
std::vector<int> mouse_result(MouseAction action, int col, int row) {
    return {PLATFORM_INPUT_MOUSE, static_cast<int>(action), col, row};
}

// What the child reports for the input typed, up to the "." typed after it.
std::vector<int> results_for(Child& child, const std::string& typed) {
    // The full stop marks the end, so that "nothing was reported" can be shown without waiting for
    // a timeout. As '.' is 46, a case must not use a mouse column or row of 46: it would be taken
    // for the end.
    type(child, typed + ".");
    std::vector<int> got;
    while (const std::optional<int> value = next_result(child.results)) {
        if (*value == '.') break;
        got.push_back(*value);
    }
    return got;
}

}  // namespace

TEST(TerminalSession, MouseReportsArriveAsEventsAndNeverAsKeys) {
    using A = MouseAction;
    Child child = spawn_input_reader(true);
    EXPECT_NE(read_terminal(child.master, kMouseOn).find(kMouseOn), std::string::npos);
    const struct {
        std::string typed;
        std::vector<int> want;
        const char* what;
    } cases[] = {
        {"\x1b[<0;5;3M", mouse_result(A::press, 4, 2), "an SGR press"},
        {"\x1b[<0;5;3m", mouse_result(A::release, 4, 2), "its release"},
        {"\x1b[<65;80;25M", mouse_result(A::wheel_down, 79, 24), "the wheel, on the last cell"},
        {"\x1b[M\x60\x23\x24", mouse_result(A::wheel_up, 2, 3), "the old encoding"},
        {"\x1b[<0;81;3M\x1b[<0;3;26M", {}, "outside the cell screen"},
        {"\x1b[<2;3;3M\x1b[<35;3;3M", {}, "the right button and motion"},
        {"\x1b[<0;1;2X"
         "a",
         {'a'},
         "malformed, then a key"},
        {"a\x1b[<16;9;9Mb", {'a', PLATFORM_INPUT_MOUSE, static_cast<int>(A::press), 8, 8, 'b'}, "in order"},
        {"\x1b[A\x1b[<64;1;1M",
         {0, 0x48, PLATFORM_INPUT_MOUSE, static_cast<int>(A::wheel_up), 0, 0},
         "a key, then a report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(results_for(child, c.typed), c.want);
    }
    {
        SCOPED_TRACE("split across writes that follow each other within the Esc delay");
        type(child, "\x1b[<0;1");
        type(child, "2;7");
        EXPECT_EQ(results_for(child, "M"), mouse_result(A::press, 11, 6));
    }
    {
        SCOPED_TRACE("the old encoding with a byte above 127, which UTF-8 input cannot carry");
        type(child, "\x1b[M \xa0!");
        usleep(300'000);
        EXPECT_EQ(results_for(child, "z"), (std::vector<int>{'z'}));
    }
    {
        SCOPED_TRACE("a double click");
        EXPECT_EQ(results_for(child, "\x1b[<0;30;4M\x1b[<0;30;4m\x1b[<0;30;4M"),
                  (std::vector<int>{PLATFORM_INPUT_MOUSE, static_cast<int>(A::press), 29, 3,
                                    PLATFORM_INPUT_MOUSE, static_cast<int>(A::release), 29, 3,
                                    PLATFORM_INPUT_MOUSE, static_cast<int>(A::double_click), 29, 3}));
    }
    {
        SCOPED_TRACE("a sequence whose next byte comes after the Esc delay is one key, and the rest is typed");
        type(child, "\x1b[");
        usleep(300'000);
        EXPECT_EQ(results_for(child, "B"), (std::vector<int>{0, 0xFF, 'B'}));
        type(child, "\x1b[<0;3");
        usleep(300'000);
        EXPECT_EQ(results_for(child, ";4M"), (std::vector<int>{0, 0xFF, ';', '4', 'M'}));
    }
    type(child, "q");
    const std::string rest = read_terminal(child.master, kLeaveAlternate);
    const std::size_t off = rest.find(kMouseOff);
    ASSERT_NE(off, std::string::npos) << "reports are turned off";
    EXPECT_LT(off, rest.find(kLeaveAlternate));
    finish(child);
}

TEST(TerminalSession, WithoutTheMouseNothingIsAskedAndReportsStillNeverReadAsKeys) {
    Child child = spawn_input_reader(false);
    // Kept and joined with the later output, because a mouse sequence could be sent at the opening
    // as well as at the close.
    const std::string start = read_terminal(child.master, kEnterAlternate);
    // Press and release are recognised and dropped even with the mouse off: of everything typed,
    // just the x comes through.
    EXPECT_EQ(results_for(child, "\x1b[<0;5;3M\x1b[<0;5;3mx"), (std::vector<int>{'x'}));
    type(child, "q");
    const std::string rest = read_terminal(child.master, kLeaveAlternate);
    EXPECT_EQ((start + rest).find("\x1b[?1000h"), std::string::npos);
    // What was not turned on is not turned off either, so the terminal's own mouse setting stays
    // as it was.
    EXPECT_EQ((start + rest).find("\x1b[?1000l"), std::string::npos);
    finish(child);
}

TEST(TerminalSession, ASignalTurnsMouseReportsOffWithTheRest) {
    // One signal that comes from outside and one that the program raises itself, to cover both
    // ways into the restoring code.
    for (int sig : {SIGTERM, SIGSEGV}) {
        Child child = spawn("xterm-256color", 25, 80, [&](int) {
            auto p = terminal_platform_open(nullptr);
            if (!p) return 1;
            platform_mouse_enable(*p, true);
            platform_key_read(*p);
            if (sig == SIGSEGV) std::raise(sig);
            platform_key_read(*p);
            return 0;
        });
        // Waits for the mouse sequence and not for the alternate screen, so that the signal cannot
        // come before the reports are on.
        read_terminal(child.master, kMouseOn);
        if (sig == SIGSEGV) {
            type(child, "k");
        } else {
            kill(child.pid, sig);
        }
        const std::string out = read_terminal(child.master, kLeaveAlternate);
        EXPECT_NE(out.find(kMouseOff), std::string::npos) << sig;
        finish(child);
    }
}

TEST(TerminalSession, AStopTurnsMouseReportsOffAndTheContinueOnAgain) {
    Child child = spawn("xterm-256color", 25, 80, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        platform_mouse_enable(*p, true);
        put(*p, 3, 4, "Hello", 0x1F);
        MouseEvent event;
        // The stop and the continue fall into this wait, which must then return the mouse event
        // typed after them.
        report(results, platform_input_read(*p, event));
        report(results, event.col);
        return 0;
    });
    read_terminal(child.master, "Hello");
    kill(child.pid, SIGTSTP);
    const std::string stopped = read_terminal(child.master, kLeaveAlternate);
    const std::size_t off = stopped.find(kMouseOff);
    ASSERT_NE(off, std::string::npos);
    // The same order as at a close: first the reports off, then the alternate screen left.
    EXPECT_LT(off, stopped.find(kLeaveAlternate));
    int status = 0;
    EXPECT_EQ(waitpid(child.pid, &status, WUNTRACED), child.pid);
    EXPECT_TRUE(WIFSTOPPED(status));
    kill(child.pid, SIGCONT);
    const std::string back = read_terminal(child.master, "Hello");
    EXPECT_NE(back.find(kMouseOn), std::string::npos);
    // The way back runs the other way round: the alternate screen is entered first, then the
    // reports are asked for.
    EXPECT_LT(back.find(kEnterAlternate), back.find(kMouseOn));
    type(child, "\x1b[<0;7;2M");
    EXPECT_EQ(next_result(child.results), PLATFORM_INPUT_MOUSE);
    // Column 7 in the report is column 6 counted from zero, so the reports are not merely on again
    // but still decoded.
    EXPECT_EQ(next_result(child.results), 6);
    status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

namespace {

// What a terminal sends beyond the keys the program knows reaches it as
// keys no widget acts on, each whole, and never ends the input: invalid
// bytes, Ctrl and Alt forms, focus reports and device answers.
TEST(TerminalSession, UnknownBytesAndSequencesAreKeysAndNeverEndTheInput) {
    for (const char* term : {"xterm-256color", "screen", "linux"}) {
        SCOPED_TRACE(term);
        Child child = spawn_key_reader(term);
        read_terminal(child.master, "", 500);
        // Each piece typed on its own, once the keys of the one before have come.
        const std::vector<std::pair<std::string, std::vector<int>>> pieces = {
            {"\xff", {0, 0xFF}},
            {"\xff\xfe\xc3", {0, 0xFF, 0, 0xFF, 0, 0xFF}},
            {"a", {'a'}},
            {"\x1b[1;5C\x1b[1;5D", {0, 0x74, 0, 0x73}},
            {"\x1b[1;5A", {0, 0xFF}},
            {"\x1b[I\x1b[O\x1b[?1;2cb", {'b'}},
            {"\x1b" "1\x1b=", {0, 0x78, 0, 0x83}},
            {"\x1b[200~c\x1b[201~", {'c'}},
            {"q", {'q'}},
        };
        // An unknown byte or key becomes the pair 0, 0xFF, and the three bytes that form no
        // character give three pairs. Ctrl+Right and Ctrl+Left have codes of their own, 0x74 and
        // 0x73. Focus reports, the device answer and the paste marks yield nothing, so the letter
        // typed with them is the first value to come.
        for (const auto& [bytes, expected] : pieces) {
            type(child, bytes);
            EXPECT_EQ(next_keys(child, expected.size()), expected);
        }
        // The "q" of the last piece has been read by now, so the child ended because of it and not
        // because its input ended early.
        const int status = finish(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace

namespace {

// Typed bytes are characters of the locale's own set: under ISO-8859-1 (made
// with localedef) é, ü and ½ are single bytes, each arriving as its code page
// 437 byte, ¤ (none in code page 437) as the unshowable key; under the C
// locale a byte above 127 is no character at all.
TEST(TerminalSession, TypedBytesAreCharactersOfTheLocalesSet) {
    TempDir locales;
    const std::string made = "localedef -i de_DE -f ISO-8859-1 " + (locales.path / "de_DE.ISO-8859-1").string() +
                             " >/dev/null 2>&1";
    if (std::system(made.c_str()) != 0) GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale here";
    struct Case {
        const char* lang;
        std::string typed;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"de_DE.ISO-8859-1", "\xe9\xfc\xbd\xa4q", {0x82, 0x81, 0xAB, 0, 0xFE, 'q'}},
        {"C", "\xe9q", {0, 0xFF, 'q'}},
        {"C.UTF-8", "\xc3\xa9\xe9q", {0x82, 0, 0xFF, 'q'}},
        // Named but not installed (only C.UTF-8 is, in many containers): UTF-8 by its name, as the glyphs are.
        {"en_US.UTF-8", "\xc3\xa9\xe9q", {0x82, 0, 0xFF, 'q'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        PtyOptions options;
        options.lang = c.lang;
        options.locale_path = locales.path.string();
        Child child = spawn_key_reader(options);
        read_terminal(child.master, "", 300);
        type(child, c.typed);
        EXPECT_EQ(next_keys(child, c.keys.size()), c.keys);
        finish(child);
    }
}

// A terminal type's own key strings: one control byte means its key (Down is
// ^J on adm3a and elks, Up ^K on adm3a), except ^H, which stays Backspace;
// the 8-bit CSI and SS3 of xterm-8bit are decoded, and in a UTF-8 locale that
// type is sent the 7-bit forms of its strings (no byte that is no UTF-8).
TEST(TerminalSession, EachTypesKeyStringsMeanTheirKeys) {
    struct Case {
        const char* term;
        std::string typed;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"adm3a", "\n\x0b\x08\rq", {0, 0x50, 0, 0x48, 8, 13, 'q'}},
        {"elks", "\n\x08q", {0, 0x50, 8, 'q'}},
        {"xterm-8bit", "\x8f" "B\x8f" "A\x9b" "11~\x1b[Bq", {0, 0x50, 0, 0x48, 0, 0x3B, 0, 0x50, 'q'}},
        {"xterm-256color", "\n\x0bq", {13, 0x0B, 'q'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        Child child = spawn_key_reader(c.term);
        const std::string opening = read_terminal(child.master, "", 500);
        EXPECT_TRUE(utf8_valid(opening)) << "the opening is UTF-8";
        if (std::string_view(c.term) == "xterm-8bit") {
            EXPECT_NE(opening.find("\x1b[?1049h"), std::string::npos) << "smcup in its 7-bit form";
        }
        type(child, c.typed);
        EXPECT_EQ(next_keys(child, c.keys.size()), c.keys);
        finish(child);
    }
}

// A refused key rings the bell at most once for each batch of keys read: a
// paste of a million refused keys rings a few times, not a million; a key
// typed after a pause rings again.
TEST(TerminalSession, TheBellRingsAtMostOnceForEachBatchOfKeys) {
    PtyOptions options;
    Child child = pty_spawn(options, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        int keys = 0;
        for (int key = platform_key_read(*p); key != 'q' && key != PLATFORM_INPUT_ENDED; key = platform_key_read(*p)) {
            platform_bell(*p);
            ++keys;
        }
        report(results, keys);
        return 0;
    });
    std::string shown = read_terminal(child.master, kEnterAlternate);
    // Types the paste while reading what the terminal is sent, so that neither side waits on the other.
    auto type_and_read = [&](const std::string& keys) {
        std::size_t sent = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sent < keys.size() && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{child.master, POLLIN | POLLOUT, 0};
            if (::poll(&pfd, 1, 100) <= 0) continue;
            if ((pfd.revents & POLLIN) != 0) {
                char buf[4096];
                const ssize_t n = ::read(child.master, buf, sizeof buf);
                if (n > 0) shown.append(buf, static_cast<std::size_t>(n));
            }
            if ((pfd.revents & POLLOUT) != 0) {
                const ssize_t n = ::write(child.master, keys.data() + sent, std::min<std::size_t>(keys.size() - sent, 4096));
                if (n > 0) sent += static_cast<std::size_t>(n);
            }
        }
        ASSERT_EQ(sent, keys.size()) << "the paste was not taken in time";
    };
    const std::size_t paste = 1 << 20;
    type_and_read(std::string(paste, 'x'));
    ::usleep(200 * 1000);
    type_and_read("x");
    ::usleep(200 * 1000);
    type_and_read("q");
    const std::optional<int> keys = next_result(child.results, 20000);
    shown += read_terminal(child.master, kLeaveAlternate);
    EXPECT_EQ(keys, static_cast<int>(paste + 1));
    const auto bells = std::count(shown.begin(), shown.end(), '\a');
    EXPECT_GE(bells, 2) << "the paste rang, and the key after the pause";
    EXPECT_LE(bells, 8) << "a few times at most";
    finish(child);
}

}  // namespace

namespace {

// Types without an alternate screen keep the last picture at the close: the
// cursor goes to the start of the picture's bottom row with the attributes
// off, and a line end follows, so that the shell's prompt comes below it.
TEST(TerminalSession, WithoutAnAlternateScreenThePromptComesBelowThePicture) {
    struct Case {
        const char* term;
        int rows;  // the terminal's; the picture is 25 rows or fewer
    };
    for (const Case c : {Case{"linux", 25}, Case{"vt100", 24}, Case{"vt100", 40}}) {
        SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.rows));
        TerminalCaps caps;
        int colours = 0;
        ASSERT_TRUE(terminal_caps_lookup(c.term, caps, colours));
        Child child = spawn(c.term, c.rows, 80, [](int results) {
            auto p = terminal_platform_open(nullptr);
            if (!p) return 1;
            put(*p, 0, 0, "Menu", 0x70);
            terminal_platform_present(*p);
            report(results, 1);
            terminal_platform_close(*p);
            return 0;
        });
        ASSERT_EQ(next_result(child.results), 1);
        // The terminal's own line end (the pty's ONLCR may add a CR) counts as it comes.
        std::string out = read_terminal(child.master, "");
        std::erase(out, '\r');
        const int bottom = std::min(c.rows, 25) - 1;
        const std::string below = terminal_expand(caps.cup, bottom, 0) + "\n";
        ASSERT_GE(out.size(), below.size());
        EXPECT_EQ(out.substr(out.size() - below.size()), below) << testing::PrintToString(out);
        const std::size_t reset = out.rfind(caps.sgr0);
        EXPECT_NE(reset, std::string::npos);
        EXPECT_LT(reset, out.size() - below.size()) << "the attributes go off before the move";
        const int status = finish(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace

namespace {

// A session that never ends (the child waits for a key that never comes)
// is ended by the harness within its deadline, with a status that fails.
TEST(TerminalSession, ASessionThatNeverEndsIsKilledWithinTheDeadline) {
    Child child = spawn("xterm-256color", 25, 80, [](int results) {
        auto p = terminal_platform_open(nullptr);
        if (!p) return 1;
        report(results, 1);
        platform_key_read(*p);
        return 0;
    });
    ASSERT_EQ(next_result(child.results), 1);
    const auto from = std::chrono::steady_clock::now();
    const int status = pty_finish(child, 500);
    EXPECT_LT(std::chrono::steady_clock::now() - from, std::chrono::seconds(3));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

}  // namespace
