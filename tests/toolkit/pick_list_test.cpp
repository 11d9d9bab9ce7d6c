#include "toolkit/pick_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"
#include "widget_screen.h"

namespace {

constexpr uint8_t NORMAL = 0x07;
constexpr uint8_t LIT = 0x70;
constexpr int ITEM_WIDTH = 12;

// A list window of 20 rows: interior columns 5-24, rows 5-24 on 80 x 25.
struct PickList : ::testing::Test, WidgetScreen {
    std::vector<std::string> texts;
    std::vector<std::string_view> items;
    int page_rows = 20;

    void open(int rows) {
        page_rows = rows;
        ASSERT_GT(win_open(tk, 5, 5, 20, static_cast<int16_t>(rows), BORDER_SINGLE, "", NORMAL, NORMAL), 0);
    }
    void set_items(std::vector<std::string> t) {
        texts = std::move(t);
        for (std::string& s : texts) s.resize(ITEM_WIDTH, ' ');
        items.assign(texts.begin(), texts.end());
    }
    // Items "item 00" to "item NN".
    void numbered(int count) {
        std::vector<std::string> t;
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "item %02d", i);
            t.emplace_back(name);
        }
        set_items(std::move(t));
    }
    int run(std::string_view keys) {
        p().keys.clear();
        type(keys);
        return pick_list(tk, items);
    }
    // The window shows items from top on, sel lit, blanks after the list's end.
    void expect_page(int top, int sel, std::string_view context) {
        for (int r = 1; r <= page_rows; ++r) {
            const int index = top + r - 1;
            const int screen_row = 4 + r;
            if (index < static_cast<int>(items.size())) {
                EXPECT_EQ(text(5, screen_row, 20),
                          texts[static_cast<std::size_t>(index)] + std::string(8, ' '))
                    << context << " row " << r;
                EXPECT_EQ(attrs(5, screen_row, ITEM_WIDTH), attr_run(index == sel ? LIT : NORMAL, ITEM_WIDTH))
                    << context << " row " << r;
            } else {
                EXPECT_EQ(text(5, screen_row, 20), std::string(20, ' ')) << context << " row " << r;
                EXPECT_EQ(attrs(5, screen_row, 20), attr_run(NORMAL, 20)) << context << " row " << r;
            }
        }
    }
};

}  // namespace

TEST_F(PickList, ThirteenItemsAllShowAndTheEndsDoNothing) {
    open(18);
    numbered(13);
    EXPECT_EQ(run("<up><enter>"), 0);
    expect_page(0, 0, "up at the first");
    EXPECT_EQ(
        run("<down><down><down><down><down><down><down><down><down><down><down><down><down><down><enter>"),
        12);
    expect_page(0, 12, "down past the last");
    EXPECT_EQ(run("<down><down><up><enter>"), 1);
    EXPECT_EQ(run("<down><esc>"), -1);
    EXPECT_EQ(tk.cfg.cur_attr, tk.cfg.normal_attr);
}

