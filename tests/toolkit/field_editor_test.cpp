#include "toolkit/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"
#include "widget_screen.h"

namespace {

constexpr uint8_t FIELD = 0x70;

struct FieldEditor : ::testing::Test, WidgetScreen {
    // Edits text in a field at (col, row) of the current window.
    uint8_t edit(std::string& text, int16_t width, std::string_view keys, int16_t col = 10, int16_t row = 5,
                 int16_t start_pos = 0) {
        type(keys);
        win_goto(tk, col, row);
        return field_edit(tk, text, width, start_pos, FIELD);
    }
};

}  // namespace

TEST(ReadKey, ReadsKeysAndExtendedKeys) {
    WidgetScreen s;
    s.type("a<down><ins>b");
    EXPECT_EQ(read_key(s.tk).key, (Keystroke{'a', 0}));
    EXPECT_EQ(read_key(s.tk).key, (Keystroke{0, scans::DOWN}));
    EXPECT_EQ(read_key(s.tk).key, (Keystroke{0, scans::INSERT}));
    // An ordinary key after an extended one has no scan code.
    EXPECT_EQ(read_key(s.tk).key, (Keystroke{'b', 0}));
}

TEST(ReadKey, EndOfInputReadsAsEsc) {
    WidgetScreen s;
    memory_script_keys(s.p(), std::string_view("\0", 1));  // input ends after the 0 of an extended key
    EXPECT_EQ(read_key(s.tk).key, (Keystroke{keys::ESC, 0}));
    EXPECT_EQ(read_key(s.tk).key, (Keystroke{keys::ESC, 0}));
}

TEST(ReadKey, BeepIsBelOnTheConsole) {
    WidgetScreen s;
    const std::string before = s.text(1, 1, 80);
    toolkit_beep(s.tk);
    EXPECT_EQ(s.p().console_transcript, "\x07");
    EXPECT_EQ(s.p().bell_count, 1);
    EXPECT_EQ(s.text(1, 1, 80), before);
}

TEST(FieldPaint, PaintsBlanksWithoutMovingTheCursor) {
    WidgetScreen s;
    memory_fill_screen(s.p(), 'x', 0x07);
    win_goto(s.tk, 3, 3);
    s.tk.cfg.cur_attr = 0x1E;
    field_paint(s.tk, 10, 5, 6, FIELD);
    EXPECT_EQ(s.text(9, 5, 8), "x      x");
    EXPECT_EQ(s.attrs(9, 5, 8), "07" + attr_run(FIELD, 6) + "07");
    EXPECT_EQ(s.tk.cfg.cur_attr, 0x1E);
    EXPECT_EQ(s.cursor_col(), 3);
    EXPECT_EQ(s.cursor_row(), 3);
}

TEST_F(FieldEditor, ShowsTheTextInTheFieldAttributeAndGivesBackCurAttr) {
    memory_fill_screen(p(), '.', 0x07);
    tk.cfg.cur_attr = 0x1E;
    std::string text = "abc";
    EXPECT_EQ(edit(text, 6, "<enter>"), keys::ENTER);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(this->text(9, 5, 8), ".abc   .");
    EXPECT_EQ(attrs(9, 5, 8), "07" + attr_run(FIELD, 6) + "07");
    EXPECT_EQ(tk.cfg.cur_attr, 0x1E);
    EXPECT_EQ(p().bell_count, 0);
}

TEST_F(FieldEditor, EmptyFieldIgnoresMovesAndDeletes) {
    std::string text;
    EXPECT_EQ(edit(text, 5, "<left><home><bs><right><del><end>"), keys::ESC);  // input ends: Esc
    EXPECT_EQ(text, "");
    EXPECT_EQ(cursor_col(), 10);
    EXPECT_EQ(cursor_row(), 5);
    EXPECT_EQ(p().bell_count, 0);
}

