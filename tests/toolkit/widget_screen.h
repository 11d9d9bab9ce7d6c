// A toolkit started up over the in-memory back end, with helpers to script
// keystrokes by name and to read the screen back, for the widget tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/key_script.h"
#include "support/toolkit_fixture.h"
#include "toolkit/keyboard.h"
#include "platform/memory_platform.h"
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

    // Scripts keystrokes by name (see script_named_keys).
    void type(std::string_view script, bool typed_ahead = false) {
        script_named_keys(*platform, script, typed_ahead);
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
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < count; ++i) {
        out.push_back(kDigits[attr >> 4]);
        out.push_back(kDigits[attr & 0x0F]);
    }
    return out;
}
