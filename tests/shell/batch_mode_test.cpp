#include "shell/batch_mode.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "support/test_support.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

// The fourteen default word files, with a few words each (long enough for
// lines to be cut), one of them a phrase.
void write_word_files(const TempDir& dir) {
    const std::pair<const char*, const char*> files[] = {
        {"verbs.dat", "wander gather listen remember"},
        {"prepverb.dat", "look\nlisten\r\nwait"},
        {"pverb.dat", "is was will_be"},
        {"overbs.dat", "hold carry answer"},
        {"adj.dat", "silver quiet endless golden"},
        {"adv.dat", "slowly gently forever"},
        {"nouns.dat", "river lantern mountain evening harbour"},
        {"conj.dat", "and but while"},
        {"prep.dat", "under beyond across"},
        {"art.dat", "the some"},
        {"sing_art.dat", "a one"},
        {"spron.dat", "we you"},
        {"thspron.dat", "she he"},
        {"opron.dat", "him them"},
    };
    for (const auto& [name, words] : files) dir.write(name, words);
}

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in `dir` with these arguments (given to the shell as they are).
ProgramRun run_program(const TempDir& dir, const std::string& args) {
    const auto out = dir.path / "stdout.txt";
    const auto err = dir.path / "stderr.txt";
    const std::string command = "cd '" + dir.path.string() + "' && '" + VERSIFIER_BINARY + "' " + args +
                                " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file_bytes(out);
    run.err = read_file_bytes(err);
    return run;
}

// What saving every line of one run of `lines` lines, seeded with `seed`, would
// append to the output file.
std::string expected_output(const TempDir& dir, unsigned seed, int lines) {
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
        append_line_pieces(out, pieces, cut_line(line.view(), pieces));
    }
    return out;
}

TEST(BatchMode, PrintsOneReproducibleRun) {
    TempDir dir;
    write_word_files(dir);
    const ProgramRun first = run_program(dir, "--print 300 --seed 7");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, expected_output(dir, 7, 300));
    EXPECT_EQ(run_program(dir, "--seed=7 --print=300").out, first.out);
    EXPECT_NE(run_program(dir, "--print 300 --seed 8").out, first.out);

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
    };
    for (const char* args : cases) {
        const ProgramRun run = run_program(dir, args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_TRUE(run.err.starts_with("versifier: ")) << args << ": " << run.err;
        EXPECT_NE(run.err.find("usage: versifier --print N [--seed S]"), std::string::npos) << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args;
    }
}

TEST(BatchMode, LineCountBounds) {
    std::string problem;
    const std::string_view largest[] = {"--print", "10000000", "--seed", "4294967295"};
    const auto options = parse_batch_options(largest, problem);
    ASSERT_TRUE(options.has_value()) << problem;
    EXPECT_EQ(options->lines, 10'000'000);
    EXPECT_EQ(options->seed, 4294967295u);
    const std::string_view too_big_seed[] = {"--print", "1", "--seed", "4294967296"};
    EXPECT_FALSE(parse_batch_options(too_big_seed, problem).has_value());
    const std::string_view one[] = {"--print=0001"};
    ASSERT_TRUE(parse_batch_options(one, problem).has_value());
    EXPECT_FALSE(parse_batch_options(one, problem)->seed.has_value());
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
    EXPECT_EQ(run.err, "versifier: cannot open word file art.dat: Is a directory\n");
}

TEST(BatchMode, OnlyDoubleDashArgumentsAskForIt) {
    const std::string_view batch[] = {"R=43", "--print", "3"};
    const std::string_view interactive[] = {"R=43", "B", "-x"};
    EXPECT_TRUE(is_batch_invocation(batch));
    EXPECT_FALSE(is_batch_invocation(interactive));
}

}  // namespace
