// What the program costs a real terminal: the program runs in a pseudo-terminal
// of its own (80 x 25; TERM=xterm-256color, and screen and tmux-256color for the
// light bar and the review) while keys are typed on the master
// side and every byte the program writes to the terminal is counted.
//
// The end of the output for a key is found without timing guesses: the program
// sends what changed once, just before it blocks for the next key, so an
// action is over when (1) the program has consumed every byte of the keys
// typed (rchar of /proc/<pid>/io), (2) it is blocked in read() on standard
// input (/proc/<pid>/syscall), and (3) every byte it has passed to write()
// (wchar of /proc/<pid>/io, less what the saved-lines file grew by) has come
// out of the master side.
//
// The bytes are also applied to a model of the terminal (tests/support), so
// that each action's output can be compared with the rows that changed on the
// screen, and with the least the changed cells can cost: the byte-cost model
// of tests/support/terminal_cost.h, which the test of the byte budgets uses
// too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_cost.h"
#include "support/pty_harness.h"
#include "support/terminal_model.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kCols = 80;

// --- What an action changed -------------------------------------------------

// An action's cost (tests/support/terminal_cost.h) and how long it took.
struct Change : OutputCost {
    double seconds = 0;  // from the key to the last byte of the answer
};

// --- The program in a pseudo-terminal ---------------------------------------

struct ProcIo {
    long long rchar = 0;
    long long wchar = 0;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ProcIo proc_io(pid_t pid) {
    std::istringstream in(slurp("/proc/" + std::to_string(pid) + "/io"));
    ProcIo io;
    std::string key;
    long long value = 0;
    while (in >> key >> value) {
        if (key == "rchar:") io.rchar = value;
        if (key == "wchar:") io.wchar = value;
    }
    return io;
}

// Blocked waiting for a key: in poll() (syscall 7 on x86-64) without a
// time limit, where the terminal back end waits for the terminal's input (a
// wait with a limit is the Esc delay, after which the Esc is handled).
bool blocked_reading_input(pid_t pid) {
    std::istringstream in(slurp("/proc/" + std::to_string(pid) + "/syscall"));
    std::string number, fds, count, timeout;
    in >> number >> fds >> count >> timeout;
    return number == "7" && (timeout == "0xffffffff" || timeout == "0xffffffffffffffff");  // -1 as an int
}

// A copy of the bundled word files in a directory of its own, so that saved
// lines land there and not in the source tree.
struct WorkDir {
    std::filesystem::path path;
    WorkDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "versifier-termcost-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
        for (const auto& e :
             std::filesystem::directory_iterator(std::filesystem::path(VERSIFIER_SOURCE_DIR) / "words"))
            std::filesystem::copy_file(e.path(), path / e.path().filename());
    }
    ~WorkDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
};

// With TERMCOST_DUMP set, every action's keys, bytes (controls as ^X) and
// counts go to standard error.
void dump(std::string_view keys, std::string_view bytes, const Change& ch) {
    auto visible = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20)
                out += std::string("^") + static_cast<char>(u + 64);
            else
                out += c;
        }
        return out;
    };
    std::fprintf(stderr, "keys %s: %zu bytes, %zu rows changed, %zu row bytes, %zu minimal bytes\n%s\n",
                 visible(keys).c_str(), ch.bytes_sent, ch.changed_rows, ch.row_bytes, ch.min_bytes,
                 visible(bytes).c_str());
}

class Session {
  public:
    TerminalModel term;
    std::string all_output;
    double first_screen_seconds = 0;
    std::size_t first_screen_bytes = 0;
    rusage usage{};
    int status = 0;

