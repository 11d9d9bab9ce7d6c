#include "screens/word_file_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "toolkit/screen_output.h"
#include "toolkit/widget_screen.h"
#include "toolkit/window_stack.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t NORMAL = 0x07;
constexpr uint8_t LIT = 0x70;

// The start-up menu's window on 80 x 25 (frame rows 1-4, interior rows 2-3 from
// column 2), with its captions and help line drawn, over a fresh directory.
struct Picker : ::testing::Test, WidgetScreen {
    TempDir dir;
    ScopedCurrentDir here{dir.path};
    Category cat;
    int16_t menu = -1;

    void SetUp() override {
        menu = win_open(tk, 2, 2, 78, 2, BORDER_SINGLE, "", NORMAL, NORMAL);
        tk.cfg.cur_attr = LIT;
        win_print(tk, 1, 1, "Use defaults");
        tk.cfg.cur_attr = NORMAL;
        win_print(tk, 16, 1, "Other Files");
        win_print(tk, 1, 2, "Use word files other than defaults");
        win_goto(tk, 1, 1);
        cat.name.assign("nouns");
        cat.file.assign("nouns.dat");
    }

    static std::string padded(std::string name, std::size_t width) {
        name.resize(std::max(name.size(), width), ' ');
        return name;
    }

    // Runs pick_file in a window of the given width at the file window's place
    // (interior columns 35.., rows 2-21); the window stays open for snapshots.
    int16_t pick_in_window(int16_t width, std::string_view keys, std::string& name) {
        EXPECT_GT(win_open(tk, 35, 2, width, 20, BORDER_SINGLE, "", NORMAL, NORMAL), 0);
        type(keys);
        return pick_file(tk, "*.*", name);
    }
};

TEST_F(Picker, TwoFilesListedAsTwelveColumnEntriesInNameOrder) {
    dir.write("NOUNS.DAT", "cat\n");
    dir.write("ADJ.DAT", "big\n");

    std::string name;
    EXPECT_EQ(pick_in_window(12, "<down><enter>", name), 0);
    EXPECT_EQ(name, "NOUNS.DAT");
    // Frame columns 34 and 47, entries in columns 35-46, the bar on the second.
    EXPECT_EQ(text(34, 1, 14), "┌────────────┐");
    EXPECT_EQ(text(34, 2, 14), "│ADJ.DAT     │");
    EXPECT_EQ(text(34, 3, 14), "│NOUNS.DAT   │");
    EXPECT_EQ(text(34, 4, 14), "│            │");
    EXPECT_EQ(attrs(35, 2, 12), attr_run(NORMAL, 12));
    EXPECT_EQ(attrs(35, 3, 12), attr_run(LIT, 12));
}

