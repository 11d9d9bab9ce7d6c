// The output file when it cannot take the saved lines. A name that cannot be
// opened or is no regular file (a directory, a name inside a missing
// directory, a read-only file, an empty name, a FIFO, a socket, a device)
// gives " Can't open NAME" in place of the second help row for the whole
// review, which saves nothing and rings the bell on Enter and A. A file that
// opens but refuses a write (a full disk, the file-size limit) gives
// " Can't write NAME" in the same row while the review goes on, and the file
// is cut back so that it holds only whole lines, each once, in order. The
// writes fail through a write wrapper of the test's own, and for real under a
// file-size limit and with two programs saving into one file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "screens/line_review.h"
#include "support/key_script.h"
#include "support/test_support.h"
#include "support/toolkit_fixture.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace fs = std::filesystem;

namespace {

// The help row padded to the screen's width, as a recorded screen shows it.
std::string help_row(std::string_view text) {
    return std::string(text) + std::string(80 - text.size(), ' ');
}

// A review of three fixed one-piece lines over 80 x 25, in a fresh current
// directory, saving to `output`.
struct Review {
    TempDir dir;
    ScopedCurrentDir cwd{dir.path};
    TestScreen s;
    Vocabulary vocab;
    PoemRun run;
    CountedKeys keys;

    explicit Review(std::string_view output = "poem0.txt") {
        vocabulary_init(vocab);
        vocab.output_file_name.assign(output);
        const std::array<std::string_view, 3> lines = {"the dog runs ", "a cat sleeps ", "we sing "};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            PoemLine& line = run.composition.poem_lines[i];
            line.clear();
            for (char c : lines[i]) line.push_back(c);
        }
        layout_lines(run.layout, run.composition.poem_lines, 3);
        s.p.record_screens = true;
        // The Poem run's help line stands where the saves are told.
        win_print(s.tk, 1, 2, SAVE_HELP);
    }

    std::size_t type(std::string_view script) { return keys.type(s.p, script); }
    void go() { review_and_save(s.tk, vocab, run); }

    // Row 2 of the window beneath the review (the base window here): screen
    // row 2, the row the Poem run's second help line stands in.
    std::string help_row_at(std::size_t read) const { return memory_recorded_text(s.p, read).at(1); }
    // The screen at key read `read`, as one string of its rows.
    std::string screen_at(std::size_t read) const {
        std::string all;
        for (const std::string& row : memory_recorded_text(s.p, read)) all += row + "\n";
        return all;
    }
    std::string file() const { return read_file_bytes(dir.path / "poem0.txt"); }
};

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const std::string kLine0 = "the dog runs \n";
const std::string kLine1 = "a cat sleeps \n";
const std::string kLine2 = "we sing \n";
const std::string kAllLines = kLine0 + kLine1 + kLine2;

// How one write of the wrapper goes.
enum class Write { whole, fails, half_then_disk_full, half_short, too_large };

// A write wrapper that goes through a plan, one entry a write (then every
// write is whole): a failure as a full disk gives it (ENOSPC, nothing
// written); a write that takes half the bytes, after which the disk is full
// (the next write fails), as a disk that fills in the middle of a line does;
// a write that takes half the bytes and comes back short (the next goes as
// planned); and EFBIG, the file-size limit.
WriteBytes planned_writes(std::vector<Write> plan, int* calls = nullptr) {
    auto step = std::make_shared<std::size_t>(0);
    auto disk_full = std::make_shared<bool>(false);
    return [plan, step, disk_full, calls](int fd, std::span<const char> bytes) -> ssize_t {
        if (calls != nullptr) ++*calls;
        if (*disk_full) {
            *disk_full = false;
            errno = ENOSPC;
            return -1;
        }
        const Write how = *step < plan.size() ? plan[*step] : Write::whole;
        ++*step;
        const std::size_t half = bytes.size() / 2;
        switch (how) {
            case Write::whole:
                return ::write(fd, bytes.data(), bytes.size());
            case Write::fails:
                errno = ENOSPC;
                return -1;
            case Write::half_then_disk_full:
                *disk_full = true;
                return ::write(fd, bytes.data(), half);
            case Write::half_short:
                return ::write(fd, bytes.data(), half);
            case Write::too_large:
                errno = EFBIG;
                return -1;
        }
        return -1;
    };
}

// A FIFO that nobody reads must not hang the review; a hang ends the test
// program here instead of waiting for the suite's time-out.
struct HangGuard {
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
};

