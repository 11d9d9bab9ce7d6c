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

    // File names as the directory gives them, which is the listing's order.
    static std::vector<std::string> directory_order() {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(".")) {
            names.push_back(e.path().filename().string());
        }
        return names;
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

TEST_F(Picker, TwoFilesListedAsTwelveColumnEntriesInDirectoryOrder) {
    dir.write("ADJ.DAT", "big\n");
    dir.write("NOUNS.DAT", "cat\n");
    const std::vector<std::string> order = directory_order();
    ASSERT_EQ(order.size(), 2u);

    std::string name;
    EXPECT_EQ(pick_in_window(12, "<down><enter>", name), 0);
    EXPECT_EQ(name, padded(order[1], 12));
    // Frame columns 34 and 47, entries in columns 35-46, the bar on the second.
    EXPECT_EQ(text(34, 1, 14), "┌────────────┐");
    EXPECT_EQ(text(34, 2, 14), "│" + padded(order[0], 12) + "│");
    EXPECT_EQ(text(34, 3, 14), "│" + padded(order[1], 12) + "│");
    EXPECT_EQ(text(34, 4, 14), "│            │");
    EXPECT_EQ(attrs(35, 2, 12), attr_run(NORMAL, 12));
    EXPECT_EQ(attrs(35, 3, 12), attr_run(LIT, 12));
}

TEST_F(Picker, ChoosingAFileSetsTheCategoryFileWithoutItsBlanks) {
    dir.write("ADJ.DAT", "big\n");
    dir.write("NOUNS.DAT", "cat\n");
    const std::vector<std::string> order = directory_order();
    type("<enter>");
    EXPECT_EQ(pick_word_file(tk, cat), 0);
    EXPECT_EQ(cat.file, order[0]);
    EXPECT_TRUE(p().keys.empty());
    EXPECT_EQ(p().console_transcript, "Pick word file for nouns");

    // The headings stand on the menu's two rows, each blanked across the
    // window's interior first, all in the console's colour; after the pick
    // they are still there, and the file window is gone again.
    EXPECT_EQ(text(2, 2, 78), "Pick word file for " + std::string(59, ' '));
    EXPECT_EQ(attrs(2, 2, 78), attr_run(NORMAL, 78));
    EXPECT_EQ(text(2, 3, 78), "nouns" + std::string(73, ' '));
    EXPECT_EQ(attrs(2, 3, 78), attr_run(NORMAL, 78));
    EXPECT_EQ(text(1, 2, 1) + text(80, 2, 1), "││");  // the frame untouched
    EXPECT_EQ(text(34, 5, 14), std::string(14, ' '));
    EXPECT_EQ(tk.cfg.cur_window, menu);

    type("<down><enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, order[1]);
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

TEST_F(Picker, EmptyDirectoryShowsNoList) {
    type("<enter>");
    pick_word_file(tk, cat);
    EXPECT_EQ(cat.file, "nouns.dat");
    EXPECT_EQ(p().keys.size(), 1u);  // no list read a key
    EXPECT_EQ(text(2, 3, 17), "No file selected.");
    EXPECT_EQ(count_files("*.*"), 0);

    std::string name = "stale";
    EXPECT_EQ(pick_file(tk, "*.*", name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(p().keys.size(), 1u);
}

TEST_F(Picker, OnlyRegularFilesWithPlainShortNamesAreListed) {
    dir.write("ADJ.DAT", "a");
    dir.write("nineteen_chars.dat", "a");   // 18
    dir.write("nineteen_chars.data", "a");  // 19: the longest listed
    dir.write("twenty_characters.da", "a");
    dir.write(".hidden", "a");
    dir.write("has blank", "a");
    dir.write(std::string("ctl\x01name"), "a");
    dir.write(std::string("high\xE9"), "a");
    dir.write(std::string("tab\tname"), "a");
    fs::create_directory(dir.path / "subdir");
    fs::create_directory(dir.path / "dir.dat");
    fs::create_symlink(dir.path / "ADJ.DAT", dir.path / "link.dat");
    fs::create_symlink(dir.path / "subdir", dir.path / "dirlink");
    fs::create_symlink(dir.path / "missing", dir.path / "broken.dat");

    EXPECT_EQ(count_files("*.*"), 4);

    std::vector<std::string> listed;
    for (const std::string& n : directory_order()) {
        if (n == "ADJ.DAT" || n == "nineteen_chars.dat" || n == "nineteen_chars.data" || n == "link.dat") {
            listed.push_back(n);
        }
    }
    ASSERT_EQ(listed.size(), 4u);

    std::string name;
    pick_in_window(19, "<down><down><down><enter>", name);
    EXPECT_EQ(name, padded(listed[3], 19));
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(text(35, 2 + r, 19), padded(listed[static_cast<std::size_t>(r)], 19)) << r;
        EXPECT_EQ(attrs(35, 2 + r, 19), attr_run(r == 3 ? LIT : NORMAL, 19)) << r;
    }
    EXPECT_EQ(text(35, 6, 19), std::string(19, ' '));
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
    folder.write("ADJ.DAT", "a");
    folder.write("nineteen_chars.data", "a");
    fs::create_directory(folder.path / "sub.dat");
    const std::string where = folder.path.string();
    EXPECT_EQ(count_files("*.*", where), 2);
    EXPECT_EQ(count_files("*.*"), 1);

    std::vector<std::string> order;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.path)) {
        if (e.is_regular_file()) order.push_back(e.path().filename().string());
    }
    ASSERT_EQ(order.size(), 2u);
    // The listing is as wide as the folder's longest name; the category gets
    // the bare name, which is opened in the folder at loading time.
    const auto slot = static_cast<std::size_t>(tk.cfg.z_order[static_cast<std::size_t>(tk.cfg.top_index + 1)]);
    type("<down><enter>");
    EXPECT_EQ(pick_word_file(tk, cat, where), 0);
    EXPECT_EQ(cat.file, order[1]);
    EXPECT_EQ(tk.windows[slot].right, 35 + 19 - 1);

    // The list showed the folder's names while it waited for the key.
    EXPECT_EQ(p().console_transcript, "Pick word file for nouns");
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
