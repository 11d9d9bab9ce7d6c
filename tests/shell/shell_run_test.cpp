// Whole runs of the program: start-up menu, loading, main menu and its
// commands, driven by scripted keys, read back from the recorded screens.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "shell/shell_harness.h"
#include "toolkit/widget_screen.h"

namespace {

namespace fs = std::filesystem;

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The menu window: frame columns 1-80, rows 1-4; captions on row 2, the help
// line on row 3.
void expect_menu_frame(const ShellRun& r, std::size_t read) {
    const auto screen = r.screen_at(read);
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(
        utf8_columns(screen[0], 1, 80), "┌" + [] {
            std::string s;
            for (int i = 0; i < 78; ++i) s += "─";
            return s;
        }() + "┐");
    EXPECT_EQ(r.text_at(read, 1, 2, 1), "│");
    EXPECT_EQ(r.text_at(read, 80, 2, 1), "│");
    EXPECT_EQ(r.text_at(read, 1, 3, 1), "│");
    EXPECT_EQ(r.text_at(read, 80, 3, 1), "│");
    EXPECT_EQ(r.text_at(read, 1, 4, 1), "└");
    EXPECT_EQ(r.text_at(read, 80, 4, 1), "┘");
}

TEST(ShellRun, StartupMenuThenMainMenuThenQuit) {
    ShellRun r;
    const std::size_t startup = r.type("<enter>");
    const std::size_t main_menu = r.type("<right>");
    const std::size_t on_temporary = r.type("<right>");
    const std::size_t on_out_file = r.type("<right>");
    const std::size_t on_quit = r.type("<enter>");
    r.run();
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.p().console_clears, 1);

    expect_menu_frame(r, startup);
    EXPECT_EQ(r.text_at(startup, 2, 2, 78), "Use defaults   Other Files" + blanks(52));
    EXPECT_EQ(r.text_at(startup, 2, 3, 78), "Use the default word files" + blanks(52));
    // The light bar, with the capital of the lit caption bright.
    EXPECT_EQ(r.attr_at(startup, 2, 2, 15), "78" + attr_run(0x70, 11) + attr_run(0x07, 3));
    // The other captions keep their capitals bright.
    EXPECT_EQ(r.attr_at(startup, 17, 2, 11), "0F07070707070F07070707");
    for (int row = 5; row <= 25; ++row) EXPECT_EQ(r.text_at(startup, 1, row, 80), blanks(80)) << row;

    expect_menu_frame(r, main_menu);
    EXPECT_EQ(r.text_at(main_menu, 2, 2, 78),
              "Poem   Temporary vocabulary   Out file   Quit" + blanks(78 - 45));
    EXPECT_EQ(r.text_at(main_menu, 2, 2, 4), "Poem");
    EXPECT_EQ(r.text_at(main_menu, 9, 2, 20), "Temporary vocabulary");
    EXPECT_EQ(r.text_at(main_menu, 32, 2, 8), "Out file");
    EXPECT_EQ(r.text_at(main_menu, 43, 2, 4), "Quit");
    EXPECT_EQ(r.text_at(main_menu, 2, 3, 78), "Make some lines using present vocabulary" + blanks(38));
    EXPECT_EQ(r.attr_at(main_menu, 2, 2, 4), "78707070");
    EXPECT_EQ(r.attr_at(main_menu, 6, 2, 43), attr_run(0x07, 3) + "0F" + attr_run(0x07, 22) + "0F" +
                                                  attr_run(0x07, 10) + "0F" + attr_run(0x07, 5));
    // Loading left nothing on the screen.
    for (int row = 5; row <= 25; ++row) EXPECT_EQ(r.text_at(main_menu, 1, row, 80), blanks(80)) << row;

    EXPECT_EQ(r.text_at(on_temporary, 2, 3, 78), "Add/Delete temporary vocabulary" + blanks(47));
    EXPECT_EQ(r.attr_at(on_temporary, 9, 2, 20), "78" + attr_run(0x70, 19));
    EXPECT_EQ(r.attr_at(on_temporary, 2, 2, 4), "0F070707");
    EXPECT_EQ(r.text_at(on_out_file, 2, 3, 78), "Output file for saved lines" + blanks(51));
    EXPECT_EQ(r.attr_at(on_out_file, 32, 2, 8),
              "78707070707070"
              "70");
    EXPECT_EQ(r.text_at(on_quit, 2, 3, 78), "Quit and return to DOS" + blanks(56));
    EXPECT_EQ(r.attr_at(on_quit, 43, 2, 4), "78707070");
}