    explicit Session(const std::filesystem::path& dir, const char* term_type = "xterm-256color")
        : term(kRows, kCols), saved_file_(dir / "poem0.txt") {
        saved_at_start_ = saved_bytes();
        PtyOptions options;
        options.term = term_type;
        options.rows = kRows;
        options.cols = kCols;
        const auto start = Clock::now();
        const std::string work_dir = dir.string();
        child_ = pty_spawn(options, [&work_dir](int) {
            if (chdir(work_dir.c_str()) != 0) return 127;
            execl(VERSIFIER_BINARY, VERSIFIER_BINARY, static_cast<char*>(nullptr));
            return 127;
        });
        if (child_.pid < 0) throw std::runtime_error("the pty could not be set up");
        pid_ = child_.pid;
        master_ = child_.master;
        const Clock::time_point last = settle(0);
        first_screen_seconds = std::chrono::duration<double>(last - start).count();
        first_screen_bytes = all_output.size();
    }

    ~Session() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            drain_until_exit();
        }
        child_.pid = -1;  // reaped above
        pty_finish(child_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Types `keys` and waits for the whole answer; what the answer changed.
    Change act(std::string_view keys) {
        const ModelGrid before = term.grid;
        const ModelAttr pen_before = term.pen();
        term.mark();
        const std::size_t from = all_output.size();
        const long long consumed = proc_io(pid_).rchar + static_cast<long long>(keys.size());
        const auto start = Clock::now();
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            throw std::runtime_error("typing failed");
        const Clock::time_point last = settle(consumed);
        Change ch;
        static_cast<OutputCost&>(ch) = output_cost(before, pen_before, term, all_output.size() - from);
        if (std::getenv("TERMCOST_DUMP") != nullptr)
            dump(keys, std::string_view(all_output).substr(from), ch);
        ch.seconds = std::max(0.0, std::chrono::duration<double>(last - start).count());
        return ch;
    }

    // The program's own peak resident set (the high-water mark of its memory
    // since exec).
    long peak_rss_kib() const {
        std::istringstream in(slurp("/proc/" + std::to_string(pid_) + "/status"));
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
        return -1;
    }

    // Types the last keys and waits for the program to end.
    void finish(std::string_view keys) {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            throw std::runtime_error("typing failed");
        drain_until_exit();
    }

  private:
    PtyChild child_;
    pid_t pid_ = -1;
    int master_ = -1;
    std::filesystem::path saved_file_;
    long long saved_at_start_ = 0;

    long long saved_bytes() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(saved_file_, ec);
        return ec ? 0 : static_cast<long long>(size);
    }

    bool read_some(int timeout_ms, Clock::time_point* last) {
        pollfd pfd{master_, POLLIN, 0};
        if (poll(&pfd, 1, timeout_ms) <= 0) return false;
        std::array<char, 65536> buf{};
        const ssize_t n = read(master_, buf.data(), buf.size());
        if (n <= 0) return false;
        *last = Clock::now();
        const std::string_view got(buf.data(), static_cast<std::size_t>(n));
        all_output.append(got);
        term.feed(got);
        return true;
    }

    Clock::time_point settle(long long consumed) {
        Clock::time_point last = Clock::now();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        for (;;) {
            while (read_some(0, &last)) {
            }
            // The counts are read on both sides of seeing the program blocked,
            // so that they cannot be older than the block.
            const ProcIo io = proc_io(pid_);
            const bool blocked = blocked_reading_input(pid_);
            const ProcIo io_after = proc_io(pid_);
            if (blocked && io.rchar >= consumed && io.rchar == io_after.rchar && io.wchar == io_after.wchar) {
                // Saved lines are the program's only other writes.
                const long long expected = io.wchar - (saved_bytes() - saved_at_start_);
                if (static_cast<long long>(all_output.size()) >= expected) return last;
            }
            if (Clock::now() > deadline) throw std::runtime_error("the program did not settle");
            read_some(1, &last);
        }
    }

    void drain_until_exit() {
        Clock::time_point last;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        for (;;) {
            read_some(5, &last);
            const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
            if (done == pid_) break;
            if (Clock::now() > deadline) {
                kill(pid_, SIGKILL);
                wait4(pid_, &status, 0, &usage);
                break;
            }
        }
        pid_ = -1;
    }
};

