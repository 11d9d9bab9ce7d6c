// The whole program on a pseudo-terminal of a type whose Down key is one
// control byte (kcud1 is ^J on adm3a and elks, where ^J is also Ctrl+J): Down
// in the review moves the light bar, and Enter then saves the second line;
// and a paste of a million refused keys at the line-count prompt rings the
// bell a few times, not a million. These types draw with cursor addressing
// alone (no attributes, so the bar itself cannot be seen); a small model of
// that addressing reads the screen.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_harness.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 25;
constexpr int kCols = 80;

// The screen of a terminal that knows text, CR, LF, BEL and the cursor
// addressing and clearing of adm3a (ESC = row col, ^Z) and elks (ESC Y row
// col, ESC H, ESC J, ESC K); every other byte is skipped.
struct AddressingScreen {
    std::vector<std::vector<std::string>> cells =
        std::vector<std::vector<std::string>>(kRows, std::vector<std::string>(kCols, " "));
    int row = 0;
    int col = 0;
    std::string pending;  // an unfinished escape sequence or UTF-8 character

    void put(const std::string& glyph) {
        if (row < kRows && col < kCols) cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = glyph;
        if (++col >= kCols) {
            col = 0;
            row = std::min(row + 1, kRows - 1);
        }
    }
    void clear_from(int r, int c) {
        for (int y = r; y < kRows; ++y)
            for (int x = y == r ? c : 0; x < kCols; ++x) cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = " ";
    }
    void feed(std::string_view bytes) {
        for (const char ch : bytes) step(static_cast<unsigned char>(ch));
    }
    void step(unsigned char b) {
        if (!pending.empty() && pending[0] == '\x1b') {
            pending.push_back(static_cast<char>(b));
            const char kind = pending.size() > 1 ? pending[1] : 0;
            if ((kind == '=' || kind == 'Y') && pending.size() < 4) return;
            if (kind == '=' || kind == 'Y') {
                row = std::clamp(static_cast<unsigned char>(pending[2]) - 32, 0, kRows - 1);
                col = std::clamp(static_cast<unsigned char>(pending[3]) - 32, 0, kCols - 1);
            } else if (kind == 'H') {
                row = col = 0;
            } else if (kind == 'J') {
                clear_from(row, col);
            } else if (kind == 'K') {
                for (int x = col; x < kCols; ++x) cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] = " ";
            }
            pending.clear();
            return;
        }
        if (!pending.empty()) {  // the rest of a UTF-8 character
            pending.push_back(static_cast<char>(b));
            const auto lead = static_cast<unsigned char>(pending[0]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (pending.size() == length) {
                put(pending);
                pending.clear();
            }
            return;
        }
        if (b == 0x1B || b >= 0xC0) {
            pending.assign(1, static_cast<char>(b));
        } else if (b == 0x1A) {
            clear_from(0, 0);
            row = col = 0;
        } else if (b == '\r') {
            col = 0;
        } else if (b == '\n') {
            row = std::min(row + 1, kRows - 1);
        } else if (b >= 0x20 && b < 0x7F) {
            put(std::string(1, static_cast<char>(b)));
        }
    }
    std::string text() const {
        std::string out;
        for (const auto& r : cells) {
            for (const std::string& g : r) out += g;
            out += '\n';
        }
        return out;
    }
    // Row r (0-based) without its trailing blanks.
    std::string row_text(int r) const {
        std::string out;
        for (const std::string& g : cells[static_cast<std::size_t>(r)]) out += g;
        return out.substr(0, out.find_last_not_of(' ') + 1);
    }
};

