#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "shell/program_entry.h"
#include "shell/session.h"
#include "platform/memory_platform.h"

namespace {

TEST(OptionNumber, ReadsCharactersThreeToSixAsASignedDecimal) {
    struct Case {
        std::string_view arg;
        int16_t number;
    };
    const Case cases[] = {
        {"r=43", 43},  {"R43", 3},     {"C:132", 132}, {"S=47104", 4710}, {"R=-12", -12},   {"R=+7", 7},
        {"R= -7", -7}, {"R=  12", 12}, {"R=9a9", 9},   {"R=x", 0},        {"R=", 0},        {"R", 0},
        {"", 0},       {"R=--1", 0},   {"R=- 1", 0},   {"R=9999", 9999},  {"R=-999", -999},
    };
    for (const Case& c : cases) EXPECT_EQ(option_number(c.arg), c.number) << c.arg;
}

struct Started {
    int16_t rows = 0;
    int16_t cols = 0;
    uint16_t segment = 0;
    uint16_t offset = 0;
    int16_t mode = 0;
    int16_t snow = 0;
};

// Starts the program's screen over a CGA-class adapter in mode 3 (so that the
// snow guard is on unless N turns it off) and reads back the settings.
Started start_with(std::vector<std::string_view> args, std::unique_ptr<Platform>* kept = nullptr) {
    auto p = std::make_unique<Platform>();
    p->has_ega = false;
    auto session = std::make_unique<Session>();
    session_init(*session, *p);
    program_start(*session, args);
    const ScreenConfig& cfg = session->tk.cfg;
    Started s{cfg.screen_rows,  cfg.screen_cols, cfg.video_segment,
              cfg.video_offset, cfg.video_mode,  cfg.snow_check};
    // The base window and the view cover the settled screen, and the back end
    // was told its size.
    EXPECT_EQ(cfg.view_bottom, cfg.screen_rows);
    EXPECT_EQ(cfg.view_right, cfg.screen_cols);
    EXPECT_EQ(p->rows, cfg.screen_rows);
    EXPECT_EQ(p->cols, cfg.screen_cols);
    if (kept) *kept = std::move(p);
    return s;
}

TEST(ApplyOptions, NoArgumentsKeepTheDetectedScreen) {
    const Started s = start_with({});
    EXPECT_EQ(s.rows, 25);
    EXPECT_EQ(s.cols, 80);
    EXPECT_EQ(s.segment, 0xB800);
    EXPECT_EQ(s.offset, 0);
    EXPECT_EQ(s.mode, 3);
    EXPECT_EQ(s.snow, 1);
}

TEST(ApplyOptions, RowsAndColumnsTable) {
    struct Case {
        std::vector<std::string_view> args;
        int16_t rows;
        int16_t cols;
    };
    const Case cases[] = {
        {{"r=43"}, 43, 80},
        {{"R43"}, 3, 80},  // the 4 is the skipped character
        {{"C:132"}, 25, 132},
        {{"R"}, 25, 80},
        {{"R="}, 25, 80},
        {{"R=x"}, 25, 80},
        {{"R=0"}, 25, 80},
        {{"R=43", "R=0"}, 43, 80},   // 0 keeps what an earlier option set
        {{"R=30", "r=40"}, 40, 80},  // the later one wins
        {{"R=-5"}, 25, 80},          // not positive: unchanged
        {{"C=-80"}, 25, 80},
        {{"R=2"}, 3, 80},  // clamped to at least 3
        {{"C=1"}, 25, 3},
        {{"C=9999"}, 25, 200},             // at most 200 columns
        {{"R=12345"}, 409, 80},            // 1234 rows, at most 32767 / 80
        {{"R=500", "C=1000"}, 163, 200},   // 32767 / 200
        {{"C=200", "R=9999"}, 163, 200},   // clamped after the last option, whatever the order
        {{"X=12", "-R=12", "7"}, 25, 80},  // other letters are ignored
    };
    for (const Case& c : cases) {
        const Started s = start_with(c.args);
        std::string shown;
        for (auto a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(s.rows, c.rows) << shown;
        EXPECT_EQ(s.cols, c.cols) << shown;
    }
}

TEST(ApplyOptions, SegmentAndOffsetAreRecordedOnceAllAreRead) {
    Started s = start_with({"S=47104", "O=12"});
    EXPECT_EQ(s.segment, 4710);
    EXPECT_EQ(s.offset, 12);
    s = start_with({"s=1000", "S=0", "o:7", "O"});  // 0 keeps the earlier value
    EXPECT_EQ(s.segment, 1000);
    EXPECT_EQ(s.offset, 7);
    s = start_with({"S=1", "S=2"});
    EXPECT_EQ(s.segment, 2);
}

TEST(ApplyOptions, BSwitchesToModeTwoAndNTurnsTheSnowGuardOff) {
    std::unique_ptr<Platform> p;
    for (std::string_view b : {"B", "b", "Bxyz"}) {
        const Started s = start_with({b}, &p);
        EXPECT_EQ(s.mode, 2) << b;
        EXPECT_EQ(p->mode, 2) << b;
        EXPECT_EQ(p->set_mode_calls, std::vector<int16_t>{2}) << b;
        EXPECT_EQ(s.snow, 1) << b;  // B changes nothing else
        EXPECT_EQ(s.rows, 25) << b;
    }
    for (std::string_view n : {"N", "n", "N=5"}) {
        const Started s = start_with({n}, &p);
        EXPECT_EQ(s.snow, 0) << n;
        EXPECT_EQ(s.mode, 3) << n;
        EXPECT_TRUE(p->set_mode_calls.empty()) << n;
    }
}

}  // namespace