// --- Keys ---------------------------------------------------------------------

constexpr std::string_view kEnter = "\r";
constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kRight = "\x1bOC";
constexpr std::string_view kDown = "\x1bOB";
constexpr std::string_view kPgDn = "\x1b[6~";
constexpr std::string_view kPgUp = "\x1b[5~";

// Screen rows of the review window's interior (its frame is moved up to fit).
constexpr int kReviewTop = 4;
constexpr int kReviewBottom = 23;

bool shows(const TerminalModel& t, std::string_view text) {
    return t.text().find(text) != std::string::npos;
}

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

struct Totals {
    std::size_t n = 0;
    double bytes = 0;
    std::size_t max_bytes = 0;
    double row_bytes = 0;
    double changed_rows = 0;
    double rows_sent = 0;
    std::size_t idle_rows_sent = 0;
    double worst_ratio = 0;  // bytes sent / bytes of the rows that changed
    double min_bytes = 0;
    double worst_min_ratio = 0;  // bytes sent / the least the changed cells can cost

    void add(const Change& c) {
        ++n;
        bytes += static_cast<double>(c.bytes_sent);
        max_bytes = std::max(max_bytes, c.bytes_sent);
        row_bytes += static_cast<double>(c.row_bytes);
        changed_rows += static_cast<double>(c.changed_rows);
        rows_sent += static_cast<double>(c.rows_sent);
        idle_rows_sent += c.idle_rows_sent;
        min_bytes += static_cast<double>(c.min_bytes);
        if (c.min_bytes > 0)
            worst_min_ratio = std::max(worst_min_ratio,
                                       static_cast<double>(c.bytes_sent) / static_cast<double>(c.min_bytes));
        if (c.row_bytes > 0)
            worst_ratio =
                std::max(worst_ratio, static_cast<double>(c.bytes_sent) / static_cast<double>(c.row_bytes));
    }

    void report(benchmark::State& state) const {
        const double k = n == 0 ? 1 : static_cast<double>(n);
        state.counters["bytes"] = bytes / k;
        state.counters["bytes_max"] = static_cast<double>(max_bytes);
        state.counters["row_bytes"] = row_bytes / k;
        state.counters["worst_ratio"] = worst_ratio;
        state.counters["min_bytes"] = min_bytes / k;
        state.counters["min_ratio"] = min_bytes > 0 ? bytes / min_bytes : 0;
        state.counters["worst_min_ratio"] = worst_min_ratio;
        state.counters["rows_changed"] = changed_rows / k;
        state.counters["rows_sent"] = rows_sent / k;
        state.counters["idle_rows_sent"] = static_cast<double>(idle_rows_sent);
    }
};

// The main menu, after Enter on the start-up menu's "Use defaults".
void to_main_menu(Session& s) {
    s.act(kEnter);
    require(shows(s.term, "Poem   Temporary vocabulary   Out file   Quit"), "the main menu did not show");
}

// From the main menu (bar on Poem): a run of 20 lines in the review window.
void start_review(Session& s) {
    s.act("P");
    s.act("20");
    s.act(kEnter);
    require(shows(s.term, "to save all"), "the review window did not show");
}

// --- Benchmarks ---------------------------------------------------------------

// A session that goes wrong (the program did not show what was expected, or
// did not settle) fails the benchmark instead of ending the process.
template <typename Body>
void guarded(benchmark::State& state, Body body) {
    try {
        body(state);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
    }
}

