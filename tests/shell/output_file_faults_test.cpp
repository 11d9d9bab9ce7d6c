// The output file when it cannot take the saved lines: a name that cannot be
// opened (a directory, a name inside a missing directory, a read-only file, an
// empty name) gives " Can't open poem0 file" in place of the second help row
// for the whole review, which saves nothing and rings the bell on Enter and A;
// a file that opens but refuses the writes (a full disk, /dev/full) gives
// " Can't write poem0 file" in the same row at the first failed save while the
// review goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "screens/line_review.h"
#include "support/test_support.h"
#include "support/toolkit_fixture.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace fs = std::filesystem;

namespace {

const std::string kOpenFailure = " Can't open poem0 file";
const std::string kWriteFailure = " Can't write poem0 file";

// A review of three fixed one-piece lines over 80 x 25, in a fresh current
// directory, saving to `output`.
struct Review {
    TempDir dir;
    ScopedCurrentDir cwd{dir.path};
    TestScreen s;
    Vocabulary vocab;
    PoemRun run;

    // Row 2 of the window beneath the review (the base window here): screen
    // row 2, the row the Poem run's second help line stands in.
    std::string help_row_at(std::size_t read) const { return memory_recorded_text(s.p, read).at(1); }

    explicit Review(std::string_view output) {
        vocabulary_init(vocab);
        vocab.output_file_name.assign(output);
        const std::array<std::string_view, 3> lines = {"the dog runs ", "a cat sleeps ", "we sing "};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            PoemLine& line = run.composition.poem_lines[i];
            line.clear();
            for (char c : lines[i]) line.push_back(c);
        }
        run.line_count = 3;
        layout_lines(run.layout, run.composition.poem_lines, 3);
        s.p.record_screens = true;
    }

    void go() { review_and_save(s.tk, vocab, run); }

    // The screen at key read `read`, as one string of its rows.
    std::string screen_at(std::size_t read) const {
        std::string all;
        for (const std::string& row : memory_recorded_text(s.p, read)) all += row + "\n";
        return all;
    }
};

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const std::string kAllLines = "the dog runs \na cat sleeps \nwe sing \n";

TEST(OutputFileFaults, NamesThatCannotBeOpenedShowTheMessageAndSaveNothing) {
    struct Case {
        const char* what;
        const char* name;
    };
    for (const Case& c : {Case{"a directory of that name", "taken"},
                          Case{"inside a missing directory", "none/poem.txt"}, Case{"an empty name", ""}}) {
        Review r(c.name);
        fs::create_directory(r.dir.path / "taken");
        memory_script_keys(r.s.p, "\r");
        memory_script_extended(r.s.p, scans::DOWN);
        memory_script_keys(r.s.p, "\ra");
        r.go();
        // Only the bells of the two Enters and of A reach the console.
        EXPECT_EQ(r.s.p.console_transcript, "\a\a\a") << c.what;
        EXPECT_EQ(r.s.p.bell_count, 3) << c.what;
        // The message stands in the help row at every key read, and the lines
        // are whole below it; the review runs to A.
        ASSERT_EQ(r.s.p.screens_at_reads.size(), 5u) << c.what;  // Down is read as two bytes
        for (std::size_t read = 0; read < 5; ++read) {
            EXPECT_EQ(r.help_row_at(read), kOpenFailure + std::string(80 - kOpenFailure.size(), ' '))
                << c.what << " at read " << read;
            const std::vector<std::string> rows = memory_recorded_text(r.s.p, read);
            EXPECT_EQ(rows.at(4).rfind("\u2502  the dog runs ", 0), 0u) << c.what << " at read " << read;
            EXPECT_EQ(occurrences(r.screen_at(read), kOpenFailure), 1) << c.what << " at read " << read;
        }
        EXPECT_TRUE(fs::is_directory(r.dir.path / "taken")) << c.what;
        EXPECT_FALSE(fs::exists(r.dir.path / "none")) << c.what;
        EXPECT_EQ(r.s.tk.cfg.top_index, 0) << c.what;  // the review window is closed
    }
}

// Run as a user without root's privileges: root opens a read-only file for
// writing.
TEST(OutputFileFaults, ReadOnlyFileCannotBeOpenedForAppending) {
    Review r("poem0.txt");
    r.dir.write("poem0.txt", "kept\n");
    fs::permissions(r.dir.path / "poem0.txt", fs::perms::owner_read | fs::perms::others_read);
    memory_script_keys(r.s.p, "a");
    EXPECT_TRUE(run_unprivileged(r.dir.path, [&r] {
        r.go();
        EXPECT_EQ(r.help_row_at(0), kOpenFailure + std::string(80 - kOpenFailure.size(), ' '));
        EXPECT_EQ(r.s.p.bell_count, 1);
    }));
    EXPECT_EQ(read_file_bytes(r.dir.path / "poem0.txt"), "kept\n");
}

TEST(OutputFileFaults, AFullDiskIsReportedAtEverySaveAndTheReviewGoesOn) {
    Review r("/dev/full");
    memory_script_keys(r.s.p, "\r");           // read 0: the lines; Enter fails
    memory_script_extended(r.s.p, scans::DOWN);  // read 1: the message; Down redraws
    memory_script_keys(r.s.p, "a");            // read 2: A fails, the review stays
    memory_script_keys(r.s.p, "A");            // read 3: fails again
    memory_script_keys(r.s.p, "\x1b");         // read 4: Esc ends it
    r.go();
    EXPECT_EQ(r.s.p.screens_at_reads.size(), 6u);
    EXPECT_EQ(r.screen_at(0).find(kWriteFailure), std::string::npos);
    EXPECT_EQ(r.s.p.console_transcript, "");
    EXPECT_EQ(r.s.p.bell_count, 0);
    // From the first failed save on, the message stands in the help row and
    // stays there; no line of the review is covered.
    EXPECT_EQ(r.help_row_at(0), std::string(80, ' '));
    for (std::size_t read = 1; read < 6; ++read) {
        EXPECT_EQ(r.help_row_at(read), kWriteFailure + std::string(80 - kWriteFailure.size(), ' '))
            << "at read " << read;
        EXPECT_EQ(occurrences(r.screen_at(read), kWriteFailure), 1) << "at read " << read;
        EXPECT_NE(r.screen_at(read).find("\u2502  the dog runs "), std::string::npos) << "at read " << read;
    }
    EXPECT_NE(r.screen_at(3).find("a cat sleeps"), std::string::npos);
    EXPECT_EQ(r.s.tk.cfg.top_index, 0);
}

TEST(OutputFileFaults, AWorkingFileTakesEverySaveWithoutAMessage) {
    Review r("poem0.txt");
    memory_script_keys(r.s.p, "\ra");
    r.go();
    EXPECT_EQ(r.s.p.console_transcript, "");
    EXPECT_EQ(read_file_bytes(r.dir.path / "poem0.txt"), "the dog runs \n" + kAllLines);
}

}  // namespace
