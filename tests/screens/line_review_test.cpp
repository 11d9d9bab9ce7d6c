// The Poem command's review: the review window over lines of the test's own,
// every key and mouse event of the review, and the output file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "screens/line_review.h"
#include "support/key_script.h"
#include "support/saved_lines.h"
#include "support/test_support.h"
#include "support/toolkit_fixture.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace {

namespace fs = std::filesystem;

std::string two_digits(int n) {
    return std::string(n < 10 ? "0" : "").append(std::to_string(n));
}

// Lines shaped by their piece count: one piece "line NN", two pieces (cut at
// position 50) and three pieces (cut again at position 111).
std::string one_piece(int n) {
    return "line " + two_digits(n);
}
std::string two_pieces(int n) {
    std::string head = "line " + two_digits(n) + " ";
    head.resize(50, 'x');
    std::string tail = "second " + two_digits(n);
    tail.resize(20, 'y');
    return head + " " + tail;
}
std::string three_pieces(int n) {
    std::string head = "line " + two_digits(n) + " ";
    head.resize(50, 'x');
    std::string middle = "third " + two_digits(n) + " ";
    middle.resize(60, 'z');
    std::string tail = "tail " + two_digits(n);
    tail.resize(20, 'w');
    return head + " " + middle + " " + tail;
}

// A review as the Poem command opens it (window, output file) over these
// lines, on an 80 x 25 screen, in a directory of its own.
struct Review {
    TempDir dir;
    TestScreen s;
    Vocabulary vocab;
    std::unique_ptr<PoemRun> run = std::make_unique<PoemRun>();
    int n = 0;
    CountedKeys keys;

    explicit Review(const std::vector<std::string>& lines) {
        vocabulary_init(vocab);
        s.p.record_screens = true;
        n = static_cast<int>(lines.size());
        for (int i = 0; i < n; ++i)
            run->composition.poem_lines[static_cast<std::size_t>(i)].append(
                lines[static_cast<std::size_t>(i)]);
        layout_lines(run->layout, run->composition.poem_lines, n);
    }

    std::size_t type(std::string_view script) { return keys.type(s.p, script); }
    std::size_t end_of_script() const { return keys.queued; }

    void go() {
        ScopedCurrentDir here(dir.path);
        review_and_save(s.tk, vocab, *run);
    }

    // The review window's 20 interior rows (screen rows 5-24, columns 2-71)
    // as recorded at a key read, blanks at their ends dropped.
    std::vector<std::string> rows_at(std::size_t read) const {
        const auto screen = memory_recorded_text(s.p, read);
        std::vector<std::string> rows;
        for (int r = 5; r <= 24; ++r) {
            std::string row = utf8_columns(screen.at(static_cast<std::size_t>(r - 1)), 2, 70);
            while (!row.empty() && row.back() == ' ') row.pop_back();
            rows.push_back(row);
        }
        return rows;
    }
    // Interior rows whose first written column (3 or 5) is lit.
    std::vector<int> lit_rows_at(std::size_t read) const {
        const auto attrs = memory_recorded_attr_hex(s.p, read);
        std::vector<int> lit;
        for (int r = 1; r <= 20; ++r) {
            const std::string& row = attrs.at(static_cast<std::size_t>(r + 3));
            if (row.substr(3 * 2, 2) == "70" || row.substr(5 * 2, 2) == "70") lit.push_back(r);
        }
        return lit;
    }

    // What the window should show: lines first..last, the selected one lit.
    struct Page {
        std::vector<std::string> rows;
        std::vector<int> lit;
    };
    Page page(int first, int last, int selected) const {
        Page p;
        for (int line = first; line <= last; ++line) {
            const auto& pieces = run->layout.line_pieces[static_cast<std::size_t>(line)];
            for (int k = 0; k < run->layout.piece_count[static_cast<std::size_t>(line)]; ++k) {
                p.rows.push_back((k == 0 ? "  " : "    ") + std::string(pieces[static_cast<std::size_t>(k)]));
                if (line == selected) p.lit.push_back(static_cast<int>(p.rows.size()));
            }
        }
        p.rows.resize(20);
        return p;
    }
    void expect_page(std::size_t read, int first, int last, int selected, const char* where) const {
        const Page want = page(first, last, selected);
        EXPECT_EQ(rows_at(read), want.rows) << where;
        EXPECT_EQ(lit_rows_at(read), want.lit) << where;
    }

