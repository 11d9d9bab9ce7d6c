// What the program does with bad input it is given: command-line options that
// are unknown, malformed or out of range, typed line counts and output file
// names out of range, and word files that are binary, huge or empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens/line_review.h"
#include "shell/command_line.h"
#include "screens/main_menu.h"
#include "shell/program_entry.h"
#include "support/laid_out_lines.h"
#include "support/command_line_run.h"
#include "support/test_support.h"
#include "support/toolkit_fixture.h"
#include "vocab/word_file_reader.h"

namespace {

// --- Options -----------------------------------------------------------------

TEST(BadInput, OptionsThatAreUnknownMalformedOrOutOfRange) {
    struct Case {
        std::vector<std::string_view> args;
        int16_t rows;
        int16_t cols;
    };
    const std::vector<Case> cases = {
        {{"X=9", "?", "", "--", "-R=5"}, 25, 80},  // unknown letters (and "-") change nothing
        {{"R"}, 25, 80},                           // no number
        {{"R="}, 25, 80},
        {{"R=x"}, 25, 80},
        {{"R=0"}, 25, 80},
        {{"R=-5"}, 25, 80},         // not positive: unchanged
        {{"R=43", "R=0"}, 43, 80},  // a later 0 keeps the earlier value
        {{"R=1"}, 3, 80},           // clamped to at least 3
        {{"C=2"}, 25, 3},           //
        {{"C=9999"}, 25, 200},      // at most 200 columns
        {{"R=99999"}, 409, 80},     // four digits read, then at most 32767 / columns
        {{"C=200", "R=9999"}, 163, 200},
        {{"R=+7"}, 7, 80},           // a sign
        {{"R= 7x"}, 7, 80},          // leading blank, digits up to a letter
        {{"r:30", "cX90"}, 30, 90},  // any separator, either case
    };
    for (const Case& c : cases) {
        TestScreen s;
        apply_options(s.tk, read_screen_options(c.args));
        std::string what;
        for (std::string_view a : c.args) what.append("[").append(a).append("]");
        EXPECT_EQ(s.tk.cfg.screen_rows, c.rows) << what;
        EXPECT_EQ(s.tk.cfg.screen_cols, c.cols) << what;
    }
}

// --- Typed input ---------------------------------------------------------------

struct TypedInput : ::testing::Test {
    TempDir dir;
    ScopedCurrentDir cwd{dir.path};
    TestScreen s;
    Vocabulary vocab;