TEST_F(PickList, PagingWalkKeepsTheBarsRowOffset) {
    open(20);
    numbered(30);
    const struct {
        const char* keys;
        int top;
        int sel;
    } steps[] = {
        {"<down><down><down>", 0, 3},
        {"<down><down><down><pgdn>", 20, 23},
        {"<down><down><down><pgdn><pgdn>", 29, 29},
        {"<down><down><down><pgdn><pgdn><pgdn>", 29, 29},
        {"<down><down><down><pgdn><pgdn><pgdn><pgup>", 9, 9},
        {"<down><down><down><pgdn><pgdn><pgdn><pgup><pgup>", 0, 0},
        {"<down><down><down><pgdn><pgdn><pgdn><pgup><pgup><pgup>", 0, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(run(s.keys), -1) << s.keys;  // the script ends: Esc
        expect_page(s.top, s.sel, s.keys);
        p().keys.clear();
        type(s.keys);
        type("<enter>");
        EXPECT_EQ(pick_list(tk, items), s.sel) << s.keys;
    }
}

TEST_F(PickList, ArrowsScrollByOneRowAtTheEdges) {
    open(20);
    numbered(30);
    std::string down;
    for (int i = 0; i < 20; ++i) down += "<down>";
    EXPECT_EQ(run(down + "<enter>"), 20);
    expect_page(1, 20, "down from the bottom row");
    EXPECT_EQ(run(down + "<down><down>"), -1);
    expect_page(3, 22, "two more scrolls");

    std::string up;
    for (int i = 0; i < 21; ++i) up += "<up>";
    EXPECT_EQ(run(down + down + up + "<enter>"), 8);
    // 40 downs end on item 29 at the bottom row (top 10); 21 ups: 19 to the
    // top row (item 10), then two scrolls down.
    expect_page(8, 8, "up from the top row");
    EXPECT_EQ(run("<pgdn><up><enter>"), 19);
    expect_page(19, 19, "up from the top row scrolls");
}

TEST_F(PickList, TypeAheadFollowsThePrefix) {
    open(18);
    set_items({"apple", "  Banana", "blueberry", "cherry", "Peach", "pear", "Plum", "p.s."});
    const struct {
        const char* keys;
        int16_t sel;
    } cases[] = {
        {"p", 4},           // first item beginning with P or p
        {"P", 4},           //
        {"pea", 4},         // letters that continue the selected item keep it
        {"pear", 5},        // r does not continue "Peach": first item beginning "pear"
        {"PEAR", 5},        //
        {"pl", 6},          //
        {"p.", 7},          // punctuation is compared as it is
        {"b", 1},           // leading blanks are skipped
        {"bl", 2},          //
        {"ba", 1},          //
        {"px", 4},          // no item begins "px": the selection stays
        {"pxc", 3},         // ... and the next letter starts a new search
        {"z", 0},           // no item begins with z: nothing changes
        {"p<down>a", 0},    // after an arrow a letter starts a new search
        {"c<up>b", 1},      //
        {"p<pgdn>c", 3},    // after a page key too
        {"p<f1>c", 3},      // and after any other key
        {"p<rubout>a", 0},  // 0x7F is no printable key: nothing, and the search restarts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(std::string(c.keys) + "<enter>"), c.sel) << c.keys;
    }
    EXPECT_EQ(run("pear"), -1);
    expect_page(0, 5, "after typing");
}

// Type-ahead finds the first item in list order that begins with the typed
// text, wherever the items that begin with it stand in the list: checked
// against a scan of the whole list for every prefix of every item.
TEST_F(PickList, TypeAheadFindsTheFirstItemInListOrderAnywhereInALongList) {
    open(20);
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i) {
        const char* stems[] = {"gold", "Gold", "GOLDEN", "go", "  gold", "bronze", "g1", "g10"};
        names.push_back(std::string(stems[(i * 7) % 8]) + std::to_string((i * 37) % 41));
    }
    set_items(names);
    const auto first_by_scan = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::string_view t = texts[i];
            t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
            if (t.size() < prefix.size()) continue;
            bool same = true;
            for (std::size_t k = 0; k < prefix.size(); ++k) {
                same = same && std::tolower(static_cast<unsigned char>(t[k])) ==
                                   std::tolower(static_cast<unsigned char>(prefix[k]));
            }
            if (same) return static_cast<int>(i);
        }
        return -1;
    };
    int checked = 0;
    for (std::size_t i = 0; i < names.size(); i += 5) {
        std::string name = names[i];
        name.erase(0, name.find_first_not_of(' '));
        for (std::size_t n = 1; n <= name.size(); n += 2) {
            // Each letter typed at once: the first letter starts the search,
            // the others continue it or search again.
            const std::string prefix = name.substr(0, n);
            const int expected = first_by_scan(prefix);
            ASSERT_GE(expected, 0) << prefix;
            EXPECT_EQ(run(prefix + "<enter>"), expected) << prefix;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

// The extended keys a terminal gives for Alt and a letter, F12 and Shift+Tab
// mean nothing to the list but, like every other key, end the typed prefix.
TEST_F(PickList, TerminalExtendedKeysEmptyThePrefix) {
    open(18);
    set_items({"apple", "  Banana", "blueberry", "cherry", "Peach", "pear", "Plum", "p.s."});
    for (const char* keys : {"p<alt-p>c", "p<f12>c", "p<btab>c", "p<alt-1>c", "p<alt-minus>c", "p<ctrl-left>c",
                             "p<ctrl-right>c", "p<ctrl-home>c", "p<ctrl-end>c", "p<ctrl-pgup>c", "p<ctrl-pgdn>c",
                             "p<unknown>c"}) {
        EXPECT_EQ(run(std::string(keys) + "<enter>"), 3) << keys;
    }
    EXPECT_EQ(run("pe<alt-p><enter>"), 4) << "the selection stays";
    EXPECT_EQ(run("pe<alt-1><alt-0><alt-minus><alt-eq><ctrl-left><ctrl-right><ctrl-home><ctrl-end><ctrl-pgup><ctrl-pgdn><unknown><enter>"), 4) << "the selection stays";
}

TEST_F(PickList, TypeAheadAcrossPagesKeepsTheBarsRow) {
    open(20);
    numbered(30);
    texts[25] = "zebra       ";
    texts[2] = "yak         ";
    items.assign(texts.begin(), texts.end());

    // Bar on row 4; z selects item 25, which shows on row 4 again.
    EXPECT_EQ(run("<down><down><down>z"), -1);
    expect_page(22, 25, "z");
    // Bar on row 6 of the second page; y selects item 2: the page starts at 0.
    EXPECT_EQ(run("<pgdn><down><down><down><down><down>y"), -1);
    expect_page(0, 2, "y");
    // A match on the same page just moves the bar.
    EXPECT_EQ(run("<down><down><down><down><down>y<enter>"), 2);
    expect_page(0, 2, "y on the page");
    // From the second page back to item 2 with the bar on row 1.
    EXPECT_EQ(run("<pgdn>y"), -1);
    expect_page(2, 2, "y from row 1");
}

TEST_F(PickList, CursorShapeAndAttributeAreGivenBack) {
    open(10);
    numbered(5);
    cursor_set_shape(tk, 3, 5);
    tk.cfg.cur_attr = 0x1E;
    EXPECT_EQ(run("<down><esc>"), -1);
    EXPECT_EQ(p().cursor.start, 3);
    EXPECT_EQ(p().cursor.end, 5);
    EXPECT_EQ(tk.cfg.cur_attr, NORMAL);
    EXPECT_FALSE(tk.offscreen.active);

    cursor_set_shape(tk, 0, 7);
    EXPECT_EQ(run("<down><down><enter>"), 2);
    EXPECT_EQ(p().cursor.start, 0);
    EXPECT_EQ(p().cursor.end, 7);
}

TEST_F(PickList, ClearsTheWindowAndDrawsOnlyInIt) {
    memory_fill_screen(p(), '#', NORMAL);
    open(5);
    win_print(tk, 1, 5, "leftover text here");
    numbered(3);
    EXPECT_EQ(run(""), -1);
    expect_page(0, 0, "three items");
    EXPECT_EQ(text(4, 4, 22), "┌────────────────────┐");
    EXPECT_EQ(text(1, 7, 3), "###");
}

// --- The mouse ---------------------------------------------------------------

TEST_F(PickList, AClickOnARowLightsAndChoosesIt) {
    numbered(30);
    open(20);
    const struct {
        const char* script;
        int16_t result;
        int top;  // the page shown at the end
    } cases[] = {
        {"<click 5,5>", 0, 0},
        {"<click 24,8>", 3, 0},         // the last column of the interior
        {"<press 10,24>", 19, 0},       // the bottom row
        {"<pgdn><click 6,6>", 21, 20},  // rows count from the page shown
        {"<down><down><click 6,5>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), c.result);
        expect_page(c.top, c.result, c.script);
    }
}

TEST_F(PickList, ClicksOffTheRowsDoNothing) {
    numbered(13);
    open(20);
    const char* scripts[] = {
        "<click 5,18>",   // below the last item
        "<click 4,8>",    // the frame
        "<click 25,8>",   // the frame on the right
        "<click 50,8>",   // outside the window
        "<click 5,2>",    // above it
        "<release 5,8>",  // a release alone
        "<dbl 5,8>",      // the second press of a double click alone
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(std::string(script) + "<down><enter>"), 1);
    }
}

TEST_F(PickList, TheWheelMovesTheBarAsUpAndDownDo) {
    numbered(30);
    open(20);
    // Down to the bottom row, then one more scrolls the list up by one.
    std::string wheel;
    for (int i = 0; i < 21; ++i) wheel += "<wheeldown 10,10>";
    EXPECT_EQ(run(wheel + "<esc>"), PICK_NONE);
    expect_page(2, 21, "21 down");
    // Up at the top row scrolls down; at item 0 it does nothing.
    EXPECT_EQ(run("<wheeldown 10,10><wheelup 10,10><wheelup 10,10><enter>"), 0);
    expect_page(0, 0, "up at the top");
    // The wheel needs no place on the list: anywhere on the screen will do.
    EXPECT_EQ(run("<wheeldown 70,1><wheeldown 70,1><enter>"), 2);
}

TEST_F(PickList, TheMouseEmptiesTheTypeAheadPrefix) {
    set_items({"apple", "apricot", "banana", "avocado"});
    open(20);
    // "ap" keeps apple; after the wheel "a" starts a new search (apple), where
    // "apa" would have found nothing and left apricot lit.
    EXPECT_EQ(run("ap<wheeldown 10,10>a<enter>"), 0);
    EXPECT_EQ(run("ap<down>a<enter>"), 0);
    // A click off the rows empties it too.
    EXPECT_EQ(run("ap<click 50,8>r<enter>"), 0);  // "r" begins nothing: apple stays
    EXPECT_EQ(run("apr<enter>"), 1);
}