TEST(ShellRun, ExitStatusIsTheMainMenusResult) {
    struct Case {
        const char* keys;
        int status;
    };
    const Case cases[] = {
        {"<enter>Q", 1},
        {"<enter>q", 1},
        {"<enter><left><enter>", 1},  // the bar wraps round to Quit
        {"<enter><esc>", 0},
        {"<esc><esc>", 0},  // Esc in the start-up menu loads the defaults too
        {"UQ", 1},
        {"<enter>", 0},  // the keys run out: read as Esc
        {"<enter>P2<enter>A<esc>", 0},
        {"<enter>P2<enter><esc>Q", 1},
    };
    for (const Case& c : cases) {
        ShellRun r;
        r.type(c.keys);
        r.run();
        EXPECT_FALSE(r.ended.has_value()) << c.keys;
        EXPECT_EQ(r.status, c.status) << c.keys;
    }
}

TEST(ShellRun, PoemRunFromTheMainMenuShowsSavesAndReturns) {
    // A seed whose first line is cut into pieces, so both piece columns show.
    std::time_t seed = 1;
    std::unique_ptr<ExpectedPoem> poem;
    {
        ShellRun probe;
        for (; seed < 500; ++seed) {
            poem = expected_poem(probe.dir, seed, 5);
            if (poem->layout.piece_count[0] >= 2 && poem->layout.piece_count[1] == 1) break;
        }
    }
    ASSERT_LT(seed, 500);

    ShellRun r(true, seed);
    r.type("<enter>");
    r.type("P");
    const std::size_t prompt = r.type("5");
    const std::size_t echoed = r.type("<enter>");
    const std::size_t review = r.type("<down>");
    const std::size_t moved = r.type("<enter>");
    r.type("A");
    const std::size_t back = r.type("<right>");
    const std::size_t moved_on = r.type("<left>Q");
    r.run();
    ASSERT_EQ(r.status, 1);

    // The prompt in the menu's window, the count echoed right after it.
    EXPECT_EQ(r.text_at(prompt, 2, 2, 78), " Number of lines to write? (no more than 20)  " + blanks(32));
    EXPECT_EQ(r.text_at(prompt, 2, 3, 78), blanks(78));
    EXPECT_EQ(r.text_at(echoed, 46, 2, 4), "  5 ");
    EXPECT_EQ(r.p().cursor_at_reads[prompt].col, 47);  // 0-based: column 48
    EXPECT_EQ(r.p().cursor_at_reads[prompt].row, 1);
    EXPECT_EQ(r.p().cursor_at_reads[prompt].start, 6);  // shown while a line is typed

    // The help lines, and the review window moved up to fit 25 rows: frame
    // columns 1-72, rows 4-25.
    EXPECT_EQ(r.text_at(review, 2, 2, 78), " Use arrows then <Enter> to select and save line" + blanks(30));
    EXPECT_EQ(r.text_at(review, 2, 3, 78), "    '<A> ' to save all      <Esc> for more lines " + blanks(29));
    EXPECT_EQ(r.text_at(review, 1, 4, 1), "┌");
    EXPECT_EQ(r.text_at(review, 72, 4, 1), "┐");
    EXPECT_EQ(r.text_at(review, 1, 25, 1), "└");
    EXPECT_EQ(r.text_at(review, 72, 25, 1), "┘");
    for (int row = 5; row <= 24; ++row) {
        EXPECT_EQ(r.text_at(review, 1, row, 1), "│") << row;
        EXPECT_EQ(r.text_at(review, 72, row, 1), "│") << row;
    }
    EXPECT_EQ(r.text_at(review, 73, 10, 8), blanks(8));
    EXPECT_GE(r.p().cursor_at_reads[review].start, 16);  // hidden during the review

    // Line 0 in pieces: piece 0 at column 4 lit, piece 1 at column 6; line 1
    // after it, in normal colours.
    const LinePieces& first = poem->layout.line_pieces[0];
    const auto w0 = static_cast<int>(first[0].size());
    const auto w1 = static_cast<int>(first[1].size());
    EXPECT_EQ(r.text_at(review, 2, 5, 2 + w0 + 1), "  " + std::string(first[0]) + " ");
    EXPECT_EQ(r.attr_at(review, 2, 5, 2 + w0 + 1),
              attr_run(0x07, 2) + attr_run(0x70, w0) + attr_run(0x07, 1));
    EXPECT_EQ(r.text_at(review, 2, 6, 4 + w1), "    " + std::string(first[1]));
    EXPECT_EQ(r.attr_at(review, 2, 6, 4 + w1), attr_run(0x07, 4) + attr_run(0x70, w1));
    const int line1_row = 5 + poem->layout.piece_count[0];
    const std::string_view second = poem->layout.line_pieces[1][0];
    const auto w2 = static_cast<int>(second.size());
    EXPECT_EQ(r.text_at(review, 4, line1_row, w2), std::string(second));
    EXPECT_EQ(r.attr_at(review, 4, line1_row, w2), attr_run(0x07, w2));

    // Down moves the bar to line 1.
    EXPECT_EQ(r.attr_at(moved, 4, 5, w0), attr_run(0x07, w0));
    EXPECT_EQ(r.attr_at(moved, 4, line1_row, w2), attr_run(0x70, w2));

    // Back in the main menu with Poem still current; the review window is gone.
    EXPECT_EQ(r.text_at(back, 2, 2, 4), "Poem");
    EXPECT_EQ(r.attr_at(back, 2, 2, 4), "78707070");
    // The help line says that A saved every line, until the next key.
    EXPECT_EQ(r.text_at(back, 2, 3, 78), " Saved 5 lines to poem0.txt" + blanks(51));
    EXPECT_EQ(r.text_at(moved_on, 2, 3, 78), "Add/Delete temporary vocabulary" + blanks(47));
    for (int row = 5; row <= 25; ++row) EXPECT_EQ(r.text_at(back, 1, row, 80), blanks(80)) << row;

    // Enter saved line 1, A all five lines after it, each piece a text line.
    EXPECT_EQ(r.output_file(), saved_bytes(poem->layout, {1, 0, 1, 2, 3, 4}));
    const std::string saved = r.output_file();
    EXPECT_GE(std::count(saved.begin(), saved.end(), '\n'), 7);
}

