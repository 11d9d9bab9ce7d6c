// The batch mode's output for a few seeds, compared byte for byte with files
// made once and checked in (tests/fixtures/golden/). Everything else in the
// tests computes its expected lines with the library's own code, so only these
// files notice a change of the line pattern itself.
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

std::string golden_name(const GoldenCase& c) {
    const std::string folder = std::filesystem::path(c.vocabulary).filename().string();
    return (folder == "words" ? std::string("bundled") : folder) + "-seed" + c.seed + ".txt";
}

TEST(GoldenOutput, PrintMatchesTheCheckedInLines) {
    const std::filesystem::path source = VERSIFIER_SOURCE_DIR;
    TempDir capture;
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(golden_name(c));
        const ProgramRun run =
            run_program_binary(source / c.vocabulary, std::string("--print 300 --seed ") + c.seed, capture.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, read_file_bytes(source / "tests/fixtures/golden" / golden_name(c)));
    }
}

}  // namespace