    std::string file() const { return read_file_bytes(dir.path / "poem0.txt"); }
    std::string saved(std::initializer_list<int> lines) const { return saved_bytes(run->layout, lines); }
};

std::vector<std::string> lines_of(int count, std::string (*shape)(int)) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(shape(i));
    return lines;
}

std::string repeat(std::string_view keys, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += keys;
    return out;
}

// A saved line is its pieces, each on a text line of its own: a line cut
// once gives two text lines, a cut at the line's last blank an empty second.
TEST(SavedLineText, EachPieceOnATextLineOfItsOwn) {
    std::array<PoemLine, MAX_POEM_LINES> lines{};
    lines[0].append("the dog runs ");
    lines[1].append(std::string(50, 'x') + " " + std::string(29, 'x'));
    lines[2].append(std::string(65, 'x') + " ");
    PoemLayout layout;
    layout_lines(layout, lines, 3);
    std::string out;
    for (std::size_t j = 0; j < 3; ++j) out += saved_line_text(layout.line_pieces[j], layout.piece_count[j]);
    const std::string expected = "the dog runs \n" + std::string(50, 'x') + "\n" + std::string(29, 'x') +
                                 "\n" + std::string(65, 'x') + "\n\n";
    EXPECT_EQ(out, expected);
}

TEST(ReviewKeys, TwentyOnePieceLinesFillTheWindowExactly) {
    Review r(lines_of(20, one_piece));
    const std::size_t start = r.type(repeat("<down>", 19));
    const std::size_t at_19 = r.type("<down>");
    const std::size_t still_19 = r.type("<pgdn>");
    const std::size_t paged = r.type("<pgup>");
    r.go();
    r.expect_page(start, 0, 19, 0, "start");
    r.expect_page(start + 2, 0, 19, 1, "one down");
    r.expect_page(at_19, 0, 19, 19, "19 downs");
    r.expect_page(still_19, 0, 19, 19, "Down stops at the last line");
    r.expect_page(paged, 19, 19, 19, "PgDn shows line 19 alone");
    r.expect_page(r.end_of_script(), 0, 19, 0, "PgUp shows the first page again");
}

TEST(ReviewKeys, TwoRowLinesScrollOneLineAtATime) {
    Review r(lines_of(20, two_pieces));
    const std::size_t start = r.type(repeat("<down>", 9));
    const std::size_t at_9 = r.type("<down>");
    const std::size_t scrolled = r.type(repeat("<up>", 9));
    const std::size_t at_first = r.type("<up>");
    const std::size_t back_at_0 = r.type("<up>");
    const std::size_t up_at_0 = r.type("<pgdn>");
    const std::size_t page_2 = r.type("<pgdn>");
    const std::size_t last_page = r.type("<pgdn>");
    const std::size_t no_more = r.type("<pgup>");
    r.go();
    r.expect_page(start, 0, 9, 0, "ten lines shown");
    r.expect_page(at_9, 0, 9, 9, "bar on the tenth");
    r.expect_page(scrolled, 1, 10, 10, "Down from the tenth drops the first");
    r.expect_page(at_first, 1, 10, 1, "Up within the page");
    r.expect_page(back_at_0, 0, 9, 0, "Up from the first shown refills below");
    r.expect_page(up_at_0, 0, 9, 0, "Up at line 0 does nothing");
    r.expect_page(page_2, 10, 19, 10, "PgDn: the line after the last shown");
    r.expect_page(last_page, 19, 19, 19, "PgDn: at most the last line");
    r.expect_page(no_more, 19, 19, 19, "PgDn with the last line first does nothing");
    r.expect_page(r.end_of_script(), 0, 9, 0, "PgUp");
}