TEST(ShellRun, SecondPoemRunAppendsToTheSameFile) {
    ShellRun r(true, 77);
    r.type("<enter>P1<enter><enter><esc><enter>1<enter><enter><esc>Q");
    r.run();
    ASSERT_EQ(r.status, 1);
    // Both runs within the clock's second 77: the second goes on with the sequence.
    const auto runs = expected_poems_in_one_second(r.dir, 77, {1, 1});
    EXPECT_EQ(r.output_file(), saved_bytes(runs[0]->layout, {0}) + saved_bytes(runs[1]->layout, {0}));
}

// "More lines" are new lines: a run in the second of the previous run's seed
// goes on with its sequence; the first run of a new second is seeded from it.
TEST(ShellRun, ARunInTheSameSecondGoesOnWithTheSequence) {
    ShellRun r(true, 500);
    // The clock is read once a run: three runs within second 500, then 501.
    auto reads = std::make_shared<int>(0);
    r.session->poem.clock = [reads] { return std::time_t{(*reads)++ < 3 ? 500 : 501}; };
    r.type("<enter>P3<enter>A");      // seeded with 500
    r.type("P4<enter>A");             // still 500: goes on
    r.type("P2<enter>A");             // and on
    r.type("<enter>3<enter>A<esc>");  // Enter on Poem; the clock has moved on
    r.run();
    ASSERT_EQ(r.status, 0);
    const auto same_second = expected_poems_in_one_second(r.dir, 500, {3, 4, 2});
    const auto next_second = expected_poem(r.dir, 501, 3);
    std::string want;
    for (const auto& run : same_second) {
        for (int i = 0; i < run->n; ++i) want += saved_bytes(run->layout, {i});
    }
    for (int i = 0; i < 3; ++i) want += saved_bytes(next_second->layout, {i});
    EXPECT_EQ(r.output_file(), want);
    // Each run's lines differ from the ones before.
    EXPECT_NE(saved_bytes(same_second[1]->layout, {0}), saved_bytes(same_second[0]->layout, {0}));
    EXPECT_EQ(r.session->poem.seed_second, 501);
}

