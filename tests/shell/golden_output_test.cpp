// The batch mode's output for a few seeds, compared byte for byte with files
// made once and checked in (tests/fixtures/golden/). Everything else in the
// tests computes its expected lines with the library's own code, so only these
// files notice a change of the line pattern itself.
//
// NAME-as-saved.txt is `--print 300 --as-saved`, the lines in the pieces that
// saving writes (made before the composer was rewritten for speed, and the
// 1,000,000-line outputs of seeds 0, 1, 42 and 2147483647 kept their md5 sums
// through it). NAME.txt is plain `--print 300`, one text line a verse line;
// these were checked once by a script that walked each pair of files: every
// whole line equals the next one, two or three as-saved lines joined with a
// blank, less the joined text's final blank, and no as-saved line is left
// over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/test_support.h"

namespace {

struct GoldenCase {
    const char* vocabulary;  // folder below the source tree
    const char* seed;
};

constexpr GoldenCase kGoldenCases[] = {
    {"words", "1"},
    {"words", "42"},
    {"words", "2147483647"},
    {"tests/fixtures/long_words", "1"},
    {"tests/fixtures/long_words", "42"},
    {"tests/fixtures/long_words", "2147483647"},
};

std::string golden_name(const GoldenCase& c, bool as_saved) {
    const std::string folder = std::filesystem::path(c.vocabulary).filename().string();
    return (folder == "words" ? std::string("bundled") : folder) + "-seed" + c.seed +
           (as_saved ? "-as-saved" : "") + ".txt";
}

TEST(GoldenOutput, PrintMatchesTheCheckedInLines) {
    const std::filesystem::path source = VERSIFIER_SOURCE_DIR;
    TempDir capture;
    for (const bool as_saved : {false, true}) {
        for (const GoldenCase& c : kGoldenCases) {
            SCOPED_TRACE(golden_name(c, as_saved));
            const std::string args = std::string("--print 300 --seed ") + c.seed + (as_saved ? " --as-saved" : "");
            const ProgramRun run = run_program_binary(source / c.vocabulary, args, capture.path);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, read_file_bytes(source / "tests/fixtures/golden" / golden_name(c, as_saved)));
        }
    }
}

}  // namespace
