/*
 * Checks how PC-style screen and input ideas are carried over to a terminal. One half takes
 * attribute bytes through a style and its colour pair to terminal colours, for each colour depth
 * and for black and white, and cursor shapes to a visibility level. The other half feeds the
 * characters after an Esc to the mouse decoder, which answers with a state, the number of
 * characters used and perhaps a report. Presses from such reports can then go through a click
 * history that turns a quick second one into a double click.
 */
#include "platform/terminal_mapping.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace {

// Tuples can be ordered field by field, which a std::set needs to count different styles.
std::tuple<int, bool, bool, bool> key_of(const CellStyle& s) {
    return {s.pair, s.bold, s.blink, s.reverse};
}

TEST(TerminalAttributes, SixteenColoursShowThePcColoursAsTheyAre) {
    struct Case {
        uint8_t attr;
        PairColours colours;
        bool blink;
    };
    // The low four bits of the attribute are the foreground, the next three the background, and
    // the top bit is blink. PC and terminal colours swap the red and blue bits: in 0x4E,
    // foreground 14 (1110) becomes 11 (1011) and background 4 becomes 1.
    const Case cases[] = {
        {0x07, {7, 0}, false},  {0x0F, {15, 0}, false}, {0x70, {0, 7}, false}, {0x78, {8, 7}, false},
        {0x1F, {15, 4}, false}, {0x4E, {11, 1}, false}, {0x8E, {11, 0}, true}, {0x26, {3, 2}, false},
        {0x5A, {10, 5}, false}, {0xF0, {0, 7}, true},   {0x00, {0, 0}, false}, {0x3C, {9, 6}, false},
    };
    for (const Case& c : cases) {
        const CellStyle style = terminal_cell_style(c.attr, ColourDepth::sixteen, false);
        EXPECT_EQ(terminal_pair_colours(style.pair, ColourDepth::sixteen), c.colours) << int(c.attr);
        EXPECT_EQ(style.blink, c.blink) << int(c.attr);
        // With sixteen colours brightness is part of the colour number, 8 to 15, so bold must stay
        // off.
        EXPECT_FALSE(style.bold) << int(c.attr);
        EXPECT_FALSE(style.reverse) << int(c.attr);
    }
    EXPECT_EQ(terminal_cell_style(0x07, ColourDepth::sixteen, false).pair, 0);
}

TEST(TerminalAttributes, EveryAttributeLooksDifferentInColour) {
    for (ColourDepth depth : {ColourDepth::sixteen, ColourDepth::eight}) {
        std::set<std::tuple<int, bool, bool, bool>> seen;
        for (int attr = 0; attr < 256; ++attr) {
            const CellStyle style = terminal_cell_style(static_cast<uint8_t>(attr), depth, false);
            // Pairs are numbered from 0 up to the count, so a value outside that range names no
            // pair. The ASSERT ends the test at the first such attribute.
            ASSERT_GE(style.pair, 0);
            ASSERT_LT(style.pair, terminal_pair_count(depth));
            seen.insert(key_of(style));
        }
        // No two attributes may share a look. In sixteen colours 16 foregrounds, 8 backgrounds and
        // blink make 256; in eight colours it is 8 by 8 with bold and blink.
        EXPECT_EQ(seen.size(), 256u);
    }
}

TEST(TerminalAttributes, EightColoursShowIntensityAsBold) {
    const auto style = [](uint8_t attr) { return terminal_cell_style(attr, ColourDepth::eight, false); };
    // These attributes differ only in the intensity bit 0x08, which moves from the pair to bold.
    EXPECT_EQ(style(0x78).pair, style(0x70).pair);
    EXPECT_TRUE(style(0x78).bold);
    EXPECT_FALSE(style(0x70).bold);
    EXPECT_EQ(style(0x0F).pair, style(0x07).pair);
    EXPECT_TRUE(style(0x0F).bold);
    // Foreground 14 loses its intensity bit and becomes 6, then 3 after the red and blue swap;
    // background 1 becomes 4.
    EXPECT_EQ(terminal_pair_colours(style(0x1E).pair, ColourDepth::eight), (PairColours{3, 4}));
    EXPECT_EQ(terminal_pair_colours(style(0x07).pair, ColourDepth::eight), (PairColours{7, 0}));
}