    TypedInput() {
        vocabulary_init(vocab);
        category(vocab, CategoryId::NOUNS).words.assign({"dog"});
        category(vocab, CategoryId::NOUNS).word_count = 1;
    }
};

TEST_F(TypedInput, LineCountsOutOfRangeGiveTwentyLines) {
    struct Case {
        std::string typed;
        int lines;
        int bells;
    };
    const std::vector<Case> cases = {
        {"5", 5, 0},
        {"20", 20, 0},
        {"1", 1, 0},
        {"", 20, 0},
        {"0", 20, 0},
        {"21", 20, 0},
        {"-3", 20, 0},
        {"abc", 20, 0},
        {"65541", 20, 0},  // not cut to 16 bits (5)
        {" 7x", 7, 0},
        {"+2", 2, 0},
        {"000000003", 3, 0},
        {"0000000031", 3, 1},  // the 10th character is refused with a beep
        {"99999999999", 20, 2},
    };
    for (const Case& c : cases) {
        TestScreen screen;
        PoemRun run;
        memory_script_line(screen.p, c.typed);
        memory_script_keys(screen.p, "\x1b");
        poem_run(screen.tk, vocab, run);
        EXPECT_EQ(laid_out_lines(run.layout), c.lines) << '"' << c.typed << '"';
        EXPECT_EQ(screen.p.bell_count, c.bells) << '"' << c.typed << '"';
    }
    // Input that ends before Enter counts as no number.
    PoemRun run;
    memory_script_keys(s.p, "7");
    poem_run(s.tk, vocab, run);
    EXPECT_EQ(laid_out_lines(run.layout), 20);
}

TEST_F(TypedInput, OutputFileNamesKeepNineteenCharactersAndOnlyCharactersOfTheCodePage) {
    struct Case {
        std::string typed;
        bool enter;
        std::string name;
        int bells;
    };
    const std::vector<Case> cases = {
        {"mine.txt", true, "mine.txt", 0},
        {std::string(19, 'n'), true, std::string(19, 'n'), 0},
        {std::string(25, 'n'), true, std::string(19, 'n'), 6},  // beyond 19: refused, one beep each
        // Control bytes are not taken (BEL, Tab); the code page's signs from
        // 0x80 up are (0x9B is ¢, 0xFF the no-break space).
        {"ab\x07"
         "c\td\x9b"
         "e\xff",
         true, "abcd\xC2\xA2" "e\xC2\xA0", 0},  // named in UTF-8
        {"", true, "poem0.txt", 0},        // an empty line keeps the name
        {"ab\x1b", false, "poem0.txt", 0},  // so does Esc, whatever was typed
        {"gone", false, "poem0.txt", 0},   // input ended before Enter: the name stays
    };
    for (const Case& c : cases) {
        Session session;
        start_toolkit(session.tk, s.p);
        s.p.bell_count = 0;
        s.p.keys.clear();
        vocabulary_init(session.vocab);
        if (c.enter) {
            memory_script_line(s.p, c.typed);
        } else {
            memory_script_keys(s.p, c.typed);
        }
        cmd_out_file(session.tk, session.vocab);
        EXPECT_EQ(session.vocab.output_file_name, c.name) << c.typed;
        EXPECT_EQ(s.p.bell_count, c.bells) << c.typed;
    }
}

// --- Word files ----------------------------------------------------------------

// 1 to 29 bytes, no NUL, no underscore (each became a blank) and no white
// space but those blanks.
bool stored_word_is_sound(const std::string& w) {
    return !w.empty() && w.size() <= 29 && std::none_of(w.begin(), w.end(), [](char c) {
        return c == '_' || c == '\0' || (c != ' ' && is_word_space(static_cast<unsigned char>(c)));
    });
}

std::vector<std::string> load_file(const std::filesystem::path& file) {
    std::FILE* stream = std::fopen(file.c_str(), "r");
    EXPECT_NE(stream, nullptr);
    Category cat;
    const int16_t count = load_word_file(stream, cat);
    EXPECT_EQ(static_cast<std::size_t>(count), cat.words.size());
    std::fclose(stream);
    return cat.words.to_vector();
}

TEST(BadInput, BinaryWordFileGivesOnlySoundWords) {
    TempDir dir;
    // Every byte value but the end mark 26, in runs of every length up to 40.
    std::string bytes;
    for (int len = 1; len <= 40; ++len) {
        for (int b = 0; b < 256; ++b) {
            if (b != 26) bytes += std::string(static_cast<std::size_t>(len % 7 + 1), static_cast<char>(b));
            if (b % 37 == 0) bytes += std::string(static_cast<std::size_t>(len), 'x');
        }
    }
    const std::vector<std::string> words = load_file(dir.write("bin.dat", bytes));
    EXPECT_EQ(words.size(), 500u);
    for (const std::string& w : words) EXPECT_TRUE(stored_word_is_sound(w)) << w;
}

TEST(BadInput, HugeWordFileStopsAtFiveHundredWords) {
    TempDir dir;
    // 64 MiB: a 2 MiB run of letters (cut into 29-character words), then short words.
    const auto path = dir.path / "huge.dat";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string run(2 * 1024 * 1024, 'q');
        out << run << '\n';
        const std::string filler(1024 * 1024, 'w');
        for (int i = 0; i < 62; ++i) out << filler << ' ';
    }
    ASSERT_GT(std::filesystem::file_size(path), 60u * 1024 * 1024);
    std::FILE* stream = std::fopen(path.c_str(), "r");
    ASSERT_NE(stream, nullptr);
    Category cat;
    EXPECT_EQ(load_word_file(stream, cat), 500);
    // The reading stops at the 500th word: 500 x 29 letters from the start
    // (the look for UTF-8 goes through the file and comes back).
    EXPECT_EQ(std::ftell(stream), 500 * 29);
    std::fclose(stream);
    EXPECT_EQ(cat.words[0], std::string(29, 'q'));
    EXPECT_EQ(cat.words[cat.words.size() - 1], std::string(29, 'q'));
}

// The whole program over empty, blank-only and binary word files: it loads
// them, composes and saves lines (of whatever the files held) and ends.
TEST(BadInput, ProgramRunsOverEmptyAndBinaryWordFiles) {
    for (const std::string& contents :
         {std::string(), std::string("\n\r\t \n"), std::string("\x01\xff\x1b\x9b\x07")}) {
        TempDir dir;
        ScopedCurrentDir cwd(dir.path);
        for (const char* name :
             {"verbs.dat", "prepverb.dat", "pverb.dat", "overbs.dat", "adj.dat", "adv.dat", "nouns.dat",
              "conj.dat", "prep.dat", "art.dat", "sing_art.dat", "spron.dat", "thspron.dat", "opron.dat"}) {
            dir.write(name, contents);
        }
        auto session = std::make_unique<Session>();
        Platform p;
        session_init(*session, p);
        memory_script_keys(p, "\r\r");  // Use defaults; Poem
        memory_script_line(p, "4");
        memory_script_keys(p, "a");  // save all; then the script ends: Esc, Esc
        const std::vector<std::string_view> args;
        EXPECT_EQ(run_versifier_with(*session, args), 0);
        const std::string saved = read_file_bytes(dir.path / "poem0.txt");
        // Four lines, each one to three pieces (a long line is cut).
        const auto pieces = std::count(saved.begin(), saved.end(), '\n');
        EXPECT_GE(pieces, 4) << saved;
        EXPECT_LE(pieces, 12) << saved;
    }
}

}  // namespace
