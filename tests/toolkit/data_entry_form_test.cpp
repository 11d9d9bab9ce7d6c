/*
 * Drives form_run from a scripted keyboard and mouse against an in-memory screen, then looks at
 * the return code, the edited strings, the painted cells and the order of the check calls. The
 * fixture opens a window first, because the field table is placed relative to it. A run queues its
 * script, lets the form edit the strings the table points to, and has a recording callback decide
 * whether a field may be left. The recorded calls also select the next scripted answer, so a test
 * that runs twice must clear them between runs if it relies on the answers.
 */
#include "toolkit/data_entry_form.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "toolkit/screen_output.h"
#include "toolkit/text_routines.h"
#include "toolkit/window_stack.h"
#include "widget_screen.h"

namespace {

struct CheckCall {
    std::string text;
    int16_t width;
    int16_t index;
};

// Three fields in a window whose interior starts at screen column 2, row 2:
// WORD at (3, 2) with its field at screen column 9, row 3; CHANCE at (3, 4),
// field at column 11, row 5; NOTE at (30, 2), field at column 36, row 3.
struct Form {
    std::array<std::string, 3> buffers{"", "", ""};
    // The all-zero last row is the end row; tests that need a table without it, or only it, take a
    // span over part of this vector.
    std::vector<FormField> table;
    std::vector<CheckCall> calls;
    std::vector<int16_t> answers;  // given in turn; 0 once they run out

    Form(const Form&) = delete;  // the table points into the buffers
    Form& operator=(const Form&) = delete;
    Form() {
        // The screen column is 2 + 3 - 1 = 4 for the label; four letters and one blank put the
        // field at 9. After the width of 10, the pairs 14, 1 and 0, 3 are foreground and
        // background: 1 * 16 + 14 = 0x1E for the label, 3 * 16 + 0 = 0x30 for the field.
        table = {
            {3, 2, "WORD", &buffers[0], 10, 14, 1, 0, 3},
            {3, 4, "CHANCE", &buffers[1], 3, 14, 1, 0, 3},
            {30, 2, "NOTE", &buffers[2], 5, 14, 1, 0, 3},
            {0, 0, "", nullptr, 0, 0, 0, 0, 0},
        };
    }
    // The callback holds a pointer to this Form, so the Form must outlive the form_run call that
    // uses it.
    FormCheck check() {
        return [this](std::string& text, int16_t width, int16_t index) -> int16_t {
            calls.push_back({text, width, index});
            // The call is recorded before the answer is looked up, so the first call after a clear
            // has n = 0 and gets answers[0]. With answers = {1}, the second call finds n = 1 out
            // of range and gets 0, which lets the field pass.
            const std::size_t n = calls.size() - 1;
            return n < answers.size() ? answers[n] : int16_t{0};
        };
    }
    std::vector<int16_t> indices() const {
        std::vector<int16_t> out;
        for (const CheckCall& c : calls) out.push_back(c.index);
        return out;
    }
};

struct FormTest : ::testing::Test, WidgetScreen {
    Form form;
    void SetUp() override { ASSERT_GT(win_open(tk, 2, 2, 78, 17, BORDER_JOINED, "", 0x07, 0x07), 0); }
    // Keys are added behind those still queued, so whatever an earlier run left unread would be
    // read first.
    int16_t run(std::string_view keys) {
        type(keys);
        return form_run(tk, form.table, form.check());
    }
};

}  // namespace

TEST_F(FormTest, DrawsLabelsAndFieldsInTheTablesColoursInMode3) {
    form.buffers = {"lark", "5", "x"};
    // A value that occurs nowhere in the table or window colours, so finding it again afterwards
    // shows that the form put the attribute back.
    tk.cfg.cur_attr = 0x4F;
    // With no keys queued, the end of input reads as Esc, so the form draws itself and returns 27.
    EXPECT_EQ(run(""), 27);
    EXPECT_EQ(text(4, 3, 16), "WORD lark       ");
    EXPECT_EQ(attrs(4, 3, 16), attr_run(0x1E, 4) + "07" + attr_run(0x30, 10) + "07");
    EXPECT_EQ(text(4, 5, 10), "CHANCE 5  ");
    EXPECT_EQ(attrs(4, 5, 11), attr_run(0x1E, 6) + "07" + attr_run(0x30, 3) + "07");
    EXPECT_EQ(text(31, 3, 11), "NOTE x     ");
    EXPECT_EQ(attrs(31, 3, 11), attr_run(0x1E, 4) + "07" + attr_run(0x30, 5) + "07");
    EXPECT_EQ(tk.cfg.cur_attr, 0x4F);
    EXPECT_TRUE(form.calls.empty());  // Esc: no check
}

