// The terminal back end over a real pseudo-terminal, checked against the
// terminal model: a child opens the platform and draws the program's kinds of
// screens step by step; after each presentation the test feeds everything the
// terminal received to the model and requires it to show the child's cells,
// cursor and cursor visibility, mapped as the back end maps them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/pty_harness.h"
#include "support/terminal_expect.h"
#include "support/terminal_model.h"
#include "support/test_locales.h"
#include "platform/terminal_platform.h"

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
// Written by the child after each frame; the model skips it (an OSC string).
const std::string kFrameMarker = "\x1b]777;frame\x07";

// What a step draws on: the platform's cells and cursor.
struct Canvas {
    Platform& p;
    void put(int col, int row, std::string_view text, uint8_t attr) {
        const auto cells = platform_video_cells(p);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t at = (static_cast<std::size_t>(row * kCols + col) + i) * 2;
            cells[at] = static_cast<uint8_t>(text[i]);
            cells[at + 1] = attr;
        }
    }
    void recolour(int col, int row, int n, uint8_t attr) {
        const auto cells = platform_video_cells(p);
        for (int i = 0; i < n; ++i) cells[static_cast<std::size_t>((row * kCols + col + i) * 2 + 1)] = attr;
    }
    // A bordered window: frame and blank interior, as the window stack draws it.
    void window(int left, int top, int right, int bottom, uint8_t attr) {
        const auto row = [&](char first, char fill, char last) {
            std::string text(static_cast<std::size_t>(right - left + 1), fill);
            text.front() = first;
            text.back() = last;
            return text;
        };
        put(left, top, row('\xDA', '\xC4', '\xBF'), attr);
        for (int r = top + 1; r < bottom; ++r) put(left, r, row('\xB3', ' ', '\xB3'), attr);
        put(left, bottom, row('\xC0', '\xC4', '\xD9'), attr);
    }
    // The interior rows top..bottom (columns left..right) moved up n rows.
    void scroll_up(int left, int top, int right, int bottom, int n) {
        const auto cells = platform_video_cells(p);
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                const std::size_t to = static_cast<std::size_t>((r * kCols + c) * 2);
                if (r + n <= bottom) {
                    const std::size_t from = static_cast<std::size_t>(((r + n) * kCols + c) * 2);
                    cells[to] = cells[from];
                    cells[to + 1] = cells[from + 1];
                } else {
                    cells[to] = ' ';
                    cells[to + 1] = 0x07;
                }
            }
    }
    std::vector<uint8_t> save() const {
        const auto cells = platform_video_cells(p);
        return {cells.begin(), cells.begin() + kRows * kCols * 2};
    }
    void restore(const std::vector<uint8_t>& saved) {
        const auto cells = platform_video_cells(p);
        std::copy(saved.begin(), saved.end(), cells.begin());
    }
    void cursor(int col, int row, int start, int end) {
        platform_cursor_set_position(p, static_cast<int16_t>(col), static_cast<int16_t>(row), 0);
        platform_cursor_set_shape(p, static_cast<int16_t>(start), static_cast<int16_t>(end));
    }
};

using Step = std::function<void(Canvas&)>;

// The main menu's captions with the bar on caption `lit` (bright capitals).
void main_menu(Canvas& c, int lit) {
    struct Caption {
        int col;
        const char* text;
    };
    const std::array<Caption, 4> captions = {
        {{1, "Poem"}, {8, "Temporary vocabulary"}, {31, "Out file"}, {42, "Quit"}}};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const uint8_t attr = static_cast<int>(i) == lit ? 0x70 : 0x07;
        c.put(captions[i].col, 1, captions[i].text, attr);
        c.recolour(captions[i].col, 1, 1, static_cast<uint8_t>(attr | 0x08));
    }
    const std::array<const char*, 4> help = {"Make some lines using present vocabulary",
                                             "Add/Delete temporary vocabulary",
                                             "Name the file the lines are saved to", "Leave the program"};
    c.put(1, 2, std::string(78, ' '), 0x07);
    c.put(1, 2, help[static_cast<std::size_t>(lit)], 0x07);
}