// Reads the terminal into the screen until it shows `text`, for at most five seconds.
bool wait_for(const PtyChild& child, AddressingScreen& screen, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (screen.text().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd pfd{child.master, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(child.master, buf, sizeof buf);
        if (n <= 0) return false;
        screen.feed(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    return true;
}

// The pieces of the review's line `index` (0-based), one a text line: a line
// begins at the window's column 3, its further pieces at column 5.
std::string review_line(const AddressingScreen& screen, int index) {
    std::string out;
    int line = -1;
    for (int r = 4; r < 24; ++r) {
        const std::string row = screen.row_text(r);
        // "│" is three bytes; the piece is what lies between the frame's sides.
        if (!row.starts_with("\xe2\x94\x82")) continue;
        std::string inside = row.substr(3);
        inside = inside.substr(0, inside.find("\xe2\x94\x82"));
        if (inside.starts_with("  ") && inside.size() > 2 && inside[2] != ' ') {
            ++line;
            if (line == index) out += inside.substr(2, inside.find_last_not_of(' ') - 1) + "\n";
        } else if (inside.starts_with("    ") && inside.size() > 4 && inside[4] != ' ' && line == index) {
            out += inside.substr(4, inside.find_last_not_of(' ') - 3) + "\n";
        }
    }
    return out;
}

std::string without_trailing_blanks(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    return out;
}

// The program on a pty of type `term`, in `dir` (a copy of the fixture
// vocabulary, where the lines are saved).
PtyChild spawn_program(const char* term, const TempDir& dir) {
    for (const auto& entry : fs::directory_iterator(fs::path(VERSIFIER_SOURCE_DIR) / "tests/fixtures/tagged"))
        fs::copy_file(entry.path(), dir.path / entry.path().filename());
    PtyOptions options;
    options.term = term;
    options.rows = kRows;
    options.cols = kCols;
    const std::string words = dir.path.string();
    return pty_spawn(options, [&words](int) {
        if (::chdir(words.c_str()) != 0) return 126;
        ::execl(VERSIFIER_BINARY, "versifier", "--words", words.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

// From the first screen: the defaults, then Poem, up to its question of
// how many lines.
void go_to_line_count(const PtyChild& child, AddressingScreen& screen) {
    ASSERT_TRUE(wait_for(child, screen, "Use defaults")) << screen.text();
    pty_type(child, "\r");
    ASSERT_TRUE(wait_for(child, screen, "Make some lines using present vocabulary")) << screen.text();
    pty_type(child, "P");
    ASSERT_TRUE(wait_for(child, screen, "Number of lines to write?")) << screen.text();
}

TEST(TerminalProgramKeys, DownOfOneControlByteMovesTheReviewsLightBar) {
    for (const char* term : {"adm3a", "elks"}) {
        SCOPED_TRACE(term);
        TempDir dir;
        PtyChild child = spawn_program(term, dir);
        ASSERT_GE(child.pid, 0);
        AddressingScreen screen;
        ASSERT_NO_FATAL_FAILURE(go_to_line_count(child, screen));
        pty_type(child, "5\r");
        ASSERT_TRUE(wait_for(child, screen, "select and save line")) << screen.text();
        const std::string second = review_line(screen, 1);
        ASSERT_NE(second, "") << screen.text();
        // Down as the type sends it (^J), then Enter: the second line is saved.
        pty_type(child, "\n\r");
        EXPECT_TRUE(wait_for(child, screen, "Saved line 2 to poem0.txt")) << screen.text();
        ::kill(child.pid, SIGTERM);
        pty_finish(child);
        std::ifstream saved(dir.path / "poem0.txt");
        std::stringstream content;
        content << saved.rdbuf();
        EXPECT_EQ(without_trailing_blanks(content.str()), second) << "the file holds the second line alone";
    }
}

TEST(TerminalProgramKeys, APasteOfRefusedKeysAtTheLineCountRingsTheBellAFewTimes) {
    TempDir dir;
    PtyChild child = spawn_program("adm3a", dir);
    ASSERT_GE(child.pid, 0);
    AddressingScreen screen;
    ASSERT_NO_FATAL_FAILURE(go_to_line_count(child, screen));
    // A megabyte of digits: nine are kept, every other one is refused. Typed
    // while the terminal is read, so that neither side waits on the other.
    const std::string paste(1 << 20, '1');
    std::size_t sent = 0;
    std::size_t bells = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sent < paste.size() && std::chrono::steady_clock::now() < deadline) {
        pollfd pfd{child.master, POLLIN | POLLOUT, 0};
        if (::poll(&pfd, 1, 100) <= 0) continue;
        if ((pfd.revents & POLLIN) != 0) {
            char buf[4096];
            const ssize_t n = ::read(child.master, buf, sizeof buf);
            if (n > 0) {
                bells += static_cast<std::size_t>(std::count(buf, buf + n, '\a'));
                screen.feed(std::string_view(buf, static_cast<std::size_t>(n)));
            }
        }
        if ((pfd.revents & POLLOUT) != 0) {
            const ssize_t n = ::write(child.master, paste.data() + sent, std::min<std::size_t>(paste.size() - sent, 4096));
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
    }
    EXPECT_EQ(sent, paste.size()) << "the paste was not taken within 30 seconds";
    pty_type(child, "\r");
    // The bells are counted until the review is drawn, after the last key of the paste.
    std::string rest;
    const auto review_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (rest.find("select and save line") == std::string::npos &&
           std::chrono::steady_clock::now() < review_deadline) {
        pollfd pfd{child.master, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(child.master, buf, sizeof buf);
        if (n <= 0) break;
        rest.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_NE(rest.find("select and save line"), std::string::npos) << "the review never came";
    bells += static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\a'));
    EXPECT_GE(bells, 1u) << "the refused keys rang the bell";
    EXPECT_LE(bells, 8u) << "a few times at most";
    ::kill(child.pid, SIGTERM);
    pty_finish(child);
}

}  // namespace
