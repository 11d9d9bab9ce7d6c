#include "shell/batch_mode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "shell/program_options.h"
#include "support/file_bytes.h"
#include "support/saved_lines.h"
#include "support/test_support.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

// The fourteen default word files, with a few words each (long enough for
// lines to be cut), one of them a phrase; the adjectives without the very long
// one, which the reproducible run below was pinned without.
void write_word_files(const TempDir& dir) {
    write_fixture_words(dir.path, "few_words");
    dir.write("adj.dat", "silver quiet endless golden");
}

// Runs the program in `dir` with these arguments (given to the shell as they are).
ProgramRun run_program(const TempDir& dir, const std::string& args) {
    return run_program_binary(dir.path, args, dir.path);
}

// What saving every line of one run of `lines` lines, seeded with `seed`, would
// append to the output file (as_saved), or the lines whole, one text line
// each, without the blank that ends a composed line.
std::string expected_output(const TempDir& dir, unsigned seed, int lines, bool as_saved = true) {
    ScopedCurrentDir here(dir.path);
    Vocabulary vocab;
    vocabulary_init(vocab);
    EXPECT_FALSE(try_load_vocabulary(vocab).has_value());
    CompositionState state;
    random_seed(state.rng, seed);
    composition_start_run(state, 0);
    PoemLine line;
    LinePieces pieces;
    std::string out;
    for (int i = 0; i < lines; ++i) {
        compose_line_into(state, vocab, line, i);
        if (as_saved) {
            append_line_pieces(out, pieces, cut_line(line.view(), pieces));
        } else {
            std::string_view whole = line.view();
            if (whole.ends_with(' ')) whole.remove_suffix(1);
            out.append(whole).push_back('\n');
        }
    }
    return out;
}

// Runs `command` (the program's path stands for {}) in `dir` through the
// shell; returns the exit status and what it wrote to standard error.
std::pair<int, std::string> run_shell(const TempDir& dir, const std::string& command) {
    std::string line = command;
    line.replace(line.find("{}"), 2, std::string("'") + VERSIFIER_BINARY + "'");
    const std::string full = "cd '" + dir.path.string() + "' && " + line + " 2> '" + (dir.path / "err.txt").string() + "'";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file_bytes(dir.path / "err.txt")};
}

TEST(BatchMode, PrintsOneReproducibleRun) {
    TempDir dir;
    write_word_files(dir);
    const ProgramRun whole = run_program(dir, "--print 300 --seed 7");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.out, expected_output(dir, 7, 300, false));
    EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 300);
    EXPECT_EQ(run_program(dir, "--seed=7 --print=300").out, whole.out);
    EXPECT_NE(run_program(dir, "--print 300 --seed 8").out, whole.out);

    // As saved: the pieces that saving the lines appends to the output file,
    // a Poem run's worth at a time.
    const ProgramRun first = run_program(dir, "--print 300 --seed 7 --as-saved");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, expected_output(dir, 7, 300));
    std::string saved;
    {
        ScopedCurrentDir here(dir.path);
        Vocabulary vocab;
        vocabulary_init(vocab);
        ASSERT_FALSE(try_load_vocabulary(vocab).has_value());
        auto state = std::make_unique<CompositionState>();
        random_seed(state->rng, 7);
        composition_start_run(*state, MAX_POEM_LINES);
        auto layout = std::make_unique<PoemLayout>();
        for (int i = 0; i < 300; ++i) {
            compose_line_into(*state, vocab, state->poem_lines[static_cast<std::size_t>(i % MAX_POEM_LINES)], i);
            if (i % MAX_POEM_LINES != MAX_POEM_LINES - 1) continue;
            layout_lines(*layout, state->poem_lines, MAX_POEM_LINES);
            for (int k = 0; k < MAX_POEM_LINES; ++k)
                append_line_pieces(saved, layout->line_pieces[static_cast<std::size_t>(k)],
                                   layout->piece_count[static_cast<std::size_t>(k)]);
        }
    }
    EXPECT_EQ(first.out, saved);
    EXPECT_EQ(run_program(dir, "--as-saved --seed=7 --print=300").out, first.out);

    // Some lines were long enough to be cut into pieces.
    std::size_t longest = 0, start = 0;
    for (std::size_t end; (end = first.out.find('\n', start)) != std::string::npos; start = end + 1) {
        longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, 65u);
    EXPECT_GT(std::count(first.out.begin(), first.out.end(), '\n'), 300);
}