TEST(OutputFileFaults, NamesThatCannotBeOpenedShowTheMessageAndSaveNothing) {
    struct Case {
        const char* what;
        const char* name;
    };
    for (const Case& c :
         {Case{"a directory of that name", "taken"}, Case{"inside a missing directory", "none/poem.txt"},
          Case{"an empty name", ""}, Case{"a FIFO that nobody reads", "fifo"},
          Case{"a FIFO with a reader", "read_fifo"}, Case{"a socket", "socket"},
          Case{"a device other than /dev/null", "/dev/full"}, Case{"a terminal", "/dev/tty"}}) {
        const HangGuard guard;
        Review r(c.name);
        fs::create_directory(r.dir.path / "taken");
        ASSERT_EQ(::mkfifo((r.dir.path / "fifo").c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo((r.dir.path / "read_fifo").c_str(), 0600), 0);
        const int reader = ::open((r.dir.path / "read_fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, (r.dir.path / "socket").c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        r.type("<enter><down><enter>a");
        r.go();
        // Nothing went into the FIFO that has a reader.
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << c.what;
        ::close(reader);
        ::close(sock);
        // Only the bells of the two Enters and of A reach the console.
        EXPECT_EQ(r.s.p.console_transcript, "\a\a\a") << c.what;
        EXPECT_EQ(r.s.p.bell_count, 3) << c.what;
        // The message, naming the file, stands in the help row at every key
        // read, and the lines are whole below it; the review runs to A.
        const std::string message = " Can't open " + std::string(c.name);
        ASSERT_EQ(r.s.p.screens_at_reads.size(), 5u) << c.what;  // Down is read as two bytes
        for (std::size_t read = 0; read < 5; ++read) {
            EXPECT_EQ(r.help_row_at(read), help_row(message)) << c.what << " at read " << read;
            const std::vector<std::string> rows = memory_recorded_text(r.s.p, read);
            EXPECT_EQ(rows.at(4).rfind("\u2502  the dog runs ", 0), 0u) << c.what << " at read " << read;
            EXPECT_EQ(occurrences(r.screen_at(read), message), 1) << c.what << " at read " << read;
        }
        EXPECT_TRUE(fs::is_directory(r.dir.path / "taken")) << c.what;
        EXPECT_FALSE(fs::exists(r.dir.path / "none")) << c.what;
        EXPECT_EQ(r.s.tk.cfg.top_index, 0) << c.what;  // the review window is closed
        EXPECT_EQ(r.s.tk.menu_note, "") << c.what;
    }
}

// Run as a user without root's privileges: root opens a read-only file for
// writing.
TEST(OutputFileFaults, ReadOnlyFileCannotBeOpenedForAppending) {
    Review r("poem0.txt");
    r.dir.write("poem0.txt", "kept\n");
    fs::permissions(r.dir.path / "poem0.txt", fs::perms::owner_read | fs::perms::others_read);
    r.type("a");
    EXPECT_TRUE(run_unprivileged(r.dir.path, [&r] {
        r.go();
        EXPECT_EQ(r.help_row_at(0), help_row(" Can't open poem0.txt"));
        EXPECT_EQ(r.s.p.bell_count, 1);
    }));
    EXPECT_EQ(read_file_bytes(r.dir.path / "poem0.txt"), "kept\n");
}

// The null device takes saved lines: a user who keeps nothing saves there.
TEST(OutputFileFaults, TheNullDeviceTakesSavedLines) {
    Review r("/dev/null");
    const std::size_t confirmed = r.type("<enter>");
    r.type("a");
    r.go();
    EXPECT_EQ(r.help_row_at(0), help_row(SAVE_HELP));
    EXPECT_EQ(r.help_row_at(confirmed + 1), help_row(" Saved line 1 to /dev/null"));
    EXPECT_EQ(r.s.p.bell_count, 0);
    EXPECT_EQ(r.s.tk.menu_note, " Saved 3 lines to /dev/null");
}

TEST(OutputFileFaults, AFullDiskIsReportedAtEverySaveAndTheReviewGoesOn) {
    Review r;
    r.run.write = planned_writes(std::vector<Write>(100, Write::fails));
    r.type("<enter>");  // read 0: the lines; Enter fails
    r.type("<down>");   // read 1: the message; Down redraws
    r.type("a");        // read 3: A fails, the review stays
    r.type("A");        // read 4: fails again
    r.type("<esc>");    // read 5: Esc ends it
    r.go();
    EXPECT_EQ(r.s.p.screens_at_reads.size(), 6u);
    EXPECT_EQ(r.s.p.console_transcript, "");
    EXPECT_EQ(r.s.p.bell_count, 0);
    // From the first failed save on, the message stands in the help row and
    // stays there; no line of the review is covered.
    EXPECT_EQ(r.help_row_at(0), help_row(SAVE_HELP));
    for (std::size_t read = 1; read < 6; ++read) {
        EXPECT_EQ(r.help_row_at(read), help_row(" Can't write poem0.txt")) << "at read " << read;
        EXPECT_EQ(occurrences(r.screen_at(read), " Can't write poem0.txt"), 1) << "at read " << read;
        EXPECT_NE(r.screen_at(read).find("\u2502  the dog runs "), std::string::npos) << "at read " << read;
    }
    EXPECT_NE(r.screen_at(3).find("a cat sleeps"), std::string::npos);
    EXPECT_EQ(r.s.tk.cfg.top_index, 0);
    EXPECT_EQ(r.file(), "");
    EXPECT_EQ(r.s.tk.menu_note, "");
}

// Every way a write can fail, at the first save: Enter fails, the message is
// shown, and the next Enter saves the line whole. The file then holds that
// line once, whatever part of it the failed write had put there, and the
// help row shows the confirmation, then the help again: the failure is over.
TEST(OutputFileFaults, AFailedSaveLeavesNoTraceAndTheNextSaveWorks) {
    struct Case {
        const char* what;
        Write first;
    };
    for (const Case& c : {Case{"the write fails", Write::fails},
                          Case{"the disk fills half way through the piece", Write::half_then_disk_full},
                          Case{"the file is too large", Write::too_large}}) {
        Review r;
        r.dir.write("poem0.txt", "kept\n");
        r.run.write = planned_writes({c.first});
        r.type("<enter>");
        const std::size_t failed = r.type("<enter>");
        const std::size_t saved = r.type("<down>");
        const std::size_t after = r.type("<esc>");
        r.go();
        EXPECT_EQ(r.file(), "kept\n" + kLine0) << c.what;
        EXPECT_EQ(r.help_row_at(failed), help_row(" Can't write poem0.txt")) << c.what;
        EXPECT_EQ(r.help_row_at(saved), help_row(" Saved line 1 to poem0.txt")) << c.what;
        EXPECT_EQ(r.help_row_at(after), help_row(SAVE_HELP)) << c.what;
    }
}

// A stops at the first line that fails and stays in the review; A again goes
// on from that line, so each line is in the file once and in order, and then
// ends the review with the lines counted in the menu's note.
TEST(OutputFileFaults, ASaveAllThatFailsGoesOnFromTheLineItDidNotSave) {
    struct Case {
        const char* what;
        std::vector<Write> plan;
    };
    for (const Case& c :
         {Case{"the first write fails once", {Write::fails}},
          Case{"the second line is torn", {Write::whole, Write::half_then_disk_full}},
          Case{"the last line is cut short", {Write::whole, Write::whole, Write::half_then_disk_full}},
          Case{"the file-size limit, twice", {Write::whole, Write::too_large, Write::too_large}}}) {
        Review r;
        int calls = 0;
        r.run.write = planned_writes(c.plan, &calls);
        r.type("A");
        const std::size_t failed = r.type("A");
        r.type("<down>");  // never read when the second A saved the rest
        r.go();
        const bool twice = c.plan.size() == 3 && c.plan[2] == Write::too_large;
        if (twice) {
            // The second A failed again on the same line: the review is still open.
            EXPECT_EQ(r.file(), kLine0) << c.what;
            EXPECT_EQ(r.s.tk.menu_note, "") << c.what;
            continue;
        }
        EXPECT_EQ(r.file(), kAllLines) << c.what;
        EXPECT_EQ(r.help_row_at(failed), help_row(" Can't write poem0.txt")) << c.what;
        // Three lines, one of them twice; a torn line took two writes.
        const auto torn = std::count(c.plan.begin(), c.plan.end(), Write::half_then_disk_full);
        EXPECT_EQ(calls, 4 + torn) << c.what;
        EXPECT_EQ(r.s.tk.menu_note, " Saved 3 lines to poem0.txt") << c.what;
        EXPECT_EQ(r.s.p.keys.size(), 2u) << c.what;  // Down and its scan code were left
    }
}

TEST(OutputFileFaults, AWorkingFileTakesEverySaveWithoutAMessage) {
    Review r;
    r.type("<enter>a");
    r.go();
    EXPECT_EQ(r.s.p.console_transcript, "");
    EXPECT_EQ(r.file(), kLine0 + kAllLines);
}

// What could not be saved is kept for standard error after the run: each
// file once, named whole (control bytes as escapes), with why; a save that
// works afterwards takes the failure back.
TEST(OutputFileFaults, WhatCouldNotBeSavedIsKeptForStandardError) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<Write> plan;
        const char* keys;
        std::vector<std::string> problems;
    };
    const std::string far = "none/" + std::string(100, 'l') + "\x1b[2J.txt";
    const Case cases[] = {
        {"a missing folder",
         far,
         {},
         "<enter><esc>",
         {"cannot save to none/" + std::string(100, 'l') + "\\e[2J.txt: No such file or directory"}},
        {"a directory", "taken", {}, "<esc>", {"cannot save to taken: Is a directory"}},
        {"a FIFO", "fifo", {}, "<esc>", {"cannot save to fifo: not a regular file"}},
        {"a full disk",
         "poem0.txt",
         {Write::fails},
         "<enter><esc>",
         {"cannot save to poem0.txt: No space left on device"}},
        {"a full disk, then room", "poem0.txt", {Write::fails}, "<enter><enter><esc>", {}},
        {"nothing wrong", "poem0.txt", {}, "<enter><esc>", {}},
    };
    for (const Case& c : cases) {
        Review r(c.name);
        fs::create_directory(r.dir.path / "taken");
        ASSERT_EQ(::mkfifo((r.dir.path / "fifo").c_str(), 0600), 0);
        r.run.write = planned_writes(c.plan);
        r.type(c.keys);
        r.go();
        EXPECT_EQ(r.run.save_problems, c.problems) << c.what;
    }
    // Twice the same failure is told once.
    Review r("none/poem.txt");
    r.type("<esc>");
    r.go();
    r.type("<esc>");
    r.go();
    EXPECT_EQ(r.run.save_problems,
              std::vector<std::string>{"cannot save to none/poem.txt: No such file or directory"});
}

// A write that takes only part of a line and comes back short is followed by
// one for the rest: the line is saved whole, once.
TEST(OutputFileFaults, AShortWriteIsFollowedByTheRest) {
    Review r;
    int calls = 0;
    r.run.write = planned_writes({Write::half_short}, &calls);
    const std::size_t saved = r.type("<enter>");
    r.type("<esc>");
    r.go();
    EXPECT_EQ(r.file(), kLine0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.help_row_at(saved + 1), help_row(" Saved line 1 to poem0.txt"));
}

// A write wrapper that writes as write(2) does and, after its first write,
// does what another program might do to the file meanwhile.
WriteBytes after_first_write(std::function<void()> meanwhile) {
    auto calls = std::make_shared<int>(0);
    return [meanwhile, calls](int fd, std::span<const char> bytes) -> ssize_t {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (++*calls == 1) meanwhile();
        return written;
    };
}

// Each save opens the file by its name: a file removed during the review is
// made again, one replaced (as an editor saves, by renaming a new file over
// it) is the one the next save appends to, as the shell's >> does. The
// confirmed lines are in the file named poem0.txt.
TEST(OutputFileFaults, EachSaveGoesToTheFileNamedNow) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> meanwhile;
        std::string file;
    };
    const Case cases[] = {
        {"the file is removed", [](const fs::path& dir) { fs::remove(dir / "poem0.txt"); }, kLine1},
        {"the file is replaced",
         [](const fs::path& dir) {
             write_file_bytes(dir / "new.txt", "edited\n");
             fs::rename(dir / "new.txt", dir / "poem0.txt");
         },
         "edited\n" + kLine1},
        {"the file is left alone", [](const fs::path&) {}, kLine0 + kLine1},
    };
    for (const Case& c : cases) {
        Review r;
        r.run.write = after_first_write([&c, &r] { c.meanwhile(r.dir.path); });
        r.type("<enter><down>");
        const std::size_t saved = r.type("<enter>");
        r.type("<esc>");
        r.go();
        EXPECT_EQ(r.file(), c.file) << c.what;
        EXPECT_EQ(r.help_row_at(saved + 1), help_row(" Saved line 2 to poem0.txt")) << c.what;
    }
}