TEST(TerminalAttributes, BlackAndWhiteModeUsesReverseAndBold) {
    struct Case {
        uint8_t attr;
        bool bold, blink, reverse;
    };
    // Bold follows bit 0x08 and blink bit 0x80, while reverse is set for any background other than
    // black, so 0x47 is reversed although its background is not white.
    const Case cases[] = {
        {0x07, false, false, false}, {0x0F, true, false, false}, {0x70, false, false, true},
        {0x78, true, false, true},   {0x1F, true, false, true},  {0x8E, true, true, false},
        {0x47, false, false, true},  {0x08, true, false, false}, {0xF0, false, true, true},
    };
    for (ColourDepth depth : {ColourDepth::sixteen, ColourDepth::eight, ColourDepth::none}) {
        for (const Case& c : cases) {
            // A terminal without colours gets the same styles in any mode.
            const CellStyle style = terminal_cell_style(c.attr, depth, depth != ColourDepth::none);
            // The pair is 0 throughout, so hues are lost: 0x1F and 0x78 end up looking the same.
            EXPECT_EQ(style, (CellStyle{0, c.bold, c.blink, c.reverse})) << int(c.attr);
        }
    }
}

TEST(TerminalAttributes, PairsAreAllDifferentAndPairZeroIsTheNormalAttribute) {
    for (ColourDepth depth : {ColourDepth::sixteen, ColourDepth::eight}) {
        std::set<std::pair<int, int>> seen;
        for (int pair = 0; pair < terminal_pair_count(depth); ++pair) {
            const PairColours c = terminal_pair_colours(static_cast<int16_t>(pair), depth);
            seen.insert({c.fg, c.bg});
            // Backgrounds stop at 7 because the attribute's top bit means blink, not a bright
            // background.
            EXPECT_LT(c.bg, 8);
            EXPECT_LT(c.fg, depth == ColourDepth::sixteen ? 16 : 8);
        }
        // The set drops repeats, so an equal size proves that no two pairs have the same colours.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(terminal_pair_count(depth)));
        EXPECT_EQ(terminal_pair_colours(0, depth), (PairColours{7, 0}));
    }
}

TEST(TerminalAttributes, DepthFollowsWhatTheTerminalOffers) {
    EXPECT_EQ(terminal_colour_depth(true, 256, 65536), ColourDepth::sixteen);
    EXPECT_EQ(terminal_colour_depth(true, 16, 256), ColourDepth::sixteen);
    EXPECT_EQ(terminal_colour_depth(true, 16, 64), ColourDepth::eight);  // too few pairs for 16
    EXPECT_EQ(terminal_colour_depth(true, 8, 64), ColourDepth::eight);
    // Eight foregrounds on eight backgrounds need 64 pairs; with one fewer, colour is given up
    // altogether.
    EXPECT_EQ(terminal_colour_depth(true, 8, 63), ColourDepth::none);
    EXPECT_EQ(terminal_colour_depth(false, 256, 65536), ColourDepth::none);
}

TEST(TerminalCursor, ShapeGivesVisibility) {
    struct Case {
        int16_t start, end;
        int visibility;
    };
    // A start of 16 or more hides the cursor whatever the end, and so does a start below the end
    // line, as in 7, 6. Otherwise a start of 0 gives a block, even for 0, 0, and any later start
    // an underline.
    const Case cases[] = {
        {16, 0, 0}, {32, 0, 0},  {16, 20, 0}, {7, 6, 0},  // hidden
        {6, 7, 1},  {11, 12, 1}, {15, 15, 1},             // underline
        {0, 7, 2},  {0, 14, 2},  {0, 0, 2},               // block
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminal_cursor_visibility(c.start, c.end), c.visibility) << c.start << "," << c.end;
}

}  // namespace

// --- Mouse reports -------------------------------------------------------------