// On a screen too small to keep the review window off the menu's help line,
// the message about the output file leaves every cell of the review alone:
// the review looks as it does with a working file.
TEST(ShellRun, SaveMessageNeverCoversTheReviewWindow) {
    std::vector<std::vector<std::string>> reviews;
    for (const char* name : {"poem0.txt", ""}) {
        ShellRun r(true, 42);
        r.type(std::string("<enter>O") + name + "<enter>P3<enter>");
        const std::size_t review = r.type("<down>");
        r.type("<esc>Q");
        r.run({"R=12"});
        ASSERT_EQ(r.status, 1) << name;
        for (std::size_t read : {review, r.end_of_script() - 2}) {  // before and after Down
            reviews.push_back(r.screen_at(read));
            reviews.push_back(r.attrs_at(read));
        }
    }
    ASSERT_EQ(reviews.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(reviews[4 + i], reviews[i]) << i;
    EXPECT_NE(reviews[1], reviews[3]);  // Down moved the bar between the two
}

// The extended keys a terminal gives for Alt and a letter, the function keys
// and Shift+Tab leave the main menu as it is: Alt+P is not Esc and P.
TEST(ShellRun, TerminalExtendedKeysAreIgnoredByTheMainMenu) {
    ShellRun r;
    r.type("<enter>");
    const std::size_t menu = r.type("<alt-p>");
    r.type("<f1><f12><btab>");
    const std::size_t last = r.type("Q");
    r.run();
    ASSERT_EQ(r.status, 1);  // Quit, read after all of them
    for (std::size_t read = menu + 1; read <= last; ++read) {
        EXPECT_EQ(r.screen_at(read), r.screen_at(menu)) << read;
        EXPECT_EQ(r.attrs_at(read), r.attrs_at(menu)) << read;
    }
    EXPECT_EQ(r.text_at(menu, 2, 3, 40), "Make some lines using present vocabulary");
}

// A word file that fails to open ends the program during loading: the two
// messages follow "Loading vocabulary..." on the screen and come back with the
// ending, status 1.
TEST(ShellRun, MissingWordFileEndsTheProgramDuringLoading) {
    struct Case {
        std::vector<std::string> missing;
        std::string named;
    };
    const Case cases[] = {
        {{"prep.dat"}, "prep.dat"},
        {{"art.dat"}, "art.dat"},                 // the first one loaded
        {{"nouns.dat"}, "nouns.dat"},             // the last one loaded
        {{"nouns.dat", "prep.dat"}, "prep.dat"},  // the first in load order is named
        {{"prepverb.dat", "adj.dat"}, "adj.dat"},
    };
    for (const Case& c : cases) {
        ShellRun r;
        for (const auto& name : c.missing) fs::remove(r.dir.path / name);
        r.type("<enter>");
        r.run();
        ASSERT_TRUE(r.ended.has_value()) << c.named;
        EXPECT_FALSE(r.status.has_value());
        EXPECT_EQ(r.ended->status, 1);
        const std::string text = "Can't open input file! " + c.named + "\n Can't open !  Start over";
        EXPECT_EQ(r.ended->message, text);
        EXPECT_EQ(r.p().console_transcript, text);
        // The main menu never ran: the start-up menu's key was the only read.
        EXPECT_EQ(r.p().screens_at_reads.size(), 1u) << c.named;

        const std::string loading = "Loading vocabulary...";
        const std::string first = "Can't open input file! " + c.named;
        EXPECT_EQ(memory_row_text(r.p(), 10, 10, static_cast<int>(loading.size() + first.size())),
                  loading + first);
        EXPECT_EQ(memory_row_text(r.p(), 10, 1, 9), blanks(9));
        EXPECT_EQ(memory_attr_hex(r.p(), 10, 10, 21, 1)[0], attr_run(0x07, 21));
        EXPECT_EQ(memory_row_text(r.p(), 11, 1, 26), " Can't open !  Start over ");
        // The start-up menu's window was closed before loading.
        EXPECT_EQ(memory_row_text(r.p(), 1), blanks(80));
        EXPECT_EQ(memory_row_text(r.p(), 2), blanks(80));
    }
}

TEST(ShellRun, WordFileThatIsADirectoryEndsTheProgramToo) {
    ShellRun r;
    fs::remove(r.dir.path / "adv.dat");
    fs::create_directory(r.dir.path / "adv.dat");
    r.type("<enter>");
    r.run();
    ASSERT_TRUE(r.ended.has_value());
    EXPECT_EQ(r.ended->status, 1);
    EXPECT_EQ(r.ended->message, "Can't open input file! adv.dat\n Can't open !  Start over");
    EXPECT_EQ(r.ended->detail, "versifier: cannot open word file adv.dat: not a regular file\n");
}

// A FIFO or a device in a word file's place: named as no regular file on
// standard error after the two messages, and the open never waits. A missing
// file gets no such line: the messages say it all.
TEST(ShellRun, WordFileThatIsNoRegularFileIsNamedSo) {
    for (const char* kind : {"fifo", "device", "missing"}) {
        SCOPED_TRACE(kind);
        ShellRun r;
        const fs::path adv = r.dir.path / "adv.dat";
        fs::remove(adv);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(adv.c_str(), 0600), 0);
        }
        if (std::string(kind) == "device") fs::create_symlink("/dev/zero", adv);
        r.type("<enter>");
        r.run();
        ASSERT_TRUE(r.ended.has_value());
        EXPECT_EQ(r.ended->message, "Can't open input file! adv.dat\n Can't open !  Start over");
        EXPECT_EQ(r.ended->detail, std::string(kind) == "missing"
                                       ? ""
                                       : "versifier: cannot open word file adv.dat: not a regular file\n");
    }
}

