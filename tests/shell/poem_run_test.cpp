// The Poem command from the main menu: the line count typed at its prompt, the
// clock that seeds every run, and the lines a whole run saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/shell_harness.h"
#include "support/laid_out_lines.h"

namespace {

namespace fs = std::filesystem;

TEST(PoemCount, NumberOfLinesRules) {
    struct Case {
        const char* typed;  // the line typed at the prompt, Enter added
        int lines;
        int bells;
    };
    const Case cases[] = {
        {"5", 5, 0},      {"", 20, 0},          {"0", 20, 0},          {"25", 20, 0},
        {"-3", 20, 0},    {"abc", 20, 0},       {"65541", 20, 0},      {"20", 20, 0},
        {"1", 1, 0},      {"21", 20, 0},        {" 7", 7, 0},          {"+3", 3, 0},
        {"3x9", 3, 0},    {"000000005", 5, 0},  {"0000000005", 20, 1},  // the tenth is refused
        {"12<bs>", 1, 0}, {"999999999", 20, 0},
    };
    for (const Case& c : cases) {
        ShellRun r(true, 4321);
        r.type("<enter>P");
        r.type(c.typed);
        r.type("<enter>A<esc>");
        r.run();
        ASSERT_EQ(r.status, 0) << c.typed;
        EXPECT_EQ(laid_out_lines(r.session->poem.layout), c.lines) << c.typed;
        EXPECT_EQ(r.p().bell_count, c.bells) << c.typed;
        const auto poem = expected_poem(r.dir, 4321, c.lines);
        std::string all;
        for (int i = 0; i < c.lines; ++i) all += saved_bytes(poem->layout, {i});
        EXPECT_EQ(r.output_file(), all) << c.typed;
    }
}

TEST(PoemCount, InputEndingAtThePromptGivesTwentyLines) {
    ShellRun r(true, 4321);
    r.type("<enter>P5");
    r.run();
    ASSERT_EQ(r.status, 0);  // every read after the end is Esc
    EXPECT_EQ(laid_out_lines(r.session->poem.layout), 20);
    // Lines looked at and none saved: no file is made.
    EXPECT_FALSE(fs::exists(r.dir.path / "poem0.txt"));
}

// The clock seeds the run: the same second gives the same lines, another
// second other lines.
TEST(PoemCount, TheClockSeedsEveryRun) {
    std::string first;
    for (std::time_t seed : {std::time_t{1000}, std::time_t{1000}, std::time_t{1001}}) {
        ShellRun r(true, seed);
        r.type("<enter>P20<enter>A<esc>");
        r.run();
        if (first.empty()) {
            first = r.output_file();
            ASSERT_FALSE(first.empty());
        } else if (seed == 1000) {
            EXPECT_EQ(r.output_file(), first);
        } else {
            EXPECT_NE(r.output_file(), first);
        }
    }
}

// Esc at the prompt goes back to the main menu without a run: no lines, no
// review, no output file; the menu reads the next key with Poem current.
TEST(PoemCount, EscAtThePromptGoesBackToTheMenu) {
    ShellRun r(true, 4321);
    r.type("<enter>P");
    const std::size_t prompt = r.type("12<esc>");
    const std::size_t menu = r.type("Q");
    r.run();
    ASSERT_EQ(r.status, 1);  // Q in the main menu
    EXPECT_EQ(r.text_at(prompt, 2, 2, 26), " Number of lines to write?");
    EXPECT_EQ(menu, prompt + 3);
    EXPECT_EQ(r.text_at(menu, 2, 2, 45), "Poem   Temporary vocabulary   Out file   Quit");
    EXPECT_EQ(r.attr_at(menu, 2, 2, 4), "78707070");
    EXPECT_EQ(r.text_at(menu, 2, 3, 40), "Make some lines using present vocabulary");
    for (int row = 5; row <= 25; ++row) EXPECT_EQ(r.text_at(menu, 1, row, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(laid_out_lines(r.session->poem.layout), 0);
    EXPECT_FALSE(fs::exists(r.dir.path / "poem0.txt"));
}

}  // namespace
