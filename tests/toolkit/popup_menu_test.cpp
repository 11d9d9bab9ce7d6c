#include "toolkit/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"
#include "widget_screen.h"

namespace {

constexpr uint8_t kNormal = 0x07;
constexpr uint8_t kLit = 0x70;

// The menu window on 80 x 25: frame rows 1-4, captions on screen row 2 from
// column 2, help on row 3.
struct Menu : ::testing::Test, WidgetScreen {
    int16_t window = -1;
    int actions_run = 0;
    std::vector<std::string> bar_during_action;
    std::vector<std::string> attrs_during_action;

    void SetUp() override { window = win_open(tk, 2, 2, 78, 2, BORDER_SINGLE, "", kNormal, kNormal); }

    // The main menu, every row without action ending with its own value.
    std::vector<MenuItem> plain_main() {
        return {{"Poem", "Make lines", {}, 10},
                {"Temporary vocabulary", "", {}, 11},
                {"Out file", "Output file  ", {}, 12},
                {"Quit", "Quit and leave", {}, 13},
                {"", "", {}, 0}};
    }

    // Records the bar as the action sees it, then returns result.
    std::function<int16_t()> recording_action(int16_t result) {
        return [this, result]() -> int16_t {
            ++actions_run;
            bar_during_action.push_back(text(2, 2, 46));
            attrs_during_action.push_back(attrs(2, 2, 46));
            return result;
        };
    }

    int16_t run(const std::vector<MenuItem>& table) { return menu_run(tk, table, kNormal, kLit); }
};

// Attributes of a caption: capitals bright when bright is set.
std::string caption_attrs(std::string_view caption, uint8_t attr, bool bright) {
    std::string out;
    for (char c : caption) out += attr_run(bright && c >= 'A' && c <= 'Z' ? attr | 0x08 : attr, 1);
    return out;
}

}  // namespace

TEST_F(Menu, BarLayoutWithBrightCapitalsWhileWaiting) {
    ASSERT_GT(window, 0);
    tk.cfg.caps_emphasis = 0;
    EXPECT_EQ(run(plain_main()), 0);  // no keys: Esc
    EXPECT_EQ(text(1, 2, 50), "│Poem   Temporary vocabulary   Out file   Quit    ");
    EXPECT_EQ(text(2, 3, 12), "Make lines  ");
    const std::string expected = caption_attrs("Poem", kLit, true) + attr_run(kNormal, 3) +
                                 caption_attrs("Temporary vocabulary", kNormal, true) + attr_run(kNormal, 3) +
                                 caption_attrs("Out file", kNormal, true) + attr_run(kNormal, 3) +
                                 caption_attrs("Quit", kNormal, true);
    EXPECT_EQ(attrs(2, 2, 45), expected);
    EXPECT_EQ(attrs(2, 3, 10), attr_run(kNormal, 10));  // the help line is never bright
    EXPECT_EQ(tk.cfg.caps_emphasis, 0);                // given back after Esc
    EXPECT_EQ(p().cursor.start, 16);                   // cursor hidden
}

TEST_F(Menu, StartUpBarColumns) {
    const std::vector<MenuItem> table = {
        {"Use defaults", "Use the default word files", {}, 0}, {"Other Files", "", {}, 5}, {"", "", {}, 0}};
    run(table);
    EXPECT_EQ(text(2, 2, 27), "Use defaults   Other Files ");
    EXPECT_EQ(memory_char_at(p(), 17, 2), 'O');
}