TEST_F(FieldEditor, ExitKeysAndTheirCodes) {
    const struct {
        const char* key;
        uint8_t code;
    } cases[] = {{"<up>", 72},   {"<down>", 80},  {"<pgup>", 73},
                 {"<pgdn>", 81}, {"<enter>", 13}, {"<esc>", 27}};
    for (const auto& c : cases) {
        std::string text = "word";
        EXPECT_EQ(edit(text, 8, std::string("<right>") + c.key + "x"), c.code) << c.key;
        EXPECT_EQ(text, "word") << c.key;
        p().keys.clear();
    }
}

TEST_F(FieldEditor, OverwriteReplacesUntilTheFieldIsFullThenBeeps) {
    std::string text = "abc";
    edit(text, 3, "XYZW<enter>");
    EXPECT_EQ(text, "XYZ");
    EXPECT_EQ(p().bell_count, 1);
    EXPECT_EQ(p().console_transcript, "\x07");
    EXPECT_EQ(this->text(10, 5, 4), "XYZ ");

    std::string longer = "abcde";
    edit(longer, 5, "12<enter>");
    EXPECT_EQ(longer, "12cde");
    EXPECT_EQ(p().bell_count, 1);
}

TEST_F(FieldEditor, InsertIntoAFullFieldBeeps) {
    std::string text = "abcde";
    edit(text, 5, "<ins>x<right>y<enter>");
    EXPECT_EQ(text, "abcde");
    EXPECT_EQ(p().bell_count, 2);
    EXPECT_EQ(this->text(10, 5, 5), "abcde");
}

TEST_F(FieldEditor, InsertShiftsTheTailRight) {
    std::string text = "abc";
    edit(text, 6, "<right><ins>XY");
    // Input has ended: read as Esc, and the text is still written back.
    EXPECT_EQ(text, "aXYbc");
    EXPECT_EQ(this->text(10, 5, 6), "aXYbc ");
    EXPECT_EQ(cursor_col(), 13);
    // Normal cursor again once the edit is over.
    EXPECT_EQ(p().cursor.start, 6);
    EXPECT_EQ(p().cursor.end, 7);
}

TEST_F(FieldEditor, InsertIsOffAtTheStartOfEveryEdit) {
    std::string first = "abc";
    edit(first, 5, "<ins>X<enter>");
    EXPECT_EQ(first, "Xabc");
    std::string second = "abc";
    edit(second, 5, "Z<enter>", 10, 6);
    EXPECT_EQ(second, "Zbc");  // overwritten, not inserted
}

TEST_F(FieldEditor, EscStillWritesTheTextBack) {
    std::string text = "abc";
    EXPECT_EQ(edit(text, 5, "xy<esc>"), keys::ESC);
    EXPECT_EQ(text, "xyc");
}

TEST_F(FieldEditor, BackspaceAndDeleteCloseTheGapOnScreen) {
    memory_fill_screen(p(), '.', 0x07);
    std::string text = "abcd";
    edit(text, 6, "<bs><right><right><bs><enter>");
    EXPECT_EQ(text, "acd");
    EXPECT_EQ(this->text(10, 5, 7), "acd   .");
    EXPECT_EQ(attrs(10, 5, 7), attr_run(FIELD, 6) + "07");
    EXPECT_EQ(cursor_col(), 11);

    std::string other = "abcd";
    edit(other, 6, "<right><del><del><enter>", 10, 7);
    EXPECT_EQ(other, "ad");
    EXPECT_EQ(this->text(10, 7, 7), "ad    .");
    EXPECT_EQ(cursor_col(), 11);
}

TEST_F(FieldEditor, HomeEndLeftRightMoveTheCursor) {
    std::string text = "abcdef";
    edit(text, 8, "<end><left><left>X<home>Y<enter>");
    EXPECT_EQ(text, "YbcdXf");
    EXPECT_EQ(cursor_col(), 11);
    EXPECT_EQ(this->text(10, 5, 8), "YbcdXf  ");
}

TEST_F(FieldEditor, StartPositionBeyondTheTextMeansItsEnd) {
    std::string text = "ab";
    edit(text, 6, "c<enter>", 10, 5, 9);
    EXPECT_EQ(text, "abc");
    std::string middle = "abcd";
    edit(middle, 6, "X<enter>", 10, 6, 2);
    EXPECT_EQ(middle, "abXd");
}

