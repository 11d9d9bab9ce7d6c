/*
 * Exercises the in-memory platform behind the keyboard, screen and retrace calls, by scripting
 * input or setting fields on a Platform and reading the outcome back through its functions. Each
 * test builds its own Platform, so no state passes between them.
 */
#include "toolkit/platform/memory_platform.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryKeys, OnlyTypedAheadKeysCountAsWaitingAndTheScriptEnds) {
    Platform p;
    // Without the typed-ahead flag a key can be read, yet the waiting query stays false while it
    // is at the front of the script.
    memory_script_keys(p, "a");
    memory_script_extended(p, 0x48, true);
    EXPECT_FALSE(platform_key_waiting(p));
    EXPECT_EQ(platform_key_read(p), 'a');
    EXPECT_TRUE(platform_key_waiting(p));
    EXPECT_EQ(platform_key_read(p), 0);
    EXPECT_EQ(platform_key_read(p), 0x48);
    EXPECT_FALSE(platform_key_waiting(p));
    EXPECT_EQ(platform_key_read(p), PLATFORM_INPUT_ENDED);
    EXPECT_EQ(platform_key_read(p), PLATFORM_INPUT_ENDED);
}

TEST(MemorySnapshots, ShowCellsAsUtf8AndAttributesAsHex) {
    Platform p;
    p.rows = 2;
    p.cols = 3;
    // Character and attribute bytes alternate, row by row: 2 x 3 cells x 2 = 12 bytes. Character
    // 0x00 must come out as a blank.
    const uint8_t cells[] = {0xDA, 0x07, 0xC4, 0x70, 0xBF, 0x0F, 'a', 0x1E, 0x00, 0x07, 0xB3, 0x07};
    std::copy(std::begin(cells), std::end(cells), p.cells.begin());
    EXPECT_EQ(memory_screen_text(p), (std::vector<std::string>{"┌─┐", "a │"}));
    EXPECT_EQ(memory_attr_hex(p, 1, 1, 3, 2), (std::vector<std::string>{"07700F", "1E0707"}));
    EXPECT_EQ(memory_row_text(p, 2, 3, 5), "│");  // clipped to the screen
    EXPECT_EQ(memory_char_at(p, 4, 1), 0);
}

TEST(MemoryAdapter, ShadowQueryHandsOutTheShadowAndShowsIt) {
    Platform p;
    std::span<uint8_t> screen = platform_video_cells(p);
    EXPECT_EQ(platform_video_shadow_query(p, screen).data(), screen.data());
    p.multitasking_host = true;
    std::span<uint8_t> answer = platform_video_shadow_query(p, screen);
    EXPECT_EQ(answer.data(), p.shadow.data());
    EXPECT_EQ(platform_video_cells(p).data(), p.shadow.data());
}

TEST(MemoryAdapter, RetraceBitFollowsItsCycleAsItIsPolled) {
    Platform p;
    p.retrace_on_polls = 1;
    // One poll inside the retrace, then two outside, gives the period of three seen below.
    p.retrace_off_polls = 2;
    std::string seen;
    for (int i = 0; i < 6; ++i) seen += platform_cga_in_retrace(p) ? 'R' : '-';
    EXPECT_EQ(seen, "R--R--");
    EXPECT_EQ(p.cga_events.size(), 6u);
}

}  // namespace