TEST_F(Menu, ArrowsWrapAroundAndMoveTheBar) {
    const struct {
        const char* keys;
        int lit_col;  // screen column where the lit caption begins
        int16_t result;
    } cases[] = {
        {"<left>", 43, 13},          // first to last
        {"<left><right>", 2, 10},    // last to first
        {"<right><right>", 32, 12},  //
        {"<right><right><right><right>", 2, 10},
        {"<right><up><down><f1><home>", 9, 11},  // other extended keys change nothing
        // nor do the terminal's Alt and Ctrl keys and a key no widget acts on
        {"<right><alt-1><alt-0><alt-minus><alt-eq><ctrl-left><ctrl-right><ctrl-home><ctrl-end><ctrl-pgup><ctrl-pgdn><unknown>", 9, 11},
    };
    for (const auto& c : cases) {
        p().keys.clear();
        type(c.keys);
        EXPECT_EQ(run(plain_main()), 0) << c.keys;
        EXPECT_EQ(memory_attr_at(p(), c.lit_col + 1, 2), kLit) << c.keys;  // second letter: small
        type(c.keys);
        type("<enter>");
        EXPECT_EQ(run(plain_main()), c.result) << c.keys;
    }
}

TEST_F(Menu, HotkeysChooseTheFirstCaptionHoldingTheCapital) {
    const struct {
        const char* keys;
        int16_t result;
    } cases[] = {
        {"o", 12},
        {"O", 12},
        {"p", 10},
        {"P", 10},
        {"t", 11},
        {"q", 13},
        {"Q", 13},
        {"x<esc>", 0},  // a capital of no caption
        {"e<esc>", 0},  // small letters are no hotkeys: "e" looks for an E
        {" <esc>", 0},  // the blank between "Out" and "file" never matches
        {"<f1>q", 13},  // function keys do nothing
        {"<alt-1><alt-0><alt-minus><alt-eq><ctrl-left><ctrl-right><ctrl-home><ctrl-end><ctrl-pgup><ctrl-pgdn><unknown>q", 13},  // nor the terminal's Alt and Ctrl keys: Alt+1 never quits
        {"<right><right><esc>", 0},
    };
    for (const auto& c : cases) {
        p().keys.clear();
        type(c.keys);
        EXPECT_EQ(run(plain_main()), c.result) << c.keys;
    }
}

TEST_F(Menu, DigitsAndPunctuationFindThemselves) {
    const std::vector<MenuItem> table = {{"Ab", "", {}, 1}, {"c-2", "", {}, 2}, {"", "", {}, 0}};
    type("2");
    EXPECT_EQ(run(table), 2);
    type("-");
    EXPECT_EQ(run(table), 2);
    type("c<esc>");
    EXPECT_EQ(run(table), 0);
}

TEST_F(Menu, StartUpMenuHotkeys) {
    const std::vector<MenuItem> table = {
        {"Use defaults", "", {}, 7}, {"Other Files", "", {}, 8}, {"", "", {}, 0}};
    for (const auto& [keys, result] :
         {std::pair{"o", 8}, {"f", 8}, {"u", 7}, {"<enter>", 7}, {"d<esc>", 0}}) {
        p().keys.clear();
        type(keys);
        EXPECT_EQ(run(table), result) << keys;
    }
}

TEST_F(Menu, ChoosingWithoutActionLeavesCapsEmphasisOff) {
    tk.cfg.caps_emphasis = 1;
    type("q");
    EXPECT_EQ(run(plain_main()), 13);
    EXPECT_EQ(tk.cfg.caps_emphasis, 0);
    // The final picture: Quit lit, no capital bright.
    EXPECT_EQ(attrs(43, 2, 4), attr_run(kLit, 4));
    EXPECT_EQ(attrs(2, 2, 4), attr_run(kNormal, 4));

    tk.cfg.caps_emphasis = 1;
    type("<esc>");
    EXPECT_EQ(run(plain_main()), 0);
    EXPECT_EQ(tk.cfg.caps_emphasis, 1);
}

TEST_F(Menu, HelpLineFollowsTheCurrentItemAndEmptyHelpKeepsThePrevious) {
    type("<right><right><right>");
    run(plain_main());
    EXPECT_EQ(text(2, 3, 20), "Quit and leave      ");
    p().keys.clear();
    type("<right><right>");  // Out file's help, blanked after it
    run(plain_main());
    EXPECT_EQ(text(2, 3, 20), "Output file         ");
    p().keys.clear();
    type("<right><right><left>");  // Temporary vocabulary has no help
    run(plain_main());
    EXPECT_EQ(text(2, 3, 20), "Output file         ");
    EXPECT_EQ(memory_attr_at(p(), 9, 2), kLit | 0x08);  // the lit capital is bright too
    EXPECT_EQ(memory_attr_at(p(), 10, 2), kLit);
}