void BM_FirstScreen_body(benchmark::State& state) {
    WorkDir dir;
    Totals totals;
    double slowest = 0;
    for (auto _ : state) {
        Session s(dir.path);
        require(shows(s.term, "Use defaults   Other Files"), "the start-up menu did not show");
        state.SetIterationTime(s.first_screen_seconds);
        if (std::getenv("TERMCOST_DUMP") != nullptr) dump("", s.all_output, Change{});
        slowest = std::max(slowest, s.first_screen_seconds);
        Change c;
        c.bytes_sent = s.first_screen_bytes;
        totals.add(c);
    }
    state.counters["bytes"] = totals.bytes / static_cast<double>(totals.n);
    state.counters["slowest_ms"] = slowest * 1000;
    state.SetLabel(slowest < 0.020 ? "goal < 20 ms: met" : "goal < 20 ms: MISSED");
}
void BM_FirstScreen(benchmark::State& state) {
    guarded(state, BM_FirstScreen_body);
}
BENCHMARK(BM_FirstScreen)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The goal for the light bar and the review: at most 1.25 times the least the
// changed cells can cost (minimal_bytes).
void label_min_ratio(benchmark::State& state, const Totals& totals, const std::string& before) {
    state.SetLabel(before + (totals.worst_min_ratio <= 1.25 ? "goal <= 1.25 x minimal: met"
                                                            : "goal <= 1.25 x minimal: MISSED"));
}

void BM_MainMenuBarMove_body(benchmark::State& state, const char* term_type) {
    WorkDir dir;
    Session s(dir.path, term_type);
    to_main_menu(s);
    Totals totals;
    for (auto _ : state) {
        const Change c = s.act(kRight);
        require(c.changed_rows > 0, "Right changed nothing");
        state.SetIterationTime(c.seconds);
        totals.add(c);
    }
    totals.report(state);
    label_min_ratio(state, totals,
                    totals.max_bytes <= 300 ? "goal <= 300 bytes: met; " : "goal <= 300 bytes: MISSED; ");
}
void BM_MainMenuBarMove(benchmark::State& state, const char* term_type) {
    guarded(state, [term_type](benchmark::State& st) { BM_MainMenuBarMove_body(st, term_type); });
}
BENCHMARK_CAPTURE(BM_MainMenuBarMove, screen, "screen")
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MainMenuBarMove, tmux_256color, "tmux-256color")
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MainMenuBarMove, xterm_256color, "xterm-256color")
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Presses Down in review windows (starting new runs as needed) until one Down
// of the wanted kind happens: within the page (only attributes change) or a
// scroll (the text of the window changes); returns that one.
Change review_down(Session& s, bool want_scroll) {
    for (int attempts = 0; attempts < 1000; ++attempts) {
        const ModelGrid before = s.term.grid;
        const Change c = s.act(kDown);
        bool text_changed = false;
        for (int r = kReviewTop; r <= kReviewBottom; ++r)
            for (int col = 0; col < kCols; ++col)
                if (before[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)].glyph !=
                    s.term.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)].glyph)
                    text_changed = true;
        if (c.changed_rows == 0) {
            // The last line is selected: a new run.
            s.act(kEsc);
            s.act(kEnter);
            s.act("20");
            s.act(kEnter);
            continue;
        }
        if (text_changed == want_scroll) return c;
        if (!want_scroll) s.act(kPgUp);  // back to the top of the run, the bar on line 0
    }
    throw std::runtime_error("no Down of the wanted kind");
}

void review_benchmark(benchmark::State& state, bool scroll, const char* term_type) {
    WorkDir dir;
    Session s(dir.path, term_type);
    to_main_menu(s);
    start_review(s);
    Totals totals;
    for (auto _ : state) {
        const Change c = review_down(s, scroll);
        state.SetIterationTime(c.seconds);
        totals.add(c);
    }
    totals.report(state);
    if (scroll)
        label_min_ratio(state, totals,
                        totals.worst_ratio <= 1.25 ? "goal <= rows changed + 25%: met; "
                                                   : "goal <= rows changed + 25%: MISSED; ");
    else
        label_min_ratio(state, totals, "");
}