std::string review_line(int n) {
    std::string s = "\"Line " + std::to_string(n) + " of the review, with words that fill it";
    return s + std::string(static_cast<std::size_t>(66 - static_cast<int>(s.size()) % 20), '.');
}

std::vector<Step> screens() {
    std::vector<Step> steps;
    auto saved = std::make_shared<std::vector<uint8_t>>();
    steps.push_back([](Canvas& c) {
        c.window(0, 0, 79, 3, 0x07);
        main_menu(c, 0);
        c.cursor(0, 0, 16, 0);
    });
    for (int lit : {1, 2, 3, 2, 1, 0}) steps.push_back([lit](Canvas& c) { main_menu(c, lit); });
    // The review window opens over the menu.
    steps.push_back([saved](Canvas& c) {
        *saved = c.save();
        c.window(0, 3, 71, 24, 0x07);
        for (int r = 0; r < 20; ++r) c.put(3, 4 + r, review_line(r), r == 0 ? 0x70 : 0x07);
    });
    // Down within the page, then Downs that scroll by one and by two rows.
    for (int r = 1; r < 4; ++r)
        steps.push_back([r](Canvas& c) {
            c.recolour(3, 3 + r, 66, 0x07);
            c.recolour(3, 4 + r, 66, 0x70);
        });
    steps.push_back([](Canvas& c) {
        c.recolour(3, 7, 66, 0x07);
        c.scroll_up(1, 4, 70, 23, 1);
        c.put(3, 23, review_line(20), 0x70);
    });
    steps.push_back([](Canvas& c) {
        c.recolour(3, 23, 66, 0x07);
        c.scroll_up(1, 4, 70, 23, 2);
        c.put(3, 22, review_line(21), 0x70);
        c.put(5, 23, "and its second piece", 0x70);
    });
    // Closed: the menu comes back.
    steps.push_back([saved](Canvas& c) { c.restore(*saved); });
    // The form: a window with fields, the cursor in a field, then the block
    // cursor of insert mode, then hidden again.
    steps.push_back([saved](Canvas& c) {
        *saved = c.save();
        c.window(0, 0, 79, 24, 0x07);
        for (int r = 0; r < 11; ++r) {
            c.put(2, 2 + r, "WORD:", 0x07);
            c.put(9, 2 + r, std::string(30, ' '), 0x70);
            c.put(42, 2 + r, "CHANCE:", 0x07);
            c.put(51, 2 + r, "   ", 0x70);
        }
        c.put(9, 2, "moon", 0x70);
        c.cursor(13, 2, 6, 7);
    });
    steps.push_back([](Canvas& c) {
        c.put(13, 2, "s", 0x70);
        c.cursor(14, 2, 0, 7);
    });
    steps.push_back([](Canvas& c) { c.cursor(51, 3, 6, 7); });
    steps.push_back([saved](Canvas& c) {
        c.restore(*saved);
        c.cursor(0, 0, 16, 0);
    });
    // Option B: the same screen in black and white.
    steps.push_back([](Canvas& c) { platform_video_set_mode(c.p, 2); });
    steps.push_back([](Canvas& c) { main_menu(c, 3); });
    return steps;
}