TEST(ReviewKeys, UpFromLineFiveAtTheTopMakesLineFourTheFirst) {
    Review r(lines_of(20, two_pieces));
    r.type(repeat("<down>", 14));
    const std::size_t top_5 = r.type(repeat("<up>", 9));
    const std::size_t bar_at_top = r.type("<up>");
    r.go();
    r.expect_page(top_5, 5, 14, 14, "scrolled to line 5");
    r.expect_page(bar_at_top, 5, 14, 5, "bar at the top");
    r.expect_page(r.end_of_script(), 4, 13, 4, "line 4 first, page refilled");
}

// Scrolling down to a three-row line drops lines from the top until three rows
// are free, and draws only up to the new line; the next redraw shows what the
// fit then finds room for.
TEST(ReviewKeys, ScrollingToATallLineDropsEnoughRows) {
    std::vector<std::string> lines = lines_of(9, two_pieces);  // rows 1-18
    lines.push_back(one_piece(9));                             // row 19
    lines.push_back(three_pieces(10));                         // does not fit
    lines.push_back(one_piece(11));
    Review r(lines);
    ASSERT_EQ(r.run->layout.piece_count[10], 3);
    const std::size_t start = r.type(repeat("<down>", 9));
    const std::size_t at_9 = r.type("<down>");
    const std::size_t at_10 = r.type("<up>");
    r.go();
    r.expect_page(start, 0, 9, 0, "start");
    r.expect_page(at_9, 0, 9, 9, "bar on line 9");
    r.expect_page(at_10, 2, 10, 10, "two lines dropped");
    r.expect_page(r.end_of_script(), 2, 11, 9, "Up redraws what now fits");
}

TEST(ReviewKeys, OtherKeysDoNothing) {
    Review r(lines_of(3, one_piece));
    const std::size_t start = r.type("<down>");
    const std::size_t moved = r.type("xQ <left><right><f1><bs>1");
    r.go();
    r.expect_page(start, 0, 2, 0, "start");
    r.expect_page(moved, 0, 2, 1, "moved");
    r.expect_page(r.end_of_script(), 0, 2, 1, "unchanged");
    EXPECT_EQ(r.file(), "");
}

TEST(ReviewSaving, EnterSavesTheSelectedLineAndASavesAllThenEnds) {
    Review r({one_piece(0), two_pieces(1), one_piece(2)});
    r.dir.write("poem0.txt", "kept\n");
    const std::size_t before = r.type("<enter>");
    const std::size_t after = r.type("<down><enter><enter>A<down>");
    r.go();
    EXPECT_EQ(r.rows_at(before), r.rows_at(after));  // Enter leaves the screen as it is
    EXPECT_EQ(r.lit_rows_at(before), r.lit_rows_at(after));
    // Appended to what the file held; the two-piece line as two text lines.
    EXPECT_EQ(r.file(), "kept\n" + r.saved({0, 1, 1, 0, 1, 2}));
    EXPECT_EQ(r.file(), "kept\nline 00\n" + two_pieces(1).substr(0, 50) + "\n" + two_pieces(1).substr(51) +
                            "\n" + two_pieces(1).substr(0, 50) + "\n" + two_pieces(1).substr(51) +
                            "\nline 00\n" + two_pieces(1).substr(0, 50) + "\n" + two_pieces(1).substr(51) +
                            "\nline 02\n");
    // A ended the review: the Down after it was never read.
    EXPECT_EQ(r.s.p.keys.size(), 2u);
}

// Every save reaches the file while the review still has it open, so nothing
// is lost when the program is ended in the middle of a review.
TEST(ReviewSaving, EachSaveReachesTheFileAtOnce) {
    Review r(lines_of(2, one_piece));
    std::vector<std::string> at_reads;
    r.s.p.on_key_read = [&] { at_reads.push_back(read_file_bytes(r.dir.path / "poem0.txt")); };
    r.type("<enter><down><enter><esc>");
    r.go();
    ASSERT_EQ(at_reads.size(), 5u);  // Down is read as two bytes
    EXPECT_EQ(at_reads[0], "");
    EXPECT_EQ(at_reads[1], "line 00\n");
    EXPECT_EQ(at_reads[3], "line 00\n");
    EXPECT_EQ(at_reads[4], "line 00\nline 01\n");
}

