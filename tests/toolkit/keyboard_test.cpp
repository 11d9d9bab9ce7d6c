// Reading input: the second press of a double click goes only where its first
// press went, and the one mouse translation the lists share.
#include "toolkit/keyboard.h"

#include <gtest/gtest.h>

#include "toolkit/window_stack.h"
#include "widget_screen.h"

namespace {

MouseEvent at(MouseAction action, int16_t col, int16_t row) {
    return MouseEvent{action, col, row};
}

TEST(ReadKey, ADoubleClickReachesTheWindowsOfItsFirstPressOnly) {
    struct Case {
        const char* what;
        bool open_between;   // a window opened after the press was read
        bool close_between;  // or one closed
        bool delivered;
    };
    for (const Case& c :
         {Case{"nothing changed", false, false, true}, Case{"the press opened a window", true, false, false},
          Case{"the press closed a window", false, true, false}}) {
        SCOPED_TRACE(c.what);
        WidgetScreen s;
        const int16_t list = win_open(s.tk, 5, 5, 20, 10, BORDER_SINGLE, "", 0x07, 0x07);
        ASSERT_GT(list, 0);
        s.type("<press 8,8><dbl 8,8>x");
        ASSERT_TRUE(read_key(s.tk).mouse.has_value());
        if (c.open_between) win_open(s.tk, 2, 2, 70, 20, BORDER_SINGLE, "", 0x07, 0x07);
        if (c.close_between) win_close(s.tk, list);
        const Input next = read_key(s.tk);
        if (c.delivered) {
            ASSERT_TRUE(next.mouse.has_value());
            EXPECT_EQ(next.mouse->action, MouseAction::double_click);
            EXPECT_EQ(read_key(s.tk).mouse->action, MouseAction::release);
        } else {
            // Passed over; its release comes, then the key.
            ASSERT_TRUE(next.mouse.has_value());
            EXPECT_EQ(next.mouse->action, MouseAction::release);
        }
        const Input key = read_key(s.tk);
        EXPECT_FALSE(key.mouse.has_value());
        EXPECT_EQ(key.key.key, 'x');
    }
}

// A double click whose press was never read here (line input passed it over)
// goes nowhere.
TEST(ReadKey, ADoubleClickWithoutItsPressGoesNowhere) {
    WidgetScreen s;
    s.type("<dbl 8,8>x");
    const Input first = read_key(s.tk);
    ASSERT_TRUE(first.mouse.has_value());
    EXPECT_EQ(first.mouse->action, MouseAction::release);
    EXPECT_EQ(read_key(s.tk).key.key, 'x');
}

// The window's interior is columns 6-25, rows 6-15 (0-based 5-24, 5-14).
TEST(ListMouse, TheWheelClicksAndDoubleClicksAsTheListsTakeThem) {
    WidgetScreen s;
    ASSERT_GT(win_open(s.tk, 6, 6, 20, 10, BORDER_SINGLE, "", 0x07, 0x07), 0);
    const Keystroke up{keys::EXTENDED, scans::UP};
    const Keystroke down{keys::EXTENDED, scans::DOWN};
    const Keystroke enter{keys::ENTER, 0};
    struct Case {
        MouseEvent event;
        ClickChooses chooses;
        std::optional<Keystroke> key;
        std::optional<int16_t> row;
    };
    const Case cases[] = {
        {at(MouseAction::wheel_up, 0, 0), ClickChooses::press, up, std::nullopt},
        {at(MouseAction::wheel_down, 70, 20), ClickChooses::double_click, down, std::nullopt},
        {at(MouseAction::press, 7, 7), ClickChooses::press, enter, 3},
        {at(MouseAction::press, 7, 7), ClickChooses::double_click, std::nullopt, 3},
        {at(MouseAction::double_click, 7, 7), ClickChooses::double_click, enter, 3},
        {at(MouseAction::double_click, 7, 7), ClickChooses::press, std::nullopt, std::nullopt},
        {at(MouseAction::release, 7, 7), ClickChooses::press, std::nullopt, std::nullopt},
        {at(MouseAction::press, 4, 7), ClickChooses::press, std::nullopt, std::nullopt},   // on the frame
        {at(MouseAction::press, 40, 7), ClickChooses::press, std::nullopt, std::nullopt},  // outside
    };
    for (const Case& c : cases) {
        const ListMouse got = list_mouse(s.tk, c.event, c.chooses);
        EXPECT_EQ(got.key, c.key) << static_cast<int>(c.event.action) << " at " << c.event.col;
        EXPECT_EQ(got.row, c.row) << static_cast<int>(c.event.action) << " at " << c.event.col;
    }
}

}  // namespace