// A file whose last line has no line end gets one before the saved line,
// as part of the save: a save that fails takes it back off too. A file that
// can only be written (not read) cannot be looked at, and is appended to as
// it is.
TEST(OutputFileFaults, ASavedLineNeverJoinsTheFilesLastLine) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<Write> plan;
        std::string after;
    };
    const Case cases[] = {
        {"no line end at the end", "yyyy", {}, "yyyy\n" + kLine0},
        {"a line end at the end", "yyyy\n", {}, "yyyy\n" + kLine0},
        {"an empty file", "", {}, kLine0},
        {"the save fails", "yyyy", {Write::fails}, "yyyy"},
        {"the disk fills in the middle", "yyyy", {Write::half_then_disk_full}, "yyyy"},
    };
    for (const Case& c : cases) {
        Review r;
        r.dir.write("poem0.txt", c.before);
        r.run.write = planned_writes(c.plan);
        r.type("<enter><esc>");
        r.go();
        EXPECT_EQ(r.file(), c.after) << c.what;
    }
    Review r;
    r.dir.write("poem0.txt", "yyyy");
    fs::permissions(r.dir.path / "poem0.txt", fs::perms::owner_write | fs::perms::others_write);
    r.type("<enter><esc>");
    EXPECT_TRUE(run_unprivileged(r.dir.path, [&r] { r.go(); }));
    fs::permissions(r.dir.path / "poem0.txt", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(r.file(), "yyyy" + kLine0) << "a file that can only be written";
}