TEST(BatchMode, UsageErrors) {
    TempDir dir;
    write_word_files(dir);
    const char* cases[] = {
        "--print",
        "--print 0",
        "--print 10000001",
        "--print abc",
        "--print -5",
        "--print ' 5'",
        "--print 5 --seed",
        "--seed x --print 5",
        "--seed -1 --print 5",
        "--print 5 --bogus",
        "--print 5 extra",
        "--print 5 --print 6",
        "--seed 3",
        "--",
        "--print 5 --words",
        "--print 5 --words . --words .",
        "--print 5 --out poem.txt",  // the batch mode writes to standard output
    };
    for (const char* args : cases) {
        const ProgramRun run = run_program(dir, args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_TRUE(run.err.starts_with("versifier: ")) << args << ": " << run.err;
        EXPECT_NE(run.err.find("usage: versifier "), std::string::npos) << args;
        EXPECT_NE(run.err.find("versifier --print N ["), std::string::npos) << args;
        EXPECT_NE(run.err.find("[--seed S] [--words DIR]"), std::string::npos) << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args;
    }
}

// One text line a verse line, however long the lines are.
TEST(BatchMode, PrintsAsManyTextLinesAsItIsAskedFor) {
    TempDir dir;
    write_fixture_words(dir.path, "long_words");
    for (const char* n : {"1", "10", "1000"}) {
        const ProgramRun run = run_program(dir, std::string("--print ") + n + " --seed 3 | wc -l");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, std::string(n) + "\n");
    }
    // As saved, the long lines of this vocabulary come in more pieces than lines.
    const ProgramRun saved = run_program(dir, "--print 1000 --seed 3 --as-saved");
    EXPECT_GT(std::count(saved.out.begin(), saved.out.end(), '\n'), 1000);
}

// Bytes above 127 of the words (code page 437) come out as their characters
// in UTF-8, whole or as saved; ASCII stays as it is.
TEST(BatchMode, PrintsCodePage437WordsInUtf8) {
    TempDir dir;
    write_word_files(dir);
    dir.write("adj.dat", "caf\x82\nna\x8bve\n\xe1\xe1\n");  // café, naïve, ßß
    for (const bool as_saved : {false, true}) {
        const ProgramRun run = run_program(dir, std::string("--print 200 --seed 5") + (as_saved ? " --as-saved" : ""));
        ASSERT_EQ(run.status, 0) << run.err;
        std::string expected;
        for (char c : expected_output(dir, 5, 200, as_saved))
            expected += static_cast<unsigned char>(c) < 128 ? std::string(1, c) : cp437_to_utf8(std::string(1, c));
        EXPECT_EQ(run.out, expected) << as_saved;
        EXPECT_NE(run.out.find("caf\xc3\xa9"), std::string::npos);
        EXPECT_NE(run.out.find("na\xc3\xafve"), std::string::npos);
        EXPECT_NE(run.out.find("\xc3\x9f\xc3\x9f"), std::string::npos);
        EXPECT_EQ(run.out.find('\x82'), std::string::npos);
    }
}

// A control byte of a word (ESC, BEL, SO, SI, 0x01, DEL) is printed as the
// glyph the screen shows for it, whole or as saved: the output commands no
// terminal, and it is what saving the lines would write.
TEST(BatchMode, PrintsControlBytesOfWordsAsTheirGlyphs) {
    TempDir dir;
    write_word_files(dir);
    dir.write("adj.dat", "E\x1b[2JE\nO\x1b]0;t\x07O\n\x0e\x0f\x01\x7f\n");
    for (const bool as_saved : {false, true}) {
        const ProgramRun run = run_program(dir, std::string("--print 200 --seed 5") + (as_saved ? " --as-saved" : ""));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, cp437_text_as_shown(expected_output(dir, 5, 200, as_saved))) << as_saved;
        for (const std::string_view glyphs : {"E\u2190[2JE", "O\u2190]0;t\u2022O", "\u266B\u263C\u263A\u2302"})
            EXPECT_NE(run.out.find(glyphs), std::string::npos) << glyphs;
        EXPECT_FALSE(std::any_of(run.out.begin(), run.out.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && byte != '\n') || byte == 0x7F;
        })) << as_saved;
    }
}