// "Out file": the prompt in the menu's window, the name typed after it.
TEST(ShellRun, OutFileNamesTheFileTheNextSavesGoTo) {
    ShellRun r(true, 99);
    r.type("<enter>");
    r.type("O");
    const std::size_t prompt = r.type("nouns.txt");
    const std::size_t typed = r.type("<enter>");
    const std::size_t menu_again = r.type("P1<enter>");
    r.type("<enter><esc>Q");
    r.run();
    ASSERT_EQ(r.status, 1);

    // The prompt names the file in use.
    EXPECT_EQ(r.text_at(prompt, 2, 2, 78), blanks(9) + "Enter filename [poem0.txt]    " + blanks(39));
    EXPECT_EQ(r.text_at(prompt, 2, 3, 78), blanks(78));
    EXPECT_EQ(r.p().cursor_at_reads[prompt].col, 40);  // right after the four blanks
    EXPECT_EQ(r.p().cursor_at_reads[prompt].row, 1);
    EXPECT_EQ(r.text_at(typed, 41, 2, 10), "nouns.txt ");

    // The menu is drawn again with "Out file" current.
    EXPECT_EQ(r.text_at(menu_again, 2, 2, 45), "Poem   Temporary vocabulary   Out file   Quit");
    EXPECT_EQ(r.attr_at(menu_again, 32, 2, 8), "78" + attr_run(0x70, 7));
    EXPECT_EQ(r.text_at(menu_again, 2, 3, 78), "Output file for saved lines" + blanks(51));

    const auto poem = expected_poem(r.dir, 99, 1);
    EXPECT_EQ(r.output_file("nouns.txt"), saved_bytes(poem->layout, {0}));
    EXPECT_FALSE(fs::exists(r.dir.path / "poem0.txt"));
}