// The line of another program that appends to the file (without taking the
// lock) while a save fails half way stays whole: the cut-back sees that the
// file is no longer what the save made of it, leaves it, and says that part
// of a line may remain.
TEST(OutputFileFaults, AFailedSaveNeverCutsAnotherProgramsLine) {
    Review r;
    r.dir.write("poem0.txt", "kept\n");
    auto calls = std::make_shared<int>(0);
    const fs::path file = r.dir.path / "poem0.txt";
    r.run.write = [calls, file](int fd, std::span<const char> bytes) -> ssize_t {
        if (++*calls > 1) {  // the disk is full by now
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(fd, bytes.data(), bytes.size() / 2);
        const pid_t other = ::fork();
        if (other == 0) {
            const int out = ::open(file.c_str(), O_WRONLY | O_APPEND);
            const bool whole = out >= 0 && ::write(out, "other\n", 6) == 6;
            ::_exit(whole ? 0 : 1);
        }
        int status = 1;
        ::waitpid(other, &status, 0);
        return written;
    };
    const std::size_t failed = r.type("<enter>");
    r.type("<esc>");
    r.go();
    EXPECT_EQ(r.file(),
              "kept\nthe dog"
              "other\n");  // half of "the dog runs \n", then the other line
    EXPECT_EQ(r.help_row_at(failed + 1), help_row(" Can't write poem0.txt; part of a line may remain"));
}

// Lines of one piece each, "line NNN by W" and blanks, as long as a composed
// line of 60 characters.
std::string numbered_line(int writer, int n) {
    std::string text = "line " + std::to_string(n) + " by " + std::to_string(writer) + " ";
    text.resize(60, writer == 0 ? 'a' : 'b');
    return text;
}

// Saves `count` lines through the saving code with write(2), in a child.
pid_t save_in_child(const fs::path& file, int writer, int count) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    PoemFile out;
    if (!poem_file_open(out, file.string())) ::_exit(2);
    for (int n = 0; n < count; ++n) {
        const std::string text = numbered_line(writer, n);
        LinePieces pieces{};
        pieces[0] = text;
        if (poem_file_save(out, pieces, 1) != SaveResult::saved) ::_exit(3);
    }
    ::_exit(0);
}

