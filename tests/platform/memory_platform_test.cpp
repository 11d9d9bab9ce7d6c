/*
 * Checks the in-memory platform through the same calls the console tests use. Scripted keys and
 * mouse events are read back in the order they were added, screen cells come out as text and hex,
 * and fields of Platform steer the shadow buffer and the retrace bit.
 */
#include "platform/memory_platform.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryKeys, OnlyTypedAheadKeysCountAsWaitingAndTheScriptEnds) {
    Platform p;
    memory_script_keys(p, "a");
    // One extended key takes two reads, 0 and then its scan code. It is marked as typed ahead, but
    // does not count as waiting until the plain key before it has been read.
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
    // Each cell is a character byte followed by its attribute, row by row; the 0x00 character
    // shows as a space in the text.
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
    // After the query the shadow is the shown screen, so a span taken earlier no longer points at
    // it.
    EXPECT_EQ(platform_video_cells(p).data(), p.shadow.data());
}

TEST(MemoryAdapter, RetraceBitFollowsItsCycleAsItIsPolled) {
    Platform p;
    // The cycle is three polls long, one inside the retrace and two outside, and each poll is
    // logged as an event.
    p.retrace_on_polls = 1;
    p.retrace_off_polls = 2;
    std::string seen;
    for (int i = 0; i < 6; ++i) seen += platform_cga_in_retrace(p) ? 'R' : '-';
    EXPECT_EQ(seen, "R--R--");
    EXPECT_EQ(p.cga_events.size(), 6u);
}

}  // namespace

namespace {

TEST(MemoryMouse, EventsComeAmongTheKeysInOrderAndKeyReadsPassThemOver) {
    Platform p;
    memory_script_keys(p, "a");
    memory_script_mouse(p, MouseAction::press, 3, 2);
    memory_script_keys(p, "b");
    memory_script_mouse(p, MouseAction::wheel_down, 80, 25);
    memory_script_keys(p, "c");
    MouseEvent event;
    EXPECT_EQ(platform_input_read(p, event), 'a');
    ASSERT_EQ(platform_input_read(p, event), PLATFORM_INPUT_MOUSE);
    EXPECT_EQ(event, (MouseEvent{MouseAction::press, 2, 1}));  // 0-based at the seam
    EXPECT_EQ(platform_input_read(p, event), 'b');
    // This read discards the wheel event in front of the key, so the next input read finds the end
    // of the script.
    EXPECT_EQ(platform_key_read(p), 'c');  // the wheel is no key
    EXPECT_EQ(platform_input_read(p, event), PLATFORM_INPUT_ENDED);
}

TEST(MemoryMouse, EventsOffTheScreenOrWhileTheMouseIsOffAreDropped) {
    Platform p;
    p.rows = 10;
    p.cols = 20;
    // Script positions count from 1, so on this screen columns run to 20 and rows to 10; 21, 11
    // and 0 each fall just outside.
    memory_script_mouse(p, MouseAction::press, 21, 1, true);
    memory_script_mouse(p, MouseAction::press, 1, 11, true);
    memory_script_mouse(p, MouseAction::press, 0, 5, true);
    memory_script_keys(p, "a");
    // Dropped events are not waiting; the key after them is, though not typed ahead.
    EXPECT_FALSE(platform_key_waiting(p));
    MouseEvent event;
    EXPECT_EQ(platform_input_read(p, event), 'a');

    memory_script_mouse(p, MouseAction::press, 20, 10, true);
    EXPECT_TRUE(platform_key_waiting(p));
    // Switching the mouse off also discards the press already scripted: the next read passes over
    // it and the click, and gives b.
    platform_mouse_enable(p, false);
    EXPECT_FALSE(platform_key_waiting(p));
    memory_script_click(p, 5, 5);
    memory_script_keys(p, "b");
    EXPECT_EQ(platform_input_read(p, event), 'b');
    platform_mouse_enable(p, true);
    memory_script_mouse(p, MouseAction::double_click, 20, 10);
    EXPECT_EQ(platform_input_read(p, event), PLATFORM_INPUT_MOUSE);
    EXPECT_EQ(event, (MouseEvent{MouseAction::double_click, 19, 9}));
}

}  // namespace