namespace {

// The characters after the Esc of a report, as code points.
std::vector<uint32_t> chars_of(std::string_view text) {
    std::vector<uint32_t> out;
    // Going through unsigned char keeps a high byte below 256; a negative char would widen to a
    // huge code point.
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// A report in the old encoding: "[M" and the three values, each plus 32.
std::vector<uint32_t> old_report(int b, int col, int row) {
    // Column and row count from 1, so the top left cell with button 0 is 32, 33, 33.
    return {'[', 'M', static_cast<uint32_t>(32 + b), static_cast<uint32_t>(32 + col),
            static_cast<uint32_t>(32 + row)};
}

// The length counts the characters used after the Esc, final character included: 8 for "[<0;1;1M".
MouseDecode event(std::size_t length, MouseAction action, int col, int row) {
    return MouseDecode{MouseSequence::complete, length, MouseReport{action, col, row}};
}
// Complete but without a report: the caller still has to skip this many characters, and no event
// comes of them.
MouseDecode dropped_after(std::size_t length) {
    return MouseDecode{MouseSequence::complete, length, std::nullopt};
}
// Length 0 because nothing may be consumed until the rest has arrived.
const MouseDecode kIncomplete{MouseSequence::incomplete, 0, std::nullopt};
// Relies on a default MouseDecode meaning that the sequence is no mouse report.
const MouseDecode kNotMouse{};

}  // namespace

TEST(TerminalMouse, SgrReportsGiveTheLeftButtonAndTheWheelAtTheirCell) {
    using A = MouseAction;
    // The button number is a sum of bits: 4, 8 and 16 are modifiers, 32 is motion and 64 the
    // wheel. So 28 is a left press with all three modifiers, and 80 is 64 + 16, the wheel turned
    // up with one. A wheel has no release, so 65 ending in m is dropped.
    const struct {
        const char* after_esc;
        MouseDecode want;
    } cases[] = {
        {"[<0;1;1M", event(8, A::press, 0, 0)},
        {"[<0;1;1m", event(8, A::release, 0, 0)},
        {"[<0;80;25M", event(10, A::press, 79, 24)},
        {"[<0;300;70M", event(11, A::press, 299, 69)},  // columns past 223
        {"[<64;10;5M", event(10, A::wheel_up, 9, 4)},
        {"[<65;10;5M", event(10, A::wheel_down, 9, 4)},
        // Shift, Alt and Ctrl change nothing.
        {"[<4;3;2M", event(8, A::press, 2, 1)},
        {"[<8;3;2m", event(8, A::release, 2, 1)},
        {"[<16;3;2M", event(9, A::press, 2, 1)},
        {"[<28;3;2M", event(9, A::press, 2, 1)},
        {"[<80;3;2M", event(9, A::wheel_up, 2, 1)},
        {"[<00012;3;2M", event(12, A::press, 2, 1)},
        // Other buttons, motion, the sideways wheel and the extra buttons are
        // dropped whole.
        {"[<1;3;2M", dropped_after(8)},
        {"[<2;3;2m", dropped_after(8)},
        {"[<32;3;2M", dropped_after(9)},
        {"[<35;3;2M", dropped_after(9)},
        {"[<66;3;2M", dropped_after(9)},
        {"[<65;3;2m", dropped_after(9)},
        {"[<128;3;2M", dropped_after(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after_esc);
        EXPECT_EQ(terminal_decode_mouse(chars_of(c.after_esc)), c.want);
    }
}

TEST(TerminalMouse, OldReportsGiveTheLeftButtonAndTheWheelAtTheirCell) {
    using A = MouseAction;
    // Button 3 means release here, as this form has no separate final letter for it. The farthest
    // cell is 223, because 223 + 32 = 255 fills a byte.
    const struct {
        std::vector<uint32_t> after_esc;
        MouseDecode want;
        const char* what;
    } cases[] = {
        {old_report(0, 1, 1), event(5, A::press, 0, 0), "press at the top left"},
        {old_report(3, 80, 25), event(5, A::release, 79, 24), "release"},
        {old_report(64, 10, 5), event(5, A::wheel_up, 9, 4), "wheel up"},
        {old_report(65, 10, 5), event(5, A::wheel_down, 9, 4), "wheel down"},
        {old_report(16, 2, 3), event(5, A::press, 1, 2), "Ctrl"},
        {old_report(8 + 64 + 1, 2, 3), event(5, A::wheel_down, 1, 2), "Alt and the wheel"},
        {old_report(223, 223, 223), dropped_after(5), "an extra button"},
        {old_report(0, 223, 223), event(5, A::press, 222, 222), "the farthest cell"},
        {old_report(2, 5, 5), dropped_after(5), "the right button"},
        {old_report(32, 5, 5), dropped_after(5), "motion"},
        {old_report(0, 0, 5), dropped_after(5), "column 0 does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(terminal_decode_mouse(c.after_esc), c.want);
    }
}

TEST(TerminalMouse, AReportSplitAnywhereWaitsForItsRest) {
    for (const std::vector<uint32_t>& whole : {chars_of("[<0;123;45M"), old_report(0, 7, 8)}) {
        const MouseDecode complete = terminal_decode_mouse(whole);
        ASSERT_EQ(complete.sequence, MouseSequence::complete);
        // Without a real report in both samples, the cuts below would prove nothing about good
        // ones.
        ASSERT_TRUE(complete.report.has_value());
        // Tries each proper beginning, from the lone [ to all but the last character.
        for (std::size_t cut = 1; cut < whole.size(); ++cut) {
            SCOPED_TRACE(cut);
            const std::vector<uint32_t> head(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_EQ(terminal_decode_mouse(head), kIncomplete);
        }
        // Whatever follows the report stays for the next key.
        std::vector<uint32_t> longer = whole;
        longer.push_back('x');
        EXPECT_EQ(terminal_decode_mouse(longer), complete);
    }
}

TEST(TerminalMouse, MalformedReportsAreDroppedAndOtherSequencesAreNoReports) {
    // A wrong final character is used up with the report, but an Esc or control character that
    // cuts it short is not counted: "[<0;1" is 5, and Enter stays for the next key. Five digits
    // are accepted above and six are not, and an endless report is given up at the maximum length,
    // so it cannot hold back input.
    const struct {
        std::vector<uint32_t> after_esc;
        MouseDecode want;
        const char* what;
    } cases[] = {
        {chars_of("[<0;1M"), dropped_after(6), "two numbers"},
        {chars_of("[<0;1;2;3M"), dropped_after(10), "four numbers"},
        {chars_of("[<0;;2M"), dropped_after(7), "an empty number"},
        {chars_of("[<;1;2M"), dropped_after(7), "an empty button"},
        {chars_of("[<0;0;2M"), dropped_after(8), "column 0"},
        {chars_of("[<0;1;0M"), dropped_after(8), "row 0"},
        {chars_of("[<0;123456;2M"), dropped_after(13), "a number of six digits"},
        {chars_of("[<0;1;2X"), dropped_after(8), "another final character"},
        {chars_of("[<0:1;2M"), dropped_after(8), "a colon"},
        {chars_of("[<0;1\x1b[A"), dropped_after(5), "cut short by the next Esc, which stays"},
        {chars_of("[<0;1\r"), dropped_after(5), "cut short by Enter, which stays"},
        {chars_of("[<" + std::string(40, '1')), dropped_after(MOUSE_SEQUENCE_MAX), "too long"},
        {{'[', 'M', 32, 10, 33}, dropped_after(3), "old report with a control character"},
        {chars_of("[A"), kNotMouse, "the Up key"},
        {chars_of("[1;5A"), kNotMouse, "Ctrl+Up"},
        {chars_of("[Z"), kNotMouse, "Shift+Tab"},
        {chars_of("x"), kNotMouse, "Alt+x"},
        {chars_of("["), kIncomplete, "Esc and [ alone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(terminal_decode_mouse(c.after_esc), c.want);
    }
}

TEST(TerminalMouse, ASecondPressOnTheSameCellSoonAfterIsADoubleClick) {
    using A = MouseAction;
    // One history runs through all the calls below, so their order and times matter.
    ClickHistory h;
    EXPECT_EQ(terminal_click_action(h, A::press, 5, 5, 1000), A::press);
    EXPECT_EQ(terminal_click_action(h, A::release, 5, 5, 1050), A::release);
    // The limit itself still counts, measured from press to press; the release between them does
    // not disturb it. A double click uses up the history, or the next press would make another.
    EXPECT_EQ(terminal_click_action(h, A::press, 5, 5, 1000 + DOUBLE_CLICK_MS), A::double_click);
    EXPECT_EQ(terminal_click_action(h, A::release, 5, 5, 1450), A::release);
    // A third press starts afresh.
    EXPECT_EQ(terminal_click_action(h, A::press, 5, 5, 1500), A::press);
    // Too late, or on another cell: a press again.
    EXPECT_EQ(terminal_click_action(h, A::press, 5, 5, 1501 + DOUBLE_CLICK_MS), A::press);
    // The gaps here are 99 and 50 ms, well within the limit, so only the changed column, and then
    // the changed row, prevents a double click.
    EXPECT_EQ(terminal_click_action(h, A::press, 6, 5, 1600 + DOUBLE_CLICK_MS), A::press);
    EXPECT_EQ(terminal_click_action(h, A::press, 6, 4, 1650 + DOUBLE_CLICK_MS), A::press);
    // The wheel neither counts nor breaks a double click.
    EXPECT_EQ(terminal_click_action(h, A::wheel_up, 6, 4, 1700 + DOUBLE_CLICK_MS), A::wheel_up);
    // Pairs with the press at 1650, 100 ms before on the same cell, although the wheel turned in
    // between.
    EXPECT_EQ(terminal_click_action(h, A::press, 6, 4, 1750 + DOUBLE_CLICK_MS), A::double_click);
}

TEST(TerminalMouse, ReportsAreAskedOfTerminalsThatHaveThem) {
    // The first four names are accepted without the second argument; for "linux" that argument
    // decides.
    EXPECT_TRUE(terminal_reports_mouse("xterm-256color", false));
    EXPECT_TRUE(terminal_reports_mouse("screen", false));
    EXPECT_TRUE(terminal_reports_mouse("tmux-256color", false));
    EXPECT_TRUE(terminal_reports_mouse("rxvt-unicode", false));
    EXPECT_TRUE(terminal_reports_mouse("linux", true));
    EXPECT_FALSE(terminal_reports_mouse("linux", false));
    EXPECT_FALSE(terminal_reports_mouse("vt100", false));
}