int exit_status_of(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two programs saving into one file at once: each line is one write in
// append mode, so the file holds whole lines only, every one of both.
TEST(OutputFileFaults, TwoProgramsSavingIntoOneFileInterleaveWholeLines) {
    TempDir dir;
    const fs::path file = dir.path / "shared.txt";
    constexpr int kLines = 3000;
    const pid_t a = save_in_child(file, 0, kLines);
    const pid_t b = save_in_child(file, 1, kLines);
    ASSERT_EQ(exit_status_of(a), 0);
    ASSERT_EQ(exit_status_of(b), 0);
    std::set<std::string> want;
    for (int w = 0; w < 2; ++w)
        for (int n = 0; n < kLines; ++n) want.insert(numbered_line(w, n));
    const std::string bytes = read_file_bytes(file);
    std::set<std::string> seen;
    std::size_t start = 0;
    int torn = 0;
    int lines = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
        const std::string line = bytes.substr(start, end - start);
        if (want.count(line) == 0) ++torn;
        seen.insert(line);
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(start, bytes.size()) << "the file ends inside a line";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lines, 2 * kLines);
    EXPECT_EQ(seen, want);
}

// One line saved through the saving code, in a child: its exit status is the
// SaveResult. `write` is the child's write wrapper.
pid_t save_line_in_child(const fs::path& file, const std::string& text,
                         WriteBytes write = write_to_descriptor) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    PoemFile out;
    out.write = std::move(write);
    if (!poem_file_open(out, file.string())) ::_exit(9);
    LinePieces pieces{};
    pieces[0] = text;
    ::_exit(static_cast<int>(poem_file_save(out, pieces, 1)));
}

