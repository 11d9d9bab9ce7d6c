// A toolkit started up over the in-memory back end, with helpers to script
// keystrokes by name and to read the screen back, for the widget tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/toolkit_fixture.h"
#include "toolkit/keyboard.h"
#include "toolkit/platform/memory_platform.h"
#include "toolkit/screen_config.h"
#include "toolkit/screen_output.h"

struct WidgetScreen {
    std::unique_ptr<Platform> platform = std::make_unique<Platform>();
    Toolkit tk;

    // Started in video mode 3, or the mode given.
    explicit WidgetScreen(int16_t start_mode = 3) {
        platform->mode = start_mode;
        start_toolkit(tk, *platform);
    }

    Platform& p() { return *platform; }

    // Scripts keystrokes: plain characters stand for themselves, and names in
    // angle brackets for the other keys: <up> <down> <left> <right> <home>
    // <end> <pgup> <pgdn> <ins> <del> <f1> <bs> <rubout> (0x7F) <enter> <esc> <lt> (a "<").
    void type(std::string_view script, bool typed_ahead = false) {
        struct Named {
            std::string_view name;
            uint8_t key;
            uint8_t scan;
        };
        static constexpr Named names[] = {
            {"up", 0, SCAN_UP},       {"down", 0, SCAN_DOWN},  {"left", 0, SCAN_LEFT},
            {"right", 0, SCAN_RIGHT}, {"home", 0, SCAN_HOME},  {"end", 0, SCAN_END},
            {"pgup", 0, SCAN_PGUP},   {"pgdn", 0, SCAN_PGDN},  {"ins", 0, SCAN_INSERT},
            {"del", 0, SCAN_DELETE},  {"f1", 0, 0x3B},         {"bs", KEY_BACKSPACE, 0},
            {"rubout", 0x7F, 0},      {"enter", KEY_ENTER, 0}, {"esc", KEY_ESC, 0},
            {"lt", '<', 0},
        };
        std::size_t i = 0;
        while (i < script.size()) {
            if (script[i] != '<') {
                memory_script_keys(*platform, script.substr(i, 1), typed_ahead);
                ++i;
                continue;
            }
            const std::size_t close = script.find('>', i);
            ASSERT_NE(close, std::string_view::npos) << script;
            const std::string_view name = script.substr(i + 1, close - i - 1);
            bool known = false;
            for (const Named& n : names) {
                if (n.name != name) continue;
                known = true;
                if (n.key == 0) {
                    memory_script_extended(*platform, n.scan, typed_ahead);
                } else {
                    const char c = static_cast<char>(n.key);
                    memory_script_keys(*platform, std::string_view(&c, 1), typed_ahead);
                }
            }
            ASSERT_TRUE(known) << "unknown key <" << name << ">";
            i = close + 1;
        }
    }

    // Text of a piece of one screen row (absolute, 1-based), as UTF-8.
    std::string text(int col, int row, int width) { return memory_row_text(*platform, row, col, width); }
    // Attributes of a piece of one screen row as hex pairs.
    std::string attrs(int col, int row, int width) {
        return memory_attr_hex(*platform, col, row, width, 1)[0];
    }
    // The hardware cursor, 1-based absolute.
    int cursor_col() const { return platform->cursor.col + 1; }
    int cursor_row() const { return platform->cursor.row + 1; }
};

// Hex pairs of `count` cells all in attr.
inline std::string attr_run(uint8_t attr, int count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < count; ++i) {
        out.push_back(digits[attr >> 4]);
        out.push_back(digits[attr & 0x0F]);
    }
    return out;
}