TEST(FormColours, OtherModesUseNormalAndHighlight) {
    for (int16_t mode : {int16_t{2}, int16_t{7}}) {
        WidgetScreen s(mode);
        ASSERT_EQ(s.tk.cfg.video_mode, mode);
        ASSERT_GT(win_open(s.tk, 2, 2, 78, 17, BORDER_JOINED, "", 0x07, 0x07), 0);
        Form form;
        form.buffers[0] = "lark";
        EXPECT_EQ(form_run(s.tk, form.table, form.check()), 27);
        EXPECT_EQ(s.text(4, 3, 16), "WORD lark       ") << mode;
        // Label and gap share the normal attribute here, hence 4 + 1 = 5 cells of 0x07 before the
        // ten highlighted ones; the table's colours are not used.
        EXPECT_EQ(s.attrs(4, 3, 16), attr_run(0x07, 5) + attr_run(0x70, 10) + "07") << mode;
        EXPECT_EQ(s.attrs(4, 5, 11), attr_run(0x07, 7) + attr_run(0x70, 3) + "07") << mode;
    }
}

TEST_F(FormTest, EnterGoesThroughTheFieldsAndEndsOnTheLast) {
    EXPECT_EQ(run("sky<enter>12<enter>n<enter><esc>"), 13);
    EXPECT_EQ(form.buffers[0], "sky");
    EXPECT_EQ(form.buffers[1], "12");
    EXPECT_EQ(form.buffers[2], "n");
    ASSERT_EQ(form.calls.size(), 3u);
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(form.calls[1].text, "12");
    EXPECT_EQ(form.calls[1].width, 3);
    EXPECT_EQ(form.calls[2].width, 5);
    EXPECT_EQ(p().keys.size(), 1u);  // the Esc after the last Enter was never read
}

// The terminal's Alt and Ctrl keys and a key no widget acts on neither end
// the form nor touch the text: Alt+digit never abandons what was typed.
TEST_F(FormTest, TheTerminalsOtherExtendedKeysDoNothing) {
    EXPECT_EQ(run("sky<alt-1><alt-0><alt-minus><alt-eq><ctrl-left><ctrl-right><ctrl-home><ctrl-end><ctrl-pgup><ctrl-pgdn><unknown><enter>12<enter>n<enter><esc>"), 13);
    EXPECT_EQ(form.buffers[0], "sky");
    EXPECT_EQ(form.buffers[1], "12");
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(p().bell_count, 0);
}

TEST_F(FormTest, ArrowsWrapButDownDoesNotEnd) {
    // Down goes 0, 1, 2 and back to 0, so X lands in WORD, and the last field is checked like the
    // others before the wrap.
    EXPECT_EQ(run("<down><down><down>X<esc>"), 27);
    EXPECT_EQ(form.buffers[0], "X");
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 1, 2}));

    form.calls.clear();
    EXPECT_EQ(run("<up>Y<esc>"), 27);
    EXPECT_EQ(form.buffers[2], "Y");
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0}));

    form.calls.clear();
    // Two Enters reach NOTE, Up returns to CHANCE for the Z, and two more Enters pass NOTE and end
    // the form. Leaving upwards is checked too, which gives the second 1 after the 2.
    EXPECT_EQ(run("<enter><enter><up>Z<enter><enter>"), 13);
    EXPECT_EQ(form.buffers[1], "Z");
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 1, 2, 1, 2}));
}