// Two copies of the program on one full disk, at the point of the race: the
// first has written half its line and is about to fail; the second saves
// then. The write lock keeps the second out until the first has cut its half
// back, so the second's save fails after its wait (and says so) instead of
// landing behind a torn line or being cut off with it. The file holds whole
// lines only, and every line a save confirmed.
TEST(OutputFileFaults, TwoCopiesOnAFullDiskNeverInterleaveWithACutBack) {
    TempDir dir;
    const fs::path file = dir.write("shared.txt", "kept\n");
    int half_written[2];
    int go_on[2];
    ASSERT_EQ(::pipe(half_written), 0);
    ASSERT_EQ(::pipe(go_on), 0);
    auto calls = std::make_shared<int>(0);
    // The first copy: half the line, then it waits for the test, then the
    // disk is full.
    const WriteBytes failing = [&, calls](int fd, std::span<const char> bytes) -> ssize_t {
        if (++*calls > 1) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(fd, bytes.data(), bytes.size() / 2);
        char signal = 'h';
        if (::write(half_written[1], &signal, 1) != 1 || ::read(go_on[0], &signal, 1) != 1) ::_exit(8);
        return written;
    };
    const pid_t first = save_line_in_child(file, numbered_line(0, 0), failing);
    char signal = 0;
    ASSERT_EQ(::read(half_written[0], &signal, 1), 1);
    const pid_t second = save_line_in_child(file, numbered_line(1, 0));
    const int second_result = exit_status_of(second);
    ASSERT_EQ(::write(go_on[1], "g", 1), 1);
    const int first_result = exit_status_of(first);
    for (int fd : {half_written[0], half_written[1], go_on[0], go_on[1]}) ::close(fd);
    EXPECT_EQ(first_result, static_cast<int>(SaveResult::failed));
    EXPECT_EQ(second_result, static_cast<int>(SaveResult::failed))
        << "the second saved while the first held the file";
    EXPECT_EQ(read_file_bytes(file), "kept\n");
    // With the first gone, the second copy's save goes through.
    EXPECT_EQ(exit_status_of(save_line_in_child(file, numbered_line(1, 0))),
              static_cast<int>(SaveResult::saved));
    EXPECT_EQ(read_file_bytes(file), "kept\n" + numbered_line(1, 0) + "\n");
}

// Under a real file-size limit (with SIGXFSZ ignored, as the program has it),
// the save that crosses the limit is cut short by the kernel and fails: the
// file is cut back to the whole lines before it.
TEST(OutputFileFaults, TheFileSizeLimitLeavesOnlyWholeLines) {
    TempDir dir;
    const fs::path file = dir.path / "limited.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        PoemFile out;
        if (!poem_file_open(out, file.string())) ::_exit(3);
        for (int n = 0; n < 100; ++n) {
            const std::string text = numbered_line(0, n);
            LinePieces pieces{};
            pieces[0] = text;
            // The kernel writes up to the limit and comes back short.
            if (poem_file_save(out, pieces, 1) != SaveResult::saved) ::_exit(0);
        }
        ::_exit(5);
    }
    ASSERT_EQ(exit_status_of(pid), 0);
    const std::string bytes = read_file_bytes(file);
    std::string want;
    for (int n = 0; want.size() + 61 <= 1000; ++n) want += numbered_line(0, n) + "\n";
    EXPECT_EQ(bytes, want);
}

}  // namespace