TEST_F(Picker, ChoosingAFileSetsTheCategoryFileAndTheHeadingSaysSo) {
    dir.write("NOUNS.DAT", "cat\n");
    dir.write("ADJ.DAT", "big\n");
    type("<enter>");
    EXPECT_EQ(pick_word_file(tk, cat), 0);
    EXPECT_EQ(cat.file, "ADJ.DAT");
    EXPECT_TRUE(p().keys.empty());
    EXPECT_EQ(p().console_transcript, "Pick word file for nounsnouns: ADJ.DAT");

    // The headings stand on the menu's two rows, each blanked across the
    // window's interior first, all in the console's colour; after the pick
    // the second says which file the category now uses, and the file window
    // is gone again.
    EXPECT_EQ(text(2, 2, 78), "Pick word file for " + std::string(59, ' '));
    EXPECT_EQ(attrs(2, 2, 78), attr_run(NORMAL, 78));
    EXPECT_EQ(text(2, 3, 78), "nouns: ADJ.DAT" + std::string(64, ' '));
    EXPECT_EQ(attrs(2, 3, 78), attr_run(NORMAL, 78));
    EXPECT_EQ(text(1, 2, 1) + text(80, 2, 1), "││");  // the frame untouched
    EXPECT_EQ(text(34, 5, 14), std::string(14, ' '));
    EXPECT_EQ(tk.cfg.cur_window, menu);

    type("<down><enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "NOUNS.DAT");
    EXPECT_EQ(text(2, 3, 78), "nouns: NOUNS.DAT" + std::string(62, ' '));
}

TEST_F(Picker, TwelveCharacterNameFillsItsEntry) {
    dir.write("PREPVERB.DAT", "x");
    std::string name;
    pick_in_window(12, "<enter>", name);
    EXPECT_EQ(name, "PREPVERB.DAT");
    EXPECT_EQ(text(34, 2, 14), "│PREPVERB.DAT│");
}

TEST_F(Picker, EscInTheListKeepsTheFileAndSaysSo) {
    dir.write("ADJ.DAT", "big\n");
    type("<down><esc>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "nouns.dat");
    // "No file selected." lands where closing the file window put the cursor
    // back: the menu window's (1, 2), on that row blanked again, so nothing of
    // the display name is left behind it.
    EXPECT_EQ(p().console_transcript, "Pick word file for nounsNo file selected.");
    EXPECT_EQ(text(2, 3, 78), "No file selected." + std::string(61, ' '));
    EXPECT_EQ(attrs(2, 3, 78), attr_run(NORMAL, 78));
    EXPECT_EQ(text(2, 2, 78), "Pick word file for " + std::string(59, ' '));

    std::string name = "stale";
    EXPECT_EQ(pick_in_window(12, "<esc>", name), 0);
    EXPECT_EQ(name, "");
}

TEST_F(Picker, EmptyDirectoryShowsNoListAndSaysItHasNoFiles) {
    dir.write(".hidden", "a");  // nothing to list
    type("<enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "nouns.dat");
    EXPECT_EQ(p().keys.size(), 1u);  // no list read a key
    const std::string heading = "No files in " + fs::current_path().string();
    ASSERT_LT(heading.size(), 78u);
    EXPECT_EQ(text(2, 2, 78), heading + std::string(78 - heading.size(), ' '));
    EXPECT_EQ(text(2, 3, 78), "No file selected." + std::string(61, ' '));
    EXPECT_EQ(count_files("*.*"), 0);

    std::string name = "stale";
    EXPECT_EQ(pick_file(tk, "*.*", name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(p().keys.size(), 1u);
}

TEST_F(Picker, RegularFilesWithNamesTheScreenCanShowAreListed) {
    dir.write("ADJ.DAT", "a");
    dir.write("twenty_characters.da", "a");
    dir.write("has blank", "a");
    dir.write("caf\xC3\xA9.dat", "a");              // café.dat: UTF-8 the code page has
    dir.write(".hidden", "a");
    dir.write(std::string("ctl\x01name"), "a");       // a control character
    dir.write(std::string("tab\tname"), "a");
    dir.write(std::string("high\xE9"), "a");          // not UTF-8
    dir.write("\xC5\x81\xC3\xB3" "d\xC5\xBA.dat", "a");  // Łódź.dat: Ł and ź missing
    dir.write("\xE2\x98\xBA.dat", "a");             // ☺ is a control byte's picture
    fs::create_directory(dir.path / "subdir");
    fs::create_directory(dir.path / "dir.dat");
    fs::create_symlink(dir.path / "ADJ.DAT", dir.path / "link.dat");
    fs::create_symlink(dir.path / "subdir", dir.path / "dirlink");
    fs::create_symlink(dir.path / "missing", dir.path / "broken.dat");

    EXPECT_EQ(count_files("*.*"), 5);
    const std::vector<std::string> listed = {"ADJ.DAT", "caf\xC3\xA9.dat", "has blank", "link.dat",
                                             "twenty_characters.da"};
    EXPECT_EQ(listed_files("*.*"), listed);

    // Shown in code page 437, opened by the real name.
    std::string name;
    pick_in_window(20, "<down><enter>", name);
    EXPECT_EQ(name, "caf\xC3\xA9.dat");
    const std::vector<std::string> shown = {"ADJ.DAT             ", "café.dat            ",
                                            "has blank           ", "link.dat            ",
                                            "twenty_characters.da"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(text(35, 2 + r, 20), shown[static_cast<std::size_t>(r)]) << r;
        EXPECT_EQ(attrs(35, 2 + r, 20), attr_run(r == 1 ? LIT : NORMAL, 20)) << r;
    }
    EXPECT_EQ(memory_char_at(p(), 38, 3), 0x82);  // é is one cell
    EXPECT_EQ(text(35, 7, 20), std::string(20, ' '));
}

TEST_F(Picker, FileWindowIsAsWideAsTheLongestName) {
    struct Case {
        std::vector<std::string> files;
        int16_t width;
    };
    const std::vector<Case> cases = {
        {{"a.dat"}, 12},
        {{"a.dat", "exactly13.dat"}, 13},
        {{"nineteen_chars.data", "b"}, 19},
    };
    for (const Case& c : cases) {
        TempDir d;
        ScopedCurrentDir in{d.path};
        for (const std::string& f : c.files) d.write(f, "x");
        // The window record keeps the place the file window had.
        const auto slot =
            static_cast<std::size_t>(tk.cfg.z_order[static_cast<std::size_t>(tk.cfg.top_index + 1)]);
        type("<esc>");
        pick_word_file(tk, cat);
        const Window& w = tk.windows[slot];
        EXPECT_EQ(w.left, 35) << c.width;
        EXPECT_EQ(w.right, 35 + c.width - 1) << c.width;
        EXPECT_EQ(w.top, 2);
        EXPECT_EQ(w.bottom, 21);
    }
}

// Sorted by name as people read names: runs of digits by value, letters
// without regard to case (a name in capitals before its twin in small
// letters), other characters by value.
TEST_F(Picker, NamesAreSortedWithNumbersByValueAndLettersWithoutCase) {
    struct Case {
        const char* what;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {"numbers by value", {"gold2.dat", "gold7.dat", "gold9.dat", "gold11.dat", "gold100.dat"}},
        {"case does not part names", {"Adj.dat", "adj.dat", "ADJ2.dat", "adj10.dat", "B.dat", "b2.dat", "Zoo"}},
        {"leading zeros: equal values by their bytes", {"a01", "a1", "a2", "a010", "a10"}},
        {"a number before a letter, a name before its longer twin", {"v", "v1", "v1a", "v1b", "va", "w"}},
        {"several runs of digits", {"r1.2", "r1.10", "r2.1", "r10.1"}},
        {"accented names after the plain letters", {"cafe", "cafz", "caf\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        for (auto it = c.sorted.rbegin(); it != c.sorted.rend(); ++it) d.write(*it, "x");
        EXPECT_EQ(listed_files("*.*", d.path.string()), c.sorted);
        for (std::size_t i = 0; i + 1 < c.sorted.size(); ++i) {
            EXPECT_TRUE(listed_before(c.sorted[i], c.sorted[i + 1])) << c.sorted[i];
            EXPECT_FALSE(listed_before(c.sorted[i + 1], c.sorted[i])) << c.sorted[i];
        }
    }
    // The list shows that order.
    for (const char* name : {"gold11.dat", "gold9.dat", "Gold7.dat", "gold2.dat"}) dir.write(name, "x");
    std::string name;
    pick_in_window(12, "<down><down><enter>", name);
    EXPECT_EQ(name, "gold9.dat");
    const std::vector<std::string> rows = {"gold2.dat   ", "Gold7.dat   ", "gold9.dat   ", "gold11.dat  "};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(text(35, 2 + r, 12), rows[static_cast<std::size_t>(r)]) << r;
}

// A name longer than the window can show is listed cut, with ► in its last
// cell, and chosen whole; so is a name with blanks, trailing ones included.
TEST_F(Picker, LongNamesAndNamesWithBlanksAreListedCutAndChosenWhole) {
    const std::string long_name = "a_word_file_whose_name_runs_on_far_past_the_window.dat";  // 55
    const std::string longest(255, 'z');
    dir.write(long_name, "x");
    dir.write("my nouns ", "x");
    dir.write(longest, "x");
    const auto slot = static_cast<std::size_t>(tk.cfg.z_order[static_cast<std::size_t>(tk.cfg.top_index + 1)]);
    type("<enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, long_name);
    // The window as wide as fits the screen: interior 35-79, frame to 80.
    EXPECT_EQ(tk.windows[slot].left, 35);
    EXPECT_EQ(tk.windows[slot].right, 79);
    // The heading says which file, cut to the menu window's width.
    EXPECT_EQ(text(2, 3, 78), "nouns: " + long_name + std::string(78 - 7 - long_name.size(), ' '));

    type("<down><enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "my nouns ");
    type("<down><down><enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, longest);
    EXPECT_EQ(text(2, 3, 78), "nouns: " + std::string(70, 'z') + "►");

    // The entries as the list shows them.
    std::string name;
    pick_in_window(45, "<esc>", name);
    EXPECT_EQ(text(35, 2, 45), long_name.substr(0, 44) + "►");
    EXPECT_EQ(text(35, 3, 45), "my nouns" + std::string(37, ' '));
    EXPECT_EQ(text(35, 4, 45), std::string(44, 'z') + "►");
    EXPECT_EQ(listing_entry(long_name, 12), long_name.substr(0, 11) + "\x10");
    EXPECT_EQ(listing_entry("caf\xC3\xA9", 5), "caf\x82 ");
}

// Every file of a folder of 100,000 is listed, past the reach of 16-bit
// indices, and type-ahead reaches the last of them.
TEST_F(Picker, AFolderOfAHundredThousandFilesListsEveryOne) {
    constexpr int FILES = 100000;
    for (int i = 0; i < FILES; ++i) {
        std::string file = (dir.path / "w").string();
        file += std::to_string(i);
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    dir.write("zz_last.dat", "x");
    EXPECT_EQ(count_files("*.*"), FILES + 1);
    const std::vector<std::string> names = listed_files("*.*");
    ASSERT_EQ(names.size(), static_cast<std::size_t>(FILES + 1));
    EXPECT_EQ(names[2], "w2");
    EXPECT_EQ(names[FILES - 1], "w99999");

    type("w99998<enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "w99998");
    type("zz<enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "zz_last.dat");
    type("<pgdn><pgdn><up><enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "w39");
}

TEST_F(Picker, PatternsMatchNamesAsWildcards) {
    dir.write("ADJ.DAT", "a");
    dir.write("NOUNS.DAT", "a");
    dir.write("README", "a");
    dir.write("notes.txt", "a");
    const std::vector<std::pair<std::string_view, int16_t>> cases = {
        {"*.*", 4}, {"*", 4}, {"*.DAT", 2}, {"?OUNS.DAT", 1}, {"README.*", 1}, {"*.dat", 0}, {"N*S.*", 1},
    };
    for (const auto& [pattern, count] : cases) EXPECT_EQ(count_files(pattern), count) << pattern;
}

TEST_F(Picker, WordFolderIsListedInsteadOfTheCurrentDirectory) {
    dir.write("CWD.DAT", "a");  // the current directory: never listed
    TempDir folder;
    folder.write("nineteen_chars.data", "a");
    folder.write("ADJ.DAT", "a");
    fs::create_directory(folder.path / "sub.dat");
    const std::string where = folder.path.string();
    EXPECT_EQ(count_files("*.*", where), 2);
    EXPECT_EQ(count_files("*.*"), 1);

    // The listing is as wide as the folder's longest name; the category gets
    // the bare name, which is opened in the folder at loading time.
    const auto slot = static_cast<std::size_t>(tk.cfg.z_order[static_cast<std::size_t>(tk.cfg.top_index + 1)]);
    type("<down><enter>");
    EXPECT_EQ(pick_word_file(tk, cat, where), 0);
    EXPECT_EQ(cat.file, "nineteen_chars.data");
    EXPECT_EQ(tk.windows[slot].right, 35 + 19 - 1);
    EXPECT_EQ(p().console_transcript, "Pick word file for nounsnouns: nineteen_chars.data");
}

TEST_F(Picker, WordFolderThatCannotBeReadListsNothing) {
    dir.write("CWD.DAT", "a");
    type("<enter>");
    pick_word_file(tk, cat, (dir.path / "gone").string());
    EXPECT_EQ(cat.file, "nouns.dat");
    EXPECT_EQ(p().keys.size(), 1u);  // no list read a key
    EXPECT_NE(p().console_transcript.find("No file selected."), std::string::npos);
}

TEST_F(Picker, NoMemoryForTheListingSelectsNothing) {
    dir.write("ADJ.DAT", "a");
    type("<enter>");
    tk.simulate_out_of_memory = true;
    std::string name = "stale";
    EXPECT_EQ(pick_file(tk, "*.*", name), 1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(p().keys.size(), 1u);

    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "nouns.dat");
    EXPECT_EQ(p().keys.size(), 1u);
    EXPECT_NE(p().console_transcript.find("No file selected."), std::string::npos);
}

}  // namespace