TEST_F(FormTest, PageKeysEndTheFormOnceTheFieldPasses) {
    EXPECT_EQ(run("<enter><pgdn>"), 81);
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 1}));
    form.calls.clear();
    EXPECT_EQ(run("<pgup>"), 73);
    // Needed for the answers below: with the PgUp call still recorded, the first PgDn would be
    // call 1, get the 0 and end the form without a beep.
    form.calls.clear();
    form.answers = {1, 0};  // PgDn refused first: beep, and the field again
    EXPECT_EQ(run("<pgdn><pgdn>"), 81);
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(p().bell_count, 1);
}

TEST_F(FormTest, EscEndsAtOnceWithoutTheCheckAndKeepsWhatWasTyped) {
    EXPECT_EQ(run("ab<enter>cd<esc>ef"), 27);
    EXPECT_EQ(form.buffers[0], "ab");
    EXPECT_EQ(form.buffers[1], "cd");  // the field being edited got its text too
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0}));
    EXPECT_EQ(p().keys.size(), 2u);
}

TEST_F(FormTest, RefusedFieldBeepsAndIsEditedAgainFromItsFirstColumn) {
    form.answers = {1};
    EXPECT_EQ(run("bad<enter><esc>"), 27);
    EXPECT_EQ(p().bell_count, 1);
    EXPECT_EQ(p().console_transcript, "\x07");
    EXPECT_EQ(cursor_col(), 9);  // back at the field's first column
    EXPECT_EQ(cursor_row(), 3);

    form.buffers = {"", "", ""};
    // Restarts the answers, so the first Enter of the next run is refused again.
    form.calls.clear();
    p().keys.clear();
    // The second edit starts in overwrite mode on the kept text, so g replaces only the b.
    EXPECT_EQ(run("bad<enter>g<enter><esc>"), 27);
    EXPECT_EQ(form.buffers[0], "gad");
    EXPECT_EQ(text(9, 3, 10), "gad       ");
    ASSERT_EQ(form.calls.size(), 2u);
    EXPECT_EQ(form.calls[0].text, "bad");
    EXPECT_EQ(form.calls[1].text, "gad");
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 0}));
}

TEST_F(FormTest, OtherAnswersEditAgainWithoutABeep) {
    form.answers = {3, -1};
    // The answers are 3 for the Enter, -1 for the Down and 0 for the last Enter. Both refusals
    // restart at the first column, so y replaces x and z replaces y.
    EXPECT_EQ(run("x<enter>y<down>z<enter><esc>"), 27);
    EXPECT_EQ(p().bell_count, 0);
    EXPECT_EQ(form.buffers[0], "z");
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0, 0, 0}));
}

TEST_F(FormTest, AnswerTwoRepaintsTheChangedText) {
    // Gives 2 only when it changed the text, and 0 for text that has no leading blanks.
    const FormCheck trim = [](std::string& text, int16_t, int16_t) -> int16_t {
        const std::string before = text;
        text_trim_left(text);
        return text == before ? 0 : 2;
    };
    form.buffers[0] = "old";
    type("<ins>  ab<enter><esc>");
    EXPECT_EQ(form_run(tk, form.table, trim), 27);
    EXPECT_EQ(form.buffers[0], "abold");
    // The typed "  abold" filled seven cells and the trimmed text fills five, so the repaint must
    // also blank the last two.
    EXPECT_EQ(text(9, 3, 10), "abold     ");
    EXPECT_EQ(attrs(9, 3, 10), attr_run(0x30, 10));
    // The form went on to the next field with the Enter.
    EXPECT_EQ(cursor_col(), 11);
    EXPECT_EQ(cursor_row(), 5);
}

TEST_F(FormTest, TableWithoutEndRowReturnsOneAndDrawsNothing) {
    const std::string before = text(1, 3, 80);
    std::span<FormField> no_end(form.table.data(), 3);
    type("abc<enter>");
    // The missing end row has to be noticed before anything is painted or read: the four queued
    // keys are still there afterwards.
    EXPECT_EQ(form_run(tk, no_end, form.check()), 1);
    EXPECT_EQ(text(1, 3, 80), before);
    EXPECT_TRUE(form.calls.empty());
    EXPECT_EQ(p().keys.size(), 4u);
}