TEST_F(Menu, ActionRunsUnderAnUnbrightBarAndTheMenuComesBack) {
    auto table = plain_main();
    table[0].action = recording_action(0);
    type("p<right><left><enter><esc>");
    EXPECT_EQ(run(table), 0);
    EXPECT_EQ(actions_run, 2);
    ASSERT_EQ(attrs_during_action.size(), 2u);
    for (const std::string& a : attrs_during_action) {
        EXPECT_EQ(a.substr(0, 8), attr_run(kLit, 4));        // Poem lit, P not bright
        EXPECT_EQ(a.substr(14, 40), attr_run(kNormal, 20));  // no bright capital
    }
    // Back to waiting with Poem still current, capitals bright again.
    EXPECT_EQ(attrs(2, 2, 1), "78");
    EXPECT_EQ(attrs(9, 2, 1), "0F");
}

TEST_F(Menu, RowOneIsBlankedAfterAnActionAndTheWindowActivatedAgain) {
    auto table = plain_main();
    table[1].action = [this]() -> int16_t {
        ++actions_run;
        win_print(tk, 50, 1, "junk left by the action");
        // An action that leaves a window of its own open above the menu.
        win_open(tk, 30, 10, 10, 3, BORDER_SINGLE, "", kNormal, kNormal);
        win_print(tk, 1, 1, "inner");
        return 0;
    };
    type("t<esc>");
    EXPECT_EQ(run(table), 0);
    EXPECT_EQ(actions_run, 1);
    EXPECT_EQ(tk.cfg.cur_window, window);
    EXPECT_EQ(text(50, 2, 23), std::string(23, ' '));
    EXPECT_EQ(text(2, 2, 8), "Poem   T");
}

TEST_F(Menu, NonZeroActionResultEndsTheMenu) {
    auto table = plain_main();
    table[2].action = recording_action(5);
    tk.cfg.caps_emphasis = 0;
    type("O<esc>");
    EXPECT_EQ(run(table), 5);
    EXPECT_EQ(actions_run, 1);
    EXPECT_EQ(p().keys.size(), 1u);  // the Esc was never read
    EXPECT_EQ(tk.cfg.caps_emphasis, 0);
    // Row 1 blanked after the action and not drawn again.
    EXPECT_EQ(text(2, 2, 45), std::string(45, ' '));
}

TEST_F(Menu, OneKeyTypedAheadDuringAnActionIsDiscarded) {
    auto table = plain_main();
    table[0].action = recording_action(0);
    type("p");
    type("q", true);  // typed while the action ran: thrown away
    type("<esc>");
    EXPECT_EQ(run(table), 0);
    EXPECT_EQ(actions_run, 1);

    // A key not yet typed when the action returns is read as usual.
    p().keys.clear();
    type("pq");
    EXPECT_EQ(run(table), 13);
    EXPECT_EQ(actions_run, 2);

    // Only one key goes: the second typed-ahead key is read.
    p().keys.clear();
    type("p");
    type("xq", true);
    EXPECT_EQ(run(table), 13);
    EXPECT_EQ(actions_run, 3);
}

TEST_F(Menu, DiscardTakesAWholeExtendedKeystroke) {
    auto table = plain_main();
    table[0].action = recording_action(0);
    // PgDn's scan byte 0x51 is a 'Q': discarding only its 0 would choose Quit.
    type("p");
    type("<pgdn>", true);
    type("<esc>");
    EXPECT_EQ(run(table), 0);
    EXPECT_EQ(actions_run, 1);
    EXPECT_TRUE(p().keys.empty());
}

// --- The mouse ---------------------------------------------------------------