// A write that fails is told with its reason, and the status is 1: a full
// device, and a file-size limit in a child that ignores SIGXFSZ (as the
// program's parent may), where the write returns EFBIG.
TEST(BatchMode, WriteFailureIsToldWithItsReason) {
    TempDir dir;
    write_word_files(dir);
    const auto full = run_shell(dir, "{} --print 100000 --seed 1 > /dev/full");
    EXPECT_EQ(full.first, 1);
    EXPECT_EQ(full.second, "versifier: cannot write output: No space left on device\n");
    const auto full_saved = run_shell(dir, "{} --print 3 --as-saved > /dev/full");
    EXPECT_EQ(full_saved.first, 1);
    EXPECT_EQ(full_saved.second, "versifier: cannot write output: No space left on device\n");

    const auto limited = run_shell(dir, "bash -c 'trap \"\" XFSZ; ulimit -f 64; exec \"$0\" --print 100000 > big.txt' {}");
    EXPECT_EQ(limited.first, 1);
    EXPECT_EQ(limited.second, "versifier: cannot write output: File too large\n");
    EXPECT_EQ(std::filesystem::file_size(dir.path / "big.txt"), 64u * 1024);
}

TEST(BatchMode, LineCountBounds) {
    std::string problem;
    const std::string_view largest[] = {"--print", "10000000", "--seed", "4294967295"};
    const auto options = parse_command_line(largest, problem);
    ASSERT_TRUE(options.has_value()) << problem;
    EXPECT_EQ(options->lines, 10'000'000);
    EXPECT_EQ(options->seed, 4294967295u);
    const std::string_view too_big_seed[] = {"--print", "1", "--seed", "4294967296"};
    EXPECT_FALSE(parse_command_line(too_big_seed, problem).has_value());
    const std::string_view one[] = {"--print=0001"};
    ASSERT_TRUE(parse_command_line(one, problem).has_value());
    EXPECT_EQ(parse_command_line(one, problem)->lines, 1);
    EXPECT_FALSE(parse_command_line(one, problem)->seed.has_value());
}

TEST(BatchMode, WordFileThatCannotBeOpened) {
    TempDir dir;
    write_word_files(dir);
    std::filesystem::remove(dir.path / "prep.dat");
    ProgramRun run = run_program(dir, "--print 5 --seed 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "versifier: cannot open word file prep.dat: No such file or directory\n");

    // The first file of the load order that fails is the one named.
    std::filesystem::remove(dir.path / "nouns.dat");
    std::filesystem::remove(dir.path / "art.dat");
    std::filesystem::create_directory(dir.path / "art.dat");
    run = run_program(dir, "--print 5");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "versifier: cannot open word file art.dat: not a regular file\n");
}

// A word file that is a FIFO, a device or a directory is named as no regular
// file, in the batch mode and in the check, and never hangs either.
TEST(BatchMode, AWordFileThatIsNoRegularFileIsNamedSo) {
    for (const char* kind : {"fifo", "device", "directory"}) {
        SCOPED_TRACE(kind);
        TempDir dir;
        write_word_files(dir);
        const std::filesystem::path art = dir.path / "art.dat";
        std::filesystem::remove(art);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(art.c_str(), 0600), 0);
        }
        if (std::string(kind) == "device") std::filesystem::create_symlink("/dev/zero", art);
        if (std::string(kind) == "directory") std::filesystem::create_directory(art);
        const ProgramRun batch = run_program(dir, "--print 5");
        EXPECT_EQ(batch.status, 1);
        EXPECT_EQ(batch.err, "versifier: cannot open word file art.dat: not a regular file\n");
        const ProgramRun check = run_program(dir, "--check-words");
        EXPECT_EQ(check.status, 1);
        EXPECT_NE(check.out.find("art.dat: can't open: not a regular file\n"), std::string::npos) << check.out;
    }
}

TEST(BatchMode, OnlyPrintAsksForIt) {
    TempDir w;
    write_word_files(w);
    const std::string_view d = w.path.c_str();
    const struct {
        std::vector<std::string_view> args;
        bool batch;
    } cases[] = {
        {{"R=43", "--print", "3"}, true},
        {{"--print=3"}, true},
        {{"--seed", "1", "--print", "3", "--words", d}, true},
        {{"R=43", "B", "-x"}, false},
        {{"--words", d, "R=30"}, false},
        {{"--seed", "1"}, false},
        {{"--bogus"}, false},
    };
    for (const auto& c : cases) {
        std::string what;
        for (std::string_view a : c.args) what.append("[").append(a).append("]");
        std::string problem;
        const auto line = parse_command_line(c.args, problem);
        // A refused command line names the usage of the mode it asked for.
        const bool batch = line ? line->mode == ProgramMode::print : problem.ends_with(usage_line(ProgramMode::print));
        EXPECT_EQ(batch, c.batch) << what << ": " << problem;
    }
}