TEST_F(FieldEditor, TrailingBlanksOfTheRightPartAreTrimmed) {
    std::string text = "ab  ";
    edit(text, 6, "<enter>");
    EXPECT_EQ(text, "ab");
    std::string up = "ab  ";
    edit(up, 6, "<up>");
    EXPECT_EQ(up, "ab");
    // Blanks typed at the end stay while the cursor stands after them.
    std::string typed = "ab";
    edit(typed, 6, "<end>  <enter>");
    EXPECT_EQ(typed, "ab  ");
    // ... but go once the cursor moves back in front of them.
    std::string moved = "ab";
    edit(moved, 6, "<end>  <left><left><left><enter>");
    EXPECT_EQ(moved, "ab");
}

// The code page's letters and signs (as the terminal gives a typed é: its
// byte) are typed like any character; so is 0x7F.
TEST_F(FieldEditor, CodePageCharactersAndDelAreTyped) {
    std::string typed;
    edit(typed, 6, "cr\x8Ame\x7F<enter>");
    EXPECT_EQ(typed, "cr\x8Ame\x7F");
    EXPECT_EQ(text(10, 5, 6), "crème⌂");
    EXPECT_EQ(p().bell_count, 0);

    std::string high;
    edit(high, 4, "\x80\xE9\xFF<left><left>\x81<enter>");
    EXPECT_EQ(high, "\x80\x81\xFF");
    EXPECT_EQ(text(10, 5, 3), "Çü\u00A0");
}

// A typed character that code page 437 lacks arrives as its own extended key:
// the bell, as for a full field, and the text is as it was.
TEST_F(FieldEditor, ACharacterTheCodePageLacksRingsTheBell) {
    std::string word = "ab";
    edit(word, 6, "<end><unshowable>c<home><ins><unshowable>x<enter>");
    EXPECT_EQ(word, "xabc");
    EXPECT_EQ(p().bell_count, 2);
    EXPECT_EQ(text(10, 5, 6), "xabc  ");
}

TEST_F(FieldEditor, TextWrapsAtTheWindowsRightEdge) {
    // Interior 5 columns wide at columns 11-15, rows 6-9.
    ASSERT_GT(win_open(tk, 11, 6, 5, 4, BORDER_SINGLE, "", 0x07, 0x07), 0);
    std::string text;
    type("abc<enter>");
    win_goto(tk, 4, 1);
    field_edit(tk, text, 6, 0, FIELD);
    EXPECT_EQ(text, "abc");
    // "ab" on row 1 (columns 4-5), "c" and the rest of the field on row 2.
    EXPECT_EQ(this->text(14, 6, 2), "ab");
    EXPECT_EQ(this->text(11, 7, 5), "c    ");
    EXPECT_EQ(attrs(14, 6, 2), attr_run(FIELD, 2));
    EXPECT_EQ(attrs(11, 7, 5), attr_run(FIELD, 4) + "07");
}

TEST_F(FieldEditor, CursorPositionsAcrossRowEnds) {
    ASSERT_GT(win_open(tk, 11, 6, 5, 4, BORDER_SINGLE, "", 0x07, 0x07), 0);
    const struct {
        const char* keys;
        int col;  // absolute, where the hardware cursor stands when input ends
        int row;
    } cases[] = {
        {"abc", 12, 7},                      // past the right edge: next row
        {"abc<left>", 11, 7},                // back to column 1 of row 2
        {"abc<left><left>", 15, 6},          // and on to the last column of row 1
        {"abc<home>", 14, 6},                // the start
        {"abc<bs><bs>", 15, 6},              // Backspace across the row end
        {"abc<home><right><right>", 11, 7},  // Right across it
        {"abc<home><end>", 12, 7},           // End
    };
    for (const auto& c : cases) {
        std::string t;
        type(c.keys);
        win_goto(tk, 4, 1);
        field_edit(tk, t, 6, 0, FIELD);
        EXPECT_EQ(cursor_col(), c.col) << c.keys;
        EXPECT_EQ(cursor_row(), c.row) << c.keys;
    }
}