// `sequences` random sequences of `frames` frames each, every frame a few
// changes of the kinds the toolkit makes: text, light bars, windows opened,
// contents scrolled, the cursor, the bottom-right cell, the video mode.
std::vector<Step> random_screens(unsigned seed, int sequences, int frames) {
    auto rng = std::make_shared<std::mt19937>(seed);
    auto between = [rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(*rng); };
    auto attr = [between]() {
        constexpr std::array<uint8_t, 7> common = {0x07, 0x70, 0x0F, 0x78, 0x1F, 0x4E, 0x87};
        return between(0, 3) == 0 ? static_cast<uint8_t>(between(1, 255))
                                  : common[static_cast<std::size_t>(between(0, 6))];
    };
    auto change = [between, attr](Canvas& c) {
        const int row = between(0, kRows - 1);
        const int col = between(0, kCols - 1);
        switch (between(0, 7)) {
            case 0: {
                std::string text;
                for (int i = between(1, kCols - col); i > 0; --i) text += static_cast<char>(between(0, 255));
                c.put(col, row, text, attr());
                break;
            }
            case 1:
                c.recolour(col, row, between(1, kCols - col), attr());
                break;
            case 2: {
                const uint8_t a = attr();
                const int w = between(1, kCols - col);
                const int bottom = between(row, kRows - 1);
                for (int r = row; r <= bottom; ++r)
                    c.put(col, r, std::string(static_cast<std::size_t>(w), ' '), a);
                break;
            }
            case 3: {
                const int top = between(0, kRows - 2);
                const int bottom = between(top + 1, kRows - 1);
                const int left = between(0, 1) == 0 ? 0 : between(0, kCols - 2);
                c.scroll_up(left, top, between(left, kCols - 1), bottom, between(1, bottom - top));
                break;
            }
            case 4:
                c.cursor(between(-1, kCols), between(-1, kRows), between(0, 3) == 0 ? 16 : between(0, 7),
                         between(0, 7));
                break;
            case 5:
                c.put(kCols - 1, kRows - 1, std::string(1, static_cast<char>(between(0, 255))), attr());
                break;
            case 6:
                if (between(0, 5) == 0)
                    platform_video_set_mode(c.p, static_cast<int16_t>(between(0, 1) == 0 ? 2 : 3));
                break;
            default:
                if (col < kCols - 1 && row < kRows - 1)
                    c.window(col, row, between(col + 1, kCols - 1), between(row + 1, kRows - 1), attr());
                break;
        }
    };
    std::vector<Step> steps;
    for (int s = 0; s < sequences; ++s) {
        for (int f = 0; f < frames; ++f) {
            steps.push_back([change, between](Canvas& c) {
                for (int n = between(1, 6); n > 0; --n) change(c);
            });
        }
    }
    return steps;
}

struct Snapshot {
    int mode = 3;
    CursorState cursor;
    std::vector<uint8_t> cells;
};

// The user's locale the child runs in: LANG (LOCPATH where the locale was
// made for the test), and how the model reads the text it is sent.
struct UserLocale {
    std::string lang = "C.UTF-8";
    std::string locpath;
    ModelText text = ModelText::utf8;
    std::string codeset = "UTF-8";
};

// Runs the steps in a child on a pty with TERM=`term`; checks the model after
// each one.
void check_screens(const char* term, ColourDepth depth, const std::vector<Step>& steps,
                   const UserLocale& locale = {}) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    PtyOptions pty;
    pty.term = term;
    pty.rows = kRows;
    pty.cols = kCols;
    pty.lang = locale.lang;
    pty.locale_path = locale.locpath;
    PtyChild child = pty_spawn(pty, [&](int results) {
        close(go[1]);
        auto p = terminal_platform_open(nullptr);
        if (!p) return 2;
        Canvas canvas{*p};
        for (const Step& step : steps) {
            step(canvas);
            terminal_platform_present(*p);
            Snapshot s;
            s.mode = platform_video_get_mode(*p).mode;
            s.cursor = platform_cursor_read(*p, 0);
            (void)!write(results, &s.mode, sizeof s.mode);
            (void)!write(results, &s.cursor, sizeof s.cursor);
            (void)!write(results, platform_video_cells(*p).data(), kRows * kCols * 2);
            (void)!write(STDOUT_FILENO, kFrameMarker.data(), kFrameMarker.size());
            char byte = 0;
            if (read(go[0], &byte, 1) != 1) return 3;
        }
        terminal_platform_close(*p);
        return 0;
    });
    ASSERT_GE(child.pid, 0);
    const pid_t pid = child.pid;
    const int master = child.master;
    const int results_fd = child.results;
    close(go[0]);
    ModelOptions options;
    options.text = locale.text;
    TerminalModel model(kRows, kCols, options);
    ModelExpectations expect;
    if (locale.text != ModelText::utf8) expect.other_glyph_ok = stand_ins_allowed(locale.codeset, true);
    std::string pending;
    std::size_t bytes_above_127 = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // Everything up to this frame's marker.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::size_t marker = std::string::npos;
        while ((marker = pending.find(kFrameMarker)) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{master, POLLIN, 0};
            if (poll(&pfd, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<std::size_t>(n));
        }
        ASSERT_NE(marker, std::string::npos) << "no frame came";
        const std::string_view frame = std::string_view(pending).substr(0, marker + kFrameMarker.size());
        bytes_above_127 += static_cast<std::size_t>(
            std::count_if(frame.begin(), frame.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; }));
        model.feed(frame);
        pending.erase(0, marker + kFrameMarker.size());
        Snapshot s;
        s.cells.resize(kRows * kCols * 2);
        ASSERT_TRUE(pty_read_exactly(results_fd, &s.mode, sizeof s.mode));
        ASSERT_TRUE(pty_read_exactly(results_fd, &s.cursor, sizeof s.cursor));
        ASSERT_TRUE(pty_read_exactly(results_fd, s.cells.data(), s.cells.size()));
        EXPECT_TRUE(model.alternate_screen());
        EXPECT_EQ(model_differences(model, s.cells, kCols, kRows, kCols, s.cursor, depth, s.mode == 2, expect), "");
        if (locale.text == ModelText::ascii) {
            EXPECT_EQ(bytes_above_127, 0u) << "a byte that is not ASCII";
        }
        (void)!write(go[1], "g", 1);
    }
    int status = 0;
    // What the close sends, until the child has ended and the terminal is quiet.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!ended) ended = waitpid(pid, &status, WNOHANG) == pid;
        pollfd pfd{master, POLLIN, 0};
        if (poll(&pfd, 1, 100) > 0) {
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) {
                model.feed(std::string_view(buf, static_cast<std::size_t>(n)));
                continue;
            }
        }
        if (ended) break;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(model.alternate_screen()) << "the close leaves the alternate screen";
    EXPECT_TRUE(model.cursor_visible()) << "the close shows the cursor";
    EXPECT_EQ(model.pen(), ModelAttr{}) << "the close resets the attributes";
    child.pid = -1;  // reaped above
    pty_finish(child);
    close(go[1]);
}