TEST(BatchMode, ReadsTheWordFilesFromTheWordFolder) {
    TempDir words;
    write_word_files(words);
    TempDir elsewhere;
    const ProgramRun here = run_program(words, "--print 300 --seed 7");
    ASSERT_EQ(here.status, 0) << here.err;
    for (const std::string& args : {"--print 300 --seed 7 --words '" + words.path.string() + "'",
                                   "--words='" + words.path.string() + "/' --seed=7 --print=300"}) {
        const ProgramRun run = run_program(elsewhere, args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        EXPECT_EQ(run.err, "") << args;
        EXPECT_EQ(run.out, here.out) << args;
    }
    // A relative folder is taken from the current directory.
    std::filesystem::create_directory(elsewhere.path / "voc");
    for (const auto& entry : std::filesystem::directory_iterator(words.path)) {
        if (entry.path().extension() == ".dat") {
            std::filesystem::copy_file(entry.path(), elsewhere.path / "voc" / entry.path().filename());
        }
    }
    EXPECT_EQ(run_program(elsewhere, "--print 300 --seed 7 --words voc").out, here.out);
    // A file missing from the folder is named as always.
    std::filesystem::remove(elsewhere.path / "voc" / "conj.dat");
    const ProgramRun missing = run_program(elsewhere, "--print 3 --words voc");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "versifier: cannot open word file voc/conj.dat: No such file or directory\n");
}

TEST(BatchMode, WordFolderThatIsNoDirectory) {
    TempDir dir;
    write_word_files(dir);
    const struct {
        const char* args;
        const char* err;
    } cases[] = {
        {"--print 5 --words nowhere", "versifier: cannot use word folder nowhere: No such file or directory\n"},
        {"--words art.dat --print 5", "versifier: cannot use word folder art.dat: Not a directory\n"},
        {"--print 5 --words=", "versifier: cannot use word folder '': No such file or directory\n"},
        {"--print 5 --words /dev/null", "versifier: cannot use word folder /dev/null: Not a directory\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
}

// The interactive program checks its arguments before it starts the screen:
// without a terminal, a bad word folder or option is what it reports.
TEST(ProgramEntry, BadArgumentsAreToldBeforeTheScreenStarts) {
    TempDir dir;
    write_word_files(dir);
    const struct {
        const char* args;
        const char* err_start;
    } cases[] = {
        {"--words nowhere R=30 < /dev/null",
         "versifier: cannot use word folder nowhere: No such file or directory\n"},
        {"--words art.dat < /dev/null", "versifier: cannot use word folder art.dat: Not a directory\n"},
        {"R=30 --words < /dev/null", "versifier: --words needs a folder; usage: versifier "},
        {"--colour < /dev/null", "versifier: unknown option '--colour'; usage: versifier "},
        // Values and names are echoed with their control bytes as escapes.
        {R"~(--seed "$(printf 'x\033]0;t\007')" --print 1)~", R"~(versifier: bad seed 'x\e]0;t\x07'; usage: versifier )~"},
        {R"~(--words "$(printf 'no\033[2Jwhere')" < /dev/null)~",
         "versifier: cannot use word folder no\\e[2Jwhere: No such file or directory\n"},
        {R"~(--form "$(printf 'x\033[2J')" < /dev/null)~", R"~(versifier: unknown form 'x\e[2J' (--form list)~"},
        {R"~(--metre "$(printf 'x\033[2J')" < /dev/null)~", R"~(versifier: bad metre 'x\e[2J': )~"},
        {R"~(--print 1 --syllables "$(printf '5,\033]0;t\007')")~", R"~(versifier: bad syllable range '\e]0;t\x07')~"},
        {R"~(--print 1 --rhyme "$(printf 'ab\033[2J ab')")~", R"~(versifier: bad rhyme scheme 'ab\e[2J ab': )~"},
        {"--out= < /dev/null", "versifier: --out needs a file name; usage: versifier "},
        {"--print 1 --out x", "versifier: --print and --out cannot be used together; usage: versifier --print N "},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_TRUE(run.err.starts_with(c.err_start)) << c.args << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args;
    }
    // A good folder gets as far as the terminal.
    const ProgramRun good = run_program(dir, "--words . R=30 < /dev/null");
    EXPECT_EQ(good.status, 2);
    EXPECT_NE(good.err.find("use --print N for output without a terminal"), std::string::npos) << good.err;
}

}  // namespace