TEST_F(FormTest, TableWithoutFieldsReturnsOneAndDrawsNothing) {
    std::span<FormField> only_end(form.table.data() + 3, 1);
    const std::vector<std::string> before = memory_screen_text(p());
    type("abc<enter>");
    tk.cfg.cur_attr = 0x1E;
    EXPECT_EQ(form_run(tk, only_end, form.check()), 1);
    EXPECT_EQ(memory_screen_text(p()), before);
    EXPECT_EQ(tk.cfg.cur_attr, 0x1E);
    // An empty span has no end row either and gets the same answer as a table holding nothing
    // else.
    EXPECT_EQ(form_run(tk, std::span<FormField>(), form.check()), 1);
    EXPECT_EQ(p().keys.size(), 4u);
}

// --- The mouse ---------------------------------------------------------------
//
// Fields on the screen: WORD columns 9-18 of row 3, CHANCE 11-13 of row 5,
// NOTE 36-40 of row 3.

TEST_F(FormTest, AClickInAnotherFieldLeavesTheFieldAsDownWouldAndGoesThere) {
    const struct {
        const char* script;
        std::array<std::string, 3> buffers;
        std::vector<int16_t> checked;
    } cases[] = {
        {"ab<click 38,3>x<esc>", {"ab", "", "x"}, {0}},  // WORD checked, then NOTE
        {"ab<click 40,3>x<esc>", {"ab", "", "x"}, {0}},  // NOTE's last cell
        {"<click 13,5>x<click 9,3>y<esc>", {"y", "x", ""}, {0, 1}},
        {"<down><click 36,3><click 11,5>z<esc>", {"", "z", ""}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        form.buffers = {"", "", ""};
        form.calls.clear();
        p().keys.clear();
        EXPECT_EQ(run(c.script), FORM_ESC);
        EXPECT_EQ(form.buffers, c.buffers);
        EXPECT_EQ(form.indices(), c.checked);
    }
}

TEST_F(FormTest, AClickedAwayFieldThatIsRefusedStaysWithTheBeep) {
    form.answers = {1};
    // The refused click is dropped rather than kept for later, so the x goes into WORD and NOTE
    // stays empty.
    EXPECT_EQ(run("bad<click 38,3>x<esc>"), FORM_ESC);
    EXPECT_EQ(p().bell_count, 1);
    // Edited again from its first column: the "x" went over the "b".
    EXPECT_EQ(form.buffers[0], "xad");
    EXPECT_EQ(form.buffers[2], "");
    EXPECT_EQ(form.indices(), (std::vector<int16_t>{0}));
}

TEST_F(FormTest, AClickInTheCurrentFieldPutsTheCursorOnThatCharacter) {
    const struct {
        const char* script;
        std::string word;
        int cursor_col;  // where the cursor stood at the last key read
    } cases[] = {
        {"<click 12,3>X<esc>", "abcXef", 13},
        {"<click 9,3>X<esc>", "Xbcdef", 10},
        {"<click 18,3>X<esc>", "abcdefX", 16},  // past the text: just after it
        {"<end><click 10,3><del><esc>", "acdef", 10},
        {"<click 4,3>X<esc>", "Xbcdef", 10},   // the label: nothing
        {"<click 19,3>X<esc>", "Xbcdef", 10},  // just after the field: nothing
        {"<click 12,1>X<esc>", "Xbcdef", 10},  // the frame: nothing
        {"<wheeldown 12,3>X<esc>", "Xbcdef", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        form.buffers = {"abcdef", "", ""};
        p().keys.clear();
        // Keeps the last entry below from belonging to an earlier script.
        p().cursor_at_reads.clear();
        EXPECT_EQ(run(c.script), FORM_ESC);
        EXPECT_EQ(form.buffers[0], c.word);
        ASSERT_FALSE(p().cursor_at_reads.empty());
        // Recorded positions count from 0 and the expected ones from 1. The last read is the Esc,
        // so this is the cursor after the edit before it.
        EXPECT_EQ(p().cursor_at_reads.back().col + 1, c.cursor_col);
        EXPECT_EQ(p().cursor_at_reads.back().row + 1, 3);
    }
}