TEST(TerminalModelSession, TheProgramsScreensReachTheTerminalCellByCell) {
    struct Type {
        const char* term;
        ColourDepth depth;
    };
    for (const Type& t : {Type{"screen", ColourDepth::eight}, Type{"tmux-256color", ColourDepth::sixteen},
                          Type{"xterm-256color", ColourDepth::sixteen}}) {
        SCOPED_TRACE(t.term);
        check_screens(t.term, t.depth, screens());
    }
}

TEST(TerminalModelSession, RandomChangesReachTheTerminalCellByCell) {
    struct Type {
        const char* term;
        ColourDepth depth;
        unsigned seed;
    };
    // 100 sequences of 12 frames on each type: 300 in all.
    for (const Type& t :
         {Type{"screen", ColourDepth::eight, 1}, Type{"tmux-256color", ColourDepth::sixteen, 2},
          Type{"xterm-256color", ColourDepth::sixteen, 3}}) {
        SCOPED_TRACE(t.term);
        check_screens(t.term, t.depth, random_screens(t.seed, 100, 12));
    }
}

// The same screens in the C locale and in an ISO-8859-1 one: the same cells,
// the frames drawn with the alternate character set (a stand-in only where the
// locale's set lacks a glyph), and in C no byte above 127.
TEST(TerminalModelSession, TheProgramsScreensReachTheTerminalInTheLocalesCharacterSet) {
    const std::string latin1 = latin1_locale_path();
    ASSERT_NE(latin1, "") << "localedef could not make the ISO-8859-1 locale (package locales)";
    const std::vector<UserLocale> locales = {{"C", "", ModelText::ascii, "ANSI_X3.4-1968"},
                                             {kLatin1Locale, latin1, ModelText::latin1, "ISO-8859-1"}};
    for (const UserLocale& locale : locales) {
        for (const char* term : {"screen", "xterm-256color"}) {
            SCOPED_TRACE(locale.lang + " " + term);
            const ColourDepth depth = std::string_view(term) == "screen" ? ColourDepth::eight : ColourDepth::sixteen;
            check_screens(term, depth, screens(), locale);
            check_screens(term, depth, random_screens(7, 10, 12), locale);
        }
    }
}

}  // namespace