void BM_ReviewDownWithinPage(benchmark::State& state, const char* term_type) {
    guarded(state, [term_type](benchmark::State& st) { review_benchmark(st, false, term_type); });
}
void BM_ReviewDownScroll(benchmark::State& state, const char* term_type) {
    guarded(state, [term_type](benchmark::State& st) { review_benchmark(st, true, term_type); });
}
#define VERSIFIER_REVIEW_BENCH(name, id, term_type) \
    BENCHMARK_CAPTURE(name, id, term_type)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond)
VERSIFIER_REVIEW_BENCH(BM_ReviewDownWithinPage, screen, "screen");
VERSIFIER_REVIEW_BENCH(BM_ReviewDownWithinPage, tmux_256color, "tmux-256color");
VERSIFIER_REVIEW_BENCH(BM_ReviewDownWithinPage, xterm_256color, "xterm-256color");
VERSIFIER_REVIEW_BENCH(BM_ReviewDownScroll, screen, "screen");
VERSIFIER_REVIEW_BENCH(BM_ReviewDownScroll, tmux_256color, "tmux-256color");
VERSIFIER_REVIEW_BENCH(BM_ReviewDownScroll, xterm_256color, "xterm-256color");

void editor_benchmark(benchmark::State& state, bool open) {
    WorkDir dir;
    Session s(dir.path);
    to_main_menu(s);
    Totals totals;
    for (auto _ : state) {
        s.act("T");  // the category list
        const Change opened = s.act(kEnter);
        require(shows(s.term, "Temporary vocabulary for"), "the editor did not open");
        const Change closed = s.act(kEsc);
        require(!shows(s.term, "Temporary vocabulary for"), "the editor did not close");
        s.act(kEsc);  // leave the category list
        const Change& c = open ? opened : closed;
        state.SetIterationTime(c.seconds);
        totals.add(c);
    }
    totals.report(state);
}

void BM_VocabularyEditorOpen(benchmark::State& state) {
    guarded(state, [](benchmark::State& st) { editor_benchmark(st, true); });
}
BENCHMARK(BM_VocabularyEditorOpen)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VocabularyEditorClose(benchmark::State& state) {
    guarded(state, [](benchmark::State& st) { editor_benchmark(st, false); });
}
BENCHMARK(BM_VocabularyEditorClose)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A session of typical use, then the peak memory: the program's own
// high-water mark just before it quits, and the maximum resident set that
// wait4 reports for the child.
void BM_SessionPeakMemory_body(benchmark::State& state) {
    WorkDir dir;
    long hwm = 0;
    long maxrss = 0;
    for (auto _ : state) {
        Session s(dir.path);
        to_main_menu(s);
        for (int run = 0; run < 3; ++run) {
            if (run == 0)
                s.act("P");
            else
                s.act(kEnter);
            s.act("20");
            s.act(kEnter);
            for (int k = 0; k < 25; ++k) s.act(kDown);
            s.act(kEnter);  // save the selected line
            s.act(kPgUp);
            s.act(kPgDn);
            s.act("A");  // save all, which ends the review
        }
        s.act(kRight);
        s.act(kEnter);  // the category list
        s.act(kEnter);  // the editor
        s.act("moon");
        s.act(kEnter);
        s.act("50");
        s.act(kEsc);
        s.act(kEsc);
        hwm = std::max(hwm, s.peak_rss_kib());
        s.finish("Q");
        maxrss = std::max(maxrss, s.usage.ru_maxrss);
        require(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 1,
                "Quit did not end the program with status 1");
        require(std::filesystem::file_size(dir.path / "poem0.txt") > 0, "nothing was saved");
    }
    state.counters["peak_rss_KiB"] = static_cast<double>(hwm);
    state.counters["wait4_maxrss_KiB"] = static_cast<double>(maxrss);
    state.SetLabel(std::max(hwm, maxrss) < 8 * 1024 ? "goal < 8 MiB: met" : "goal < 8 MiB: MISSED");
}
void BM_SessionPeakMemory(benchmark::State& state) {
    guarded(state, BM_SessionPeakMemory_body);
}
BENCHMARK(BM_SessionPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