// --out FILE names the output file: any length, any folder, UTF-8. The
// prompt shows it cut to the field's 19 characters with ► in the last; the
// messages cut it with ► to their row; Esc at the prompt keeps it, a typed
// name replaces it.
TEST(ShellRun, OutOptionNamesTheOutputFile) {
    ShellRun r(true, 99);
    const std::string name =
        "poems/my-autumn-sonnets-of-the-year-2026-" + std::string(40, 'x') + "-caf\u00e9.txt";
    fs::create_directory(r.dir.path / "poems");
    r.type("<enter>");
    r.type("O");
    const std::size_t prompt = r.type("<esc>");
    r.type("P1<enter>");
    const std::size_t saved = r.type("<enter>");
    const std::size_t noted = r.type("A");
    r.type("O");
    const std::size_t typed_prompt = r.type("mine.txt<enter>");
    r.type("P1<enter>A");
    r.type("Q");
    const std::vector<std::string_view> args = {"--out", name};
    r.run(args);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.text_at(prompt, 2, 2, 78),
              blanks(9) + "Enter filename [poems/my-autumn-so\u25BA]    " + blanks(29));
    // Row 3 of the screen: the menu window's help row, 78 cells.
    const std::string saved_note = " Saved line 1 to ";
    EXPECT_EQ(r.text_at(saved + 1, 2, 3, 78),
              saved_note + name.substr(0, 78 - saved_note.size() - 1) + "\u25BA");
    EXPECT_EQ(r.text_at(noted + 1, 2, 3, 78).substr(0, 19), " Saved 1 line to po");
    EXPECT_EQ(r.text_at(typed_prompt, 2, 2, 45), blanks(9) + "Enter filename [poems/my-autumn-so\u25BA]");
    const auto poem = expected_poems_in_one_second(r.dir, 99, {1, 1});
    EXPECT_EQ(r.output_file(name), saved_bytes(poem[0]->layout, {0, 0}));
    EXPECT_EQ(r.output_file("mine.txt"), saved_bytes(poem[1]->layout, {0}));
    EXPECT_FALSE(fs::exists(r.dir.path / "poem0.txt"));
}

// A folder that does not exist is a file that cannot be opened: the review
// says so, saves nothing, and makes no folder.
TEST(ShellRun, OutOptionInAFolderThatDoesNotExist) {
    ShellRun r(true, 99);
    r.type("<enter>P1<enter>");
    const std::size_t review = r.type("<enter>A");
    r.type("Q");
    const std::vector<std::string_view> args = {"--out", "nowhere/poem.txt"};
    r.run(args);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.text_at(review, 2, 3, 78), " Can't open nowhere/poem.txt" + blanks(50));
    EXPECT_EQ(r.p().bell_count, 2);
    EXPECT_FALSE(fs::exists(r.dir.path / "nowhere"));
}

TEST(ShellRun, OutFileNameRules) {
    struct Case {
        const char* typed;  // keys after O, up to and including the line's end
        std::string name;   // the output file name afterwards
        int bells;
    };
    const Case cases[] = {
        {"<enter>", "poem0.txt", 0},  // an empty line keeps the name
        {"<esc>", "poem0.txt", 0},    // so does Esc
        {"new<esc>", "poem0.txt", 0},
        {"nouns.txt<enter>", "nouns.txt", 0},
        {"ab<bs>c<enter>", "ac", 0},
        {"<bs>x<enter>", "x", 0},
        {"<left>a<right>b<enter>", "ab", 0},  // other keys are ignored
        {"abcdefghijklmnopqrs<enter>", "abcdefghijklmnopqrs", 0},
        {"abcdefghijklmnopqrstuvwxy<enter>", "abcdefghijklmnopqrs", 6},  // 19 kept, a bell for each beyond
        {"abc", "poem0.txt", 0},  // input ends before Enter: the name stays
    };
    for (const Case& c : cases) {
        ShellRun r;
        r.type("<enter>O");
        r.type(c.typed);
        r.run();
        EXPECT_EQ(r.session->vocab.output_file_name, c.name) << c.typed;
        EXPECT_EQ(r.p().bell_count, c.bells) << c.typed;
    }
}