// Only a save makes the file: a review left at once, or after moving through
// the lines, leaves none behind.
TEST(ReviewSaving, LeavingWithoutASaveLeavesNoFile) {
    for (const char* keys : {"<esc><enter>", "<down><down><pgdn><pgup><up><esc><enter>"}) {
        Review r(lines_of(4, one_piece));
        r.type(keys);
        r.go();
        EXPECT_FALSE(fs::exists(r.dir.path / "poem0.txt")) << keys;
        EXPECT_EQ(r.s.p.keys.size(), 1u) << keys;
    }
}

TEST(ReviewSaving, ALongLineIsShownOnTwoRowsAndSavedAsTwoTextLines) {
    // 80 characters, the first blank from position 45 on at position 50.
    std::string line(80, 'a');
    line[3] = ' ';
    line[50] = ' ';
    line[60] = ' ';
    Review r({line, one_piece(1)});
    r.type("A");
    r.go();
    const auto rows = r.rows_at(0);
    EXPECT_EQ(rows[0], "  " + line.substr(0, 50));
    EXPECT_EQ(rows[1], "    " + line.substr(51));
    EXPECT_EQ(line.substr(51).size(), 29u);
    EXPECT_EQ(rows[2], "  line 01");
    EXPECT_EQ(r.file(), line.substr(0, 50) + "\n" + line.substr(51) + "\nline 01\n");
}

TEST(ReviewSaving, ALineWithoutABlankWhereItIsCutStaysOnePiece) {
    std::string line(70, 'b');
    line[10] = ' ';
    Review r({line});
    r.type("A");
    r.go();
    EXPECT_EQ(r.run->layout.piece_count[0], 1);
    EXPECT_EQ(r.file(), line + "\n");
}

// A piece longer than the room from column 5 wraps onto the next row and takes
// both rows: the next line is drawn below its tail.
TEST(ReviewSaving, APieceTooWideForItsColumnWrapsAndTakesTwoRows) {
    std::string line = std::string(50, 'c') + " " + std::string(70, 'd');
    line[5] = ' ';
    Review r({line, one_piece(1)});
    ASSERT_EQ(r.run->layout.piece_count[0], 2);
    r.type("A");
    r.go();
    const auto rows = r.rows_at(0);
    EXPECT_EQ(rows[1], "    " + std::string(66, 'd'));
    EXPECT_EQ(rows[2], "dddd");
    EXPECT_EQ(rows[3], "  line 01");
    EXPECT_EQ(r.file(), line.substr(0, 50) + "\n" + std::string(70, 'd') + "\nline 01\n");
}

// Pieces that end exactly on the window's last column take their one row
// (an uncut line of 68 from column 3) or their two (a second piece of 136
// from column 5): the next piece and the next line come right below them.
TEST(ReviewSaving, APieceThatFillsItsRowsExactlyTakesNoMore) {
    const std::string full(68, 'f');
    std::string two = std::string(50, 'a') + " " + std::string(136, 'b');
    Review r({full, two, one_piece(2)});
    ASSERT_EQ(r.run->layout.piece_count[0], 1);
    ASSERT_EQ(r.run->layout.piece_count[1], 2);
    r.type("<esc>");
    r.go();
    const auto rows = r.rows_at(0);
    EXPECT_EQ(rows[0], "  " + full);
    EXPECT_EQ(rows[1], "  " + std::string(50, 'a'));
    EXPECT_EQ(rows[2], "    " + std::string(66, 'b'));
    EXPECT_EQ(rows[3], std::string(70, 'b'));
    EXPECT_EQ(rows[4], "  line 02");
}