TEST_F(Menu, AClickOnACaptionChoosesItAndAClickElsewhereDoesNothing) {
    const struct {
        const char* script;
        int16_t result;
    } cases[] = {
        {"<click 2,2>", 10},         // the first cell of "Poem"
        {"<click 5,2>", 10},         // its last cell
        {"<click 9,2>", 11},         // "Temporary vocabulary", first cell
        {"<click 28,2>", 11},        // and last
        {"<click 32,2>", 12},        //
        {"<click 46,2>", 13},        // the last cell of "Quit"
        {"<press 43,2><dbl 43,2>", 13},  // a double click chooses once, by its first press
        {"<dbl 43,2><esc>", 0},          // its second press alone is passed over
        {"<right><press 2,2>", 10},  // the bar goes where the click is
        {"<click 6,2><esc>", 0},     // between two captions
        {"<click 47,2><esc>", 0},    // after the last
        {"<click 2,3><esc>", 0},     // the help row
        {"<click 1,2><esc>", 0},     // the frame
        {"<click 2,1><esc>", 0},     // the frame above the captions
        {"<click 2,10><esc>", 0},    // outside the window
        {"<release 2,2><esc>", 0},   // a release alone chooses nothing
        {"<wheelup 2,2><wheeldown 2,2><esc>", 0},
        {"<click 2,2>q", 10},  // keys after a click are read after it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        p().keys.clear();
        type(c.script);
        EXPECT_EQ(run(plain_main()), c.result);
    }
}

TEST_F(Menu, AClickedCaptionIsLitWhileItsActionRuns) {
    std::vector<MenuItem> table = plain_main();
    table[1].action = recording_action(7);
    type("<press 20,2>");
    EXPECT_EQ(run(table), 7);
    ASSERT_EQ(actions_run, 1);
    // As after Enter on it: lit, the capitals not bright while the action runs.
    EXPECT_EQ(bar_during_action[0], "Poem   Temporary vocabulary   Out file   Quit ");
    EXPECT_EQ(attrs_during_action[0], attr_run(kNormal, 7) + attr_run(kLit, 20) + attr_run(kNormal, 19));
}

TEST_F(Menu, AMouseEventWaitingAfterAnActionIsDiscardedAsAKeyWouldBe) {
    std::vector<MenuItem> table = plain_main();
    table[0].action = recording_action(MENU_CONTINUE);
    // The press on "Quit" was already waiting when the action returned: it goes.
    type("p");
    type("<press 43,2>", true);
    type("<esc>");
    EXPECT_EQ(run(table), 0);
    EXPECT_EQ(actions_run, 1);
    // Not typed ahead, it is read and chooses "Quit".
    p().keys.clear();
    type("p<press 43,2>");
    EXPECT_EQ(run(table), 13);
    EXPECT_EQ(actions_run, 2);
    // One event is one keystroke: a waiting release goes, the key after it stays.
    p().keys.clear();
    type("p");
    type("<release 9,2>q", true);
    EXPECT_EQ(run(table), 13);
}

TEST_F(Menu, ACaptionOfAWindowThatIsNotCurrentDoesNothing) {
    // An action runs a second menu in a window of its own; a click on the
    // first menu's "Quit" reaches neither menu.
    std::vector<MenuItem> inner = {{"Yes", "", {}, 21}, {"No", "", {}, 22}, {"", "", {}, 0}};
    std::vector<int16_t> inner_results;
    std::vector<MenuItem> table = plain_main();
    table[0].action = [&]() -> int16_t {
        const int16_t id = win_open(tk, 10, 10, 30, 2, BORDER_SINGLE, "", kNormal, kNormal);
        inner_results.push_back(menu_run(tk, inner, kNormal, kLit));
        win_close(tk, id);
        return MENU_CONTINUE;
    };
    type("p<click 43,2><click 11,10>");  // "Yes" is at screen column 10, row 10
    type("p<click 43,2><esc><esc>");
    EXPECT_EQ(run(table), 0);
    EXPECT_EQ(inner_results, (std::vector<int16_t>{21, 0}));
}