TEST(ShellRun, OutFileThatCannotBeOpenedDisablesSaving) {
    ShellRun r(true, 5);
    r.type("<enter>Onone/out.txt<enter>P2<enter>");
    const std::size_t review = r.type("<enter>");
    const std::size_t at_a = r.type("A");
    const std::size_t menu = r.type("Q");
    r.run();
    ASSERT_EQ(r.status, 1);
    // The message stands in place of the second help line, in the menu's
    // window, for the whole review; Enter and A ring the bell.
    const std::string message = " Can't open none/out.txt";
    for (std::size_t read : {review, at_a}) {
        EXPECT_EQ(r.text_at(read, 2, 3, 78), message + blanks(78 - static_cast<int>(message.size()))) << read;
        EXPECT_EQ(r.attr_at(read, 2, 3, 78), attr_run(0x07, 78)) << read;
    }
    EXPECT_EQ(r.p().bell_count, 2);
    EXPECT_EQ(r.p().console_transcript.find(message), std::string::npos);
    // The review still showed the lines, and A still ended it.
    const auto poem = expected_poem(r.dir, 5, 2);
    const std::string_view piece = poem->layout.line_pieces[0][0];
    EXPECT_EQ(r.text_at(review, 4, 5, static_cast<int>(piece.size())), std::string(piece));
    EXPECT_EQ(r.text_at(at_a, 4, 5, static_cast<int>(piece.size())), std::string(piece));
    // The menu is back with its own help line.
    EXPECT_EQ(r.text_at(menu, 2, 3, 40), "Make some lines using present vocabulary");
    EXPECT_EQ(r.text_at(menu, 2, 2, 4), "Poem");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(r.dir.path))
        if (entry.path().extension() != ".dat") files.push_back(entry.path().filename().string());
    EXPECT_TRUE(files.empty()) << files.front();
}

}  // namespace

// The whole program by mouse: "Use defaults", "Poem", a double click on the
// second line saves it, Esc, and a click on "Quit". With --no-mouse the same
// events do nothing: the script runs out in the start-up menu's place.
TEST(ShellRun, TheMouseChoosesSelectsAndSavesAndNoMouseLeavesItAlone) {
    const std::time_t seed = 77;
    std::unique_ptr<ExpectedPoem> poem;
    {
        ShellRun probe;
        poem = expected_poem(probe.dir, seed, 3);
    }
    const int line1_row = 5 + poem->layout.piece_count[0];  // screen row of line 1
    const std::string at_line1 = "10," + std::to_string(line1_row);
    const std::string script =
        "<click 3,2><click 2,2>3<enter><click " + at_line1 + "><dbl " + at_line1 + "><esc><click 44,2>";

    ShellRun with_mouse(true, seed);
    with_mouse.type(script);
    with_mouse.run();
    EXPECT_EQ(with_mouse.status, 1);  // "Quit"
    EXPECT_EQ(with_mouse.output_file(), saved_bytes(poem->layout, {1}));
    EXPECT_EQ(with_mouse.p().keys.size(), 1u);  // the release of the click that chose "Quit"

    ShellRun without(true, seed);
    without.type(script);
    without.run({"--no-mouse"});
    // The clicks went, "3" chose nothing and Enter chose "Use defaults"; the
    // main menu then read Esc and the program ended with status 0.
    EXPECT_EQ(without.status, 0);
    EXPECT_FALSE(std::filesystem::exists(without.dir.path / "poem0.txt"));
    ASSERT_FALSE(without.p().screens_at_reads.empty());
    EXPECT_EQ(without.text_at(without.p().screens_at_reads.size() - 1, 2, 2, 4), "Poem");
}

// A double click on a row of the "Temporary vocabulary" category list: its
// first press chooses the category, and its second press belongs to the
// list, not to the form the choice opened. The form waits in its first field
// as after a single click; a word typed then goes there.
TEST(ShellRun, TheSecondPressOfADoubleClickNeverReachesTheWindowTheFirstOpened) {
    // Screen row 8 is the list's third row and the row of the form's second
    // WORD field (columns 8-37).
    const auto after = [](const std::string& clicks) {
        auto r = std::make_unique<ShellRun>();
        r->type("<enter>T" + clicks + "lark");
        const std::size_t last = r->end_of_script();
        r->run();
        EXPECT_EQ(r->status, 0);
        const CursorState cursor = r->p().cursor_at_reads.at(last);
        return std::make_tuple(r->screen_at(last), cursor.col, cursor.row);
    };
    const auto single = after("<click 10,8>");
    const auto twice = after("<click 10,8><dbl 10,8>");
    EXPECT_EQ(std::get<0>(twice), std::get<0>(single));
    EXPECT_EQ(std::get<1>(twice), std::get<1>(single));
    EXPECT_EQ(std::get<2>(twice), std::get<2>(single));
    // The word stands in the first WORD field (row 5 from column 8).
    EXPECT_EQ(utf8_columns(std::get<0>(twice).at(4), 8, 4), "lark");
    EXPECT_EQ(utf8_columns(std::get<0>(twice).at(7), 8, 4), "    ");
}
