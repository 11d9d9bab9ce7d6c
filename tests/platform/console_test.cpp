#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/memory_platform.h"

namespace {

// A small screen filled with dots in attribute 0x1E, so every cell the console
// writes shows by its attribute 0x07.
struct SmallScreen {
    Platform p;
    SmallScreen(int16_t rows, int16_t cols) {
        p.rows = rows;
        p.cols = cols;
        memory_fill_screen(p, '.', 0x1E);
    }
};

TEST(ConsoleWrite, WrapsAtTheRightEdgeAndBreaksLinesInConsoleColour) {
    SmallScreen s(4, 5);
    s.p.cursor.col = 3;
    s.p.cursor.row = 1;
    platform_console_write(s.p, "abcd\nxy");
    EXPECT_EQ(memory_screen_text(s.p), (std::vector<std::string>{".....", "...ab", "cd...", "xy..."}));
    EXPECT_EQ(memory_attr_hex(s.p, 1, 1, 5, 4),
              (std::vector<std::string>{"1E1E1E1E1E", "1E1E1E0707", "07071E1E1E", "07071E1E1E"}));
    EXPECT_EQ(s.p.cursor.col, 2);
    EXPECT_EQ(s.p.cursor.row, 3);
    EXPECT_EQ(s.p.console_transcript, "abcd\nxy");
}

TEST(ConsoleWrite, ScrollsTheWholeScreenPastTheLastRow) {
    SmallScreen s(3, 4);
    s.p.cursor.col = 2;
    s.p.cursor.row = 2;
    platform_console_write(s.p, "ab\ncdefg");
    // "ab" ends at the right edge of the last row: the screen scrolls at once,
    // as a teletype does; the newline scrolls again, "cdef" fills the last row
    // and scrolls, "g" starts the new last row.
    EXPECT_EQ(memory_screen_text(s.p), (std::vector<std::string>{"    ", "cdef", "g   "}));
    EXPECT_EQ(memory_attr_hex(s.p, 1, 3, 4, 1), (std::vector<std::string>{"07070707"}));
    EXPECT_EQ(s.p.cursor.col, 1);
    EXPECT_EQ(s.p.cursor.row, 2);
}

TEST(ConsoleWrite, BellRingsWithoutACellAndOtherControlBytesShowTheirGlyphs) {
    SmallScreen s(2, 8);
    platform_console_write(s.p,
                           "a\x07"
                           "b\t\r\x01");
    EXPECT_EQ(memory_row_text(s.p, 1), "ab○♪☺...");
    EXPECT_EQ(s.p.bell_count, 1);
    EXPECT_EQ(s.p.console_transcript,
              "a\x07"
              "b\t\r\x01");
    EXPECT_EQ(s.p.cursor.col, 5);
}

TEST(ConsoleWrite, CursorBeyondTheScreenIsBroughtOntoIt) {
    SmallScreen s(2, 4);
    s.p.cursor.col = 1;
    s.p.cursor.row = 9;
    platform_console_write(s.p, "z");
    EXPECT_EQ(memory_screen_text(s.p), (std::vector<std::string>{"....", ".z.."}));
    s.p.cursor.col = 40;
    s.p.cursor.row = 0;
    platform_console_write(s.p, "y");
    EXPECT_EQ(memory_screen_text(s.p), (std::vector<std::string>{"...y", ".z.."}));
}

struct LineCase {
    const char* name;
    std::vector<int> keys;  // bytes; an extended key is 0 then its scan code
    std::size_t max_chars;
    std::optional<std::string> line;
    std::string echo;  // row 1 afterwards, from column 3
    int bells;
};

std::vector<int> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(ConsoleReadLine, EditsEchoesAndEnds) {
    const std::vector<LineCase> cases = {
        {"plain", bytes("5\r"), 9, "5", "5.......", 0},
        {"backspace", bytes("abc\b\bx\r"), 9, "ax", "ax .....", 0},
        {"backspace never past the first typed", bytes("\b\bab\b\b\b\r"), 9, "", "  ......", 0},
        {"beeps beyond the limit", bytes("abcde\r"), 3, "abc", "abc.....", 2},
        {"extended keys skipped", {0, 0x4B, 'a', 0, 0x53, '\r'}, 9, "a", "a.......", 0},
        {"other keys ignored", {0x1B, 0x01, 0x7F, 'q', '\r'}, 9, "q", "q.......", 0},
        // The terminal gives a typed character of code page 437 as its byte,
        // one it lacks as an extended key of its own.
        {"code page letters typed", {'c', 'r', 0x8A, 'm', 'e', 0x80, 0xFF, '\r'}, 9, "cr\x8Ame\x80\xFF",
         "crèmeÇ\u00A0.", 0},
        {"a character the code page lacks rings the bell", {'a', 0, 0xFE, 'b', '\r'}, 9, "ab", "ab......", 1},
        {"code page letters count to the limit", {0x82, 0x82, 0x82, '\r'}, 2, "\x82\x82", "éé......", 1},
        {"input ended", bytes("ab"), 9, std::nullopt, "ab......", 0},
        {"input ended inside an extended key", {'x', 0}, 9, std::nullopt, "x.......", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmallScreen s(3, 10);
        s.p.cursor = CursorState{2, 0, 16, 0};  // hidden before
        for (int k : c.keys) s.p.keys.push_back(ScriptedKey{static_cast<uint8_t>(k), false});
        EXPECT_EQ(platform_console_read_line(s.p, c.max_chars), c.line);
        EXPECT_EQ(memory_row_text(s.p, 1, 3, 8), c.echo);
        EXPECT_EQ(memory_row_text(s.p, 1, 1, 2), "..");  // nothing before the cursor is rubbed out
        EXPECT_EQ(s.p.bell_count, c.bells);
        EXPECT_EQ(s.p.cursor.start, 16);  // the shape is given back
        EXPECT_EQ(s.p.cursor.end, 0);
        EXPECT_TRUE(s.p.keys.empty());
    }
}

TEST(ConsoleReadLine, EnterMovesToTheNextLineAndLeavesLaterKeys) {
    SmallScreen s(3, 10);
    memory_script_line(s.p, "12");
    memory_script_keys(s.p, "z");
    EXPECT_EQ(platform_console_read_line(s.p, 9), "12");
    EXPECT_EQ(s.p.cursor.col, 0);
    EXPECT_EQ(s.p.cursor.row, 1);
    ASSERT_EQ(s.p.keys.size(), 1u);
    EXPECT_EQ(platform_key_read(s.p), 'z');
}

// Esc is ignored unless the caller asks to know of it: then it ends the line
// with no text, and says so; the end of input is told apart from it.
TEST(ConsoleReadLine, EscEndsTheLineOnlyWhenTheCallerAsks) {
    SmallScreen s(3, 10);
    memory_script_keys(s.p, "ab\x1b" "c\r");
    EXPECT_EQ(platform_console_read_line(s.p, 9), "abc");
    memory_script_keys(s.p, "ab\x1b" "z");
    bool escaped = false;
    EXPECT_EQ(platform_console_read_line(s.p, 9, &escaped), std::nullopt);
    EXPECT_TRUE(escaped);
    ASSERT_EQ(s.p.keys.size(), 1u);
    EXPECT_EQ(platform_key_read(s.p), 'z');
    memory_script_keys(s.p, "ab");
    EXPECT_EQ(platform_console_read_line(s.p, 9, &escaped), std::nullopt);
    EXPECT_FALSE(escaped);
}

TEST(ConsoleReadLine, BackspaceStepsBackOverARowBreak) {
    SmallScreen s(3, 4);
    s.p.cursor.col = 2;
    memory_script_keys(s.p, "abc\b\b\r");
    EXPECT_EQ(platform_console_read_line(s.p, 9), "a");
    EXPECT_EQ(memory_screen_text(s.p), (std::vector<std::string>{"..a ", " ...", "...."}));
}

TEST(ConsoleReadLine, ShowsTheNormalCursorWhileTyping) {
    SmallScreen s(3, 10);
    s.p.cursor.start = 16;
    s.p.cursor.end = 0;
    memory_script_line(s.p, "a");
    EXPECT_EQ(platform_console_read_line(s.p, 9), "a");
    ASSERT_EQ(s.p.cursor_at_reads.size(), 2u);
    for (const CursorState& at : s.p.cursor_at_reads) {
        EXPECT_EQ(at.start, 6);
        EXPECT_EQ(at.end, 7);
    }
    EXPECT_EQ(s.p.cursor.start, 16);
    EXPECT_EQ(s.p.cursor.end, 0);
}

}  // namespace