// Lines whose pieces are too wide for their column: a second piece of 67 to
// 75 characters, a middle piece of 67 to 74, an uncut line of 120.
std::string wide_line(int n) {
    std::string head = "line " + two_digits(n) + " ";
    head.resize(50, 'x');
    switch (n % 4) {
        case 0: {
            std::string tail = "second " + two_digits(n) + " ";
            tail.resize(static_cast<std::size_t>(67 + n % 9), 'y');
            return head + " " + tail;
        }
        case 1: {
            std::string middle = "middle " + two_digits(n) + " ";
            middle.resize(static_cast<std::size_t>(67 + n % 8), 'z');
            return head + " " + middle + " tail " + two_digits(n);
        }
        case 2:
            return one_piece(n);
        default:
            return "long " + two_digits(n) + std::string(113, 'u');
    }
}

// The rows a line takes as drawn, found apart from the program: piece 0 from
// column 3, the others from column 5, each going on at column 1 of the next
// row where the 70 columns end; blanks at the ends dropped.
std::vector<std::string> drawn_rows(const PoemLayout& layout, int line) {
    std::vector<std::string> rows;
    const auto& pieces = layout.line_pieces[static_cast<std::size_t>(line)];
    for (int k = 0; k < layout.piece_count[static_cast<std::size_t>(line)]; ++k) {
        std::string rest = (k == 0 ? "  " : "    ") + std::string(pieces[static_cast<std::size_t>(k)]);
        while (rest.size() > 70) {
            rows.push_back(rest.substr(0, 70));
            rest.erase(0, 70);
        }
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        rows.push_back(rest);
    }
    return rows;
}

// Every row of every recorded screen belongs to a whole line, lines in order,
// with blank rows only after the last; returns the lines shown at each read.
std::vector<std::vector<int>> whole_lines_at_every_read(const Review& r) {
    std::vector<std::vector<int>> shown;
    for (std::size_t read = 0; read < r.s.p.screens_at_reads.size(); ++read) {
        const auto rows = r.rows_at(read);
        std::vector<int> lines;
        std::size_t at = 0;
        int line = 0;
        while (at < rows.size() && !rows[at].empty()) {
            // The first row names its line; every later one follows it.
            while (line < r.n &&
                   (lines.empty() ? drawn_rows(r.run->layout, line).front() != rows[at] : false))
                ++line;
            if (line >= r.n) break;
            const auto want = drawn_rows(r.run->layout, line);
            const bool whole = at + want.size() <= rows.size() &&
                               std::equal(want.begin(), want.end(), rows.begin() + static_cast<long>(at));
            EXPECT_TRUE(whole) << "line " << line << " at row " << at + 1 << " of read " << read << ": "
                               << rows[at];
            if (!whole) break;
            lines.push_back(line);
            at += want.size();
            ++line;
        }
        for (; at < rows.size(); ++at) EXPECT_EQ(rows[at], "") << "row " << at + 1 << " of read " << read;
        shown.push_back(lines);
    }
    return shown;
}

TEST(ReviewFit, WidePiecesTakeTheRowsTheyAreDrawnOn) {
    const std::vector<std::string> lines = lines_of(20, wide_line);
    Review r(lines);
    for (int i = 0; i < 20; ++i) {
        const int pieces = r.run->layout.piece_count[static_cast<std::size_t>(i)];
        ASSERT_EQ(pieces, i % 4 == 0 ? 2 : i % 4 == 1 ? 3 : 1) << i;
    }
    const std::size_t start = r.type(repeat("<down>", 19));
    const std::size_t at_19 = r.type("<pgup>");
    const std::size_t paged = r.type(repeat("<pgdn>", 6));
    r.type(repeat("<up>", 19));
    const std::size_t all = r.type("A");
    r.go();
    const auto shown = whole_lines_at_every_read(r);
    ASSERT_EQ(shown.size(), r.end_of_script());  // A, the last key, ended the review
    // The first page: as many whole lines as their rows allow (3, 4, 1 and 2
    // rows a group of four lines), lines 0 to 7.
    EXPECT_EQ(shown[start], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Down and PgDn through the run show every line.
    std::vector<bool> seen(20, false);
    for (std::size_t read = start; read <= at_19; ++read)
        for (int line : shown[read]) seen[static_cast<std::size_t>(line)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 20) << "walking down";
    std::fill(seen.begin(), seen.end(), false);
    for (std::size_t read = at_19 + 1; read <= paged + 6; ++read)
        for (int line : shown[read]) seen[static_cast<std::size_t>(line)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 20) << "paging";
    EXPECT_EQ(shown[all].front(), 0);
    // The saved text is the pieces as cut, one text line each.
    std::string want;
    for (int i = 0; i < 20; ++i) want += saved_bytes(r.run->layout, {i});
    EXPECT_EQ(r.file(), want);
}

TEST(ReviewSaving, FileThatCannotBeOpenedDisablesSaving) {
    struct Case {
        const char* name;
        bool make_directory;
    };
    const Case cases[] = {{"missing/out.txt", false}, {"poem0.txt", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = " Can't open " + std::string(c.name);
        Review r({"ab", one_piece(1)});
        r.vocab.output_file_name = c.name;
        if (c.make_directory) fs::create_directory(r.dir.path / c.name);
        r.type("<enter><down>");
        const std::size_t after = r.type("A<enter>");
        r.go();
        EXPECT_EQ(r.s.p.console_transcript, "\a\a");  // the two bells, no message
        // The message in row 2 of the window beneath the review (here the
        // base window: screen row 2), at every key read; no line is covered.
        for (std::size_t read = 0; read < r.s.p.screens_at_reads.size(); ++read) {
            const auto screen = memory_recorded_text(r.s.p, read);
            EXPECT_EQ(screen.at(1), message + std::string(80 - message.size(), ' ')) << read;
        }
        r.expect_page(0, 0, 1, 0, "start");
        r.expect_page(after, 0, 1, 1, "after Down");
        // Enter and A rang the bell; A still ended the review, and nothing
        // was written anywhere.
        EXPECT_EQ(r.s.p.bell_count, 2);
        EXPECT_EQ(r.s.p.keys.size(), 1u);
        std::size_t entries = 0;
        for (const auto& e : fs::recursive_directory_iterator(r.dir.path)) {
            ++entries;
            EXPECT_TRUE(e.is_directory()) << e.path();
        }
        EXPECT_EQ(entries, c.make_directory ? 1u : 0u);
    }
}

TEST(ReviewState, CursorHiddenDuringTheReviewAndGivenBackAfter) {
    Review r(lines_of(2, one_piece));
    cursor_set_shape(r.s.tk, 3, 9);
    r.s.tk.cfg.cur_attr = 0x1E;
    r.type("<down>");
    r.go();
    ASSERT_EQ(r.s.p.cursor_at_reads.size(), 3u);
    for (const CursorState& c : r.s.p.cursor_at_reads) EXPECT_GE(c.start, 16);
    EXPECT_EQ(r.s.p.cursor.start, 3);
    EXPECT_EQ(r.s.p.cursor.end, 9);
    EXPECT_EQ(r.s.tk.cfg.cur_attr, 0x07);
    // The review window is closed: the screen is as before.
    EXPECT_EQ(memory_row_text(r.s.p, 5), std::string(80, ' '));
    EXPECT_EQ(r.s.tk.cfg.top_index, 0);
}

// The line count: a number from 1 to 20 is taken, anything else gives 20.
}  // namespace

// --- The mouse: the review window's interior is screen columns 2-71, rows 5-24 ---

TEST(ReviewMouse, AClickSelectsTheLineUnderItAndTheSamePageStays) {
    Review r(lines_of(8, two_pieces));
    // Each index is that of the screen read after the click before it.
    const std::size_t start = r.type("<click 10,9>");  // interior row 5: line 2's first row
    const std::size_t on_2 = r.type("<click 40,12>");  // interior row 8: line 3's second row
    const std::size_t on_3 = r.type("<click 3,5>");    // line 0, left of its text
    const std::size_t on_0 = r.type("<enter><esc>");
    r.go();
    r.expect_page(start, 0, 7, 0, "at the start");
    r.expect_page(on_2, 0, 7, 2, "after the click on line 2");
    r.expect_page(on_3, 0, 7, 3, "after the click on line 3");
    r.expect_page(on_0, 0, 7, 0, "after the click on line 0");
    EXPECT_EQ(r.file(), r.saved({0}));
}

TEST(ReviewMouse, ADoubleClickSavesTheLineUnderIt) {
    Review r(lines_of(6, one_piece));
    const std::size_t on_4 = r.type("<click 20,9><dbl 20,9>");
    r.type("<dbl 20,6><esc>");
    r.go();
    r.expect_page(on_4 + 4, 0, 5, 4, "after the double click");
    EXPECT_EQ(r.file(), r.saved({4, 1}));
}

TEST(ReviewMouse, ClicksOffTheLinesDoNothing) {
    Review r(lines_of(6, one_piece));
    // Below the last line, on the frame, outside the window, a release alone.
    const std::size_t start = r.type("<click 10,11><dbl 10,11><click 1,6><dbl 72,6><dbl 75,6><dbl 10,4>");
    const std::size_t later = r.type("<release 10,6><dbl 10,25><enter><esc>");
    r.go();
    r.expect_page(start, 0, 5, 0, "at the start");
    r.expect_page(later, 0, 5, 0, "after the clicks");
    EXPECT_EQ(r.file(), r.saved({0}));
}

TEST(ReviewMouse, TheWheelMovesTheSelectionAsUpAndDownDo) {
    // The same moves by key and by wheel give the same screens and saves.
    const auto run = [](const std::string& down, const std::string& up) {
        Review r(lines_of(20, two_pieces));
        std::string script;
        for (int i = 0; i < 12; ++i) script += down;
        script += "<enter>";
        for (int i = 0; i < 5; ++i) script += up;
        const std::size_t last = r.type(script + "<enter><esc>");
        r.go();
        return std::make_pair(memory_recorded_text(r.s.p, last), r.file());
    };
    const auto by_keys = run("<down>", "<up>");
    const auto by_wheel = run("<wheeldown 30,10>", "<wheelup 30,10>");
    EXPECT_EQ(by_wheel.first, by_keys.first);
    EXPECT_EQ(by_wheel.second, by_keys.second);
    EXPECT_FALSE(by_keys.second.empty());
}

// After a Down that scrolls, the page ends at the new line, and the rows
// below it show nothing, though the next fit finds room for a line there: a
// click or a double click on them picks no line and saves nothing.
TEST(ReviewMouse, ARowThatShowsNoLineDoesNothing) {
    std::vector<std::string> lines = lines_of(9, two_pieces);  // rows 1-18
    lines.push_back(one_piece(9));                             // row 19
    lines.push_back(three_pieces(10));                         // scrolls
    lines.push_back(one_piece(11));                            // fits below, not drawn
    Review r(lines);
    r.type(repeat("<down>", 10));
    // Interior rows 19 and 20 are screen rows 23 and 24.
    const std::size_t clicked = r.type("<click 10,23><dbl 10,23><click 10,24><dbl 10,24>");
    const std::size_t after = r.type("<esc>");
    r.go();
    r.expect_page(clicked, 2, 10, 10, "scrolled: the page ends at line 10");
    r.expect_page(after, 2, 10, 10, "nothing picked");
    EXPECT_EQ(r.file(), "");
}

// Each save is confirmed in the Poem run's second help line until the next
// key; a click or the wheel is a key there too, a release is not.
TEST(ReviewSaving, EachSaveIsConfirmedUntilTheNextKey) {
    Review r(lines_of(3, one_piece));
    win_print(r.s.tk, 1, 2, SAVE_HELP);
    const auto help_at = [&r](std::size_t read) { return memory_recorded_text(r.s.p, read).at(1); };
    const auto padded = [](std::string_view text) { return std::string(text) + std::string(80 - text.size(), ' '); };
    const std::size_t start = r.type("<enter>");
    const std::size_t first = r.type("<down>");
    const std::size_t moved = r.type("<down><enter>");
    const std::size_t third = r.type("<click 10,5>");  // press, then release
    const std::size_t clicked = r.type("<esc>");
    r.go();
    EXPECT_EQ(help_at(start), padded(SAVE_HELP));
    EXPECT_EQ(help_at(first), padded(" Saved line 1 to poem0.txt"));
    EXPECT_EQ(help_at(moved), padded(SAVE_HELP));
    EXPECT_EQ(help_at(third), padded(" Saved line 3 to poem0.txt"));
    EXPECT_EQ(help_at(clicked - 1), padded(SAVE_HELP));  // at the release
    EXPECT_EQ(help_at(clicked), padded(SAVE_HELP));
    EXPECT_EQ(r.file(), r.saved({0, 2}));
    // The review's lines are never covered by it.
    r.expect_page(first, 0, 2, 0, "after the first save");
}

// The messages name the file and are cut where the row ends: on a 30-column
// screen the help row is 28 columns wide.
TEST(ReviewSaving, MessagesNameTheFileCutToTheRow) {
    TempDir dir;
    ScopedCurrentDir here(dir.path);
    TestScreen s({.rows = 25, .cols = 30});
    s.p.record_screens = true;
    const int16_t menu = win_open(s.tk, 2, 2, 28, 2, BORDER_SINGLE, "", 0x07, 0x07);
    ASSERT_NE(menu, NO_WINDOW);
    Vocabulary vocab;
    vocabulary_init(vocab);
    vocab.output_file_name = "a_long_file_name.tx";
    auto run = std::make_unique<PoemRun>();
    for (int i = 0; i < 12; ++i) run->composition.poem_lines[static_cast<std::size_t>(i)].append(one_piece(i));
    layout_lines(run->layout, run->composition.poem_lines, 12);
    CountedKeys keys;
    keys.type(s.p, repeat("<down>", 11));
    const std::size_t saved = keys.type(s.p, "<enter>");
    keys.type(s.p, "<esc>");
    review_and_save(s.tk, vocab, *run);
    // Row 3 of the screen: the frame, 28 cells of the row, the frame. The
    // name is cut so that the message fits, ► in its last cell.
    const std::string row = memory_recorded_text(s.p, saved + 1).at(2);
    EXPECT_EQ(utf8_columns(row, 2, 28), " Saved line 12 to a_long_fi\u25BA");
    EXPECT_EQ(utf8_columns(row, 30, 1), "\u2502");
    EXPECT_EQ(read_file_bytes(dir.path / "a_long_file_name.tx"), "line 11\n");
}

// A control byte of a word (ESC, BEL, SO, SI, 0x01, DEL) is saved as the
// glyph the review shows for it, so that what is saved is what was seen and
// `cat` of the file cannot clear the screen, set the title or switch the
// terminal's character set.
TEST(ReviewSaving, ControlBytesOfWordsAreSavedAsTheGlyphsShown) {
    Review r({"E\x1b[2JE O\x1b]0;t\x07O \x0e\x0f\x01\x7f "});
    r.type("<enter><esc>");
    r.go();
    const std::string shown = "E\u2190[2JE O\u2190]0;t\u2022O \u266B\u263C\u263A\u2302";
    EXPECT_EQ(r.rows_at(0)[0], "  " + shown);
    EXPECT_EQ(r.file(), shown + " \n");
}

// Saved lines are UTF-8: a cell byte above 127 goes out as its glyph's UTF-8
// form, printable ASCII as it is; the file is named by its UTF-8 path and
// shown in code page 437.
TEST(ReviewSaving, LinesAndTheFileNameAreSavedInUtf8) {
    // "café " and "naïve ½" in code page 437: é 0x82, ï 0x8B, ½ 0xAB.
    Review r({"caf\x82 ", "na\x8Bve \xAB"});
    r.vocab.output_file_name = "po\xC3\xA9me.txt";
    r.type("<enter><down><enter><esc>");
    r.go();
    EXPECT_EQ(read_file_bytes(r.dir.path / "po\xC3\xA9me.txt"), "caf\xC3\xA9 \nna\xC3\xAFve \xC2\xBD\n");
    EXPECT_FALSE(fs::exists(r.dir.path / "poem0.txt"));
    // The screen shows the same glyphs.
    EXPECT_EQ(r.rows_at(0)[0], "  caf\u00E9");
}
