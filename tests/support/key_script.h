// Scripting keystrokes by name for tests on the in-memory back end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/keyboard.h"
#include "platform/memory_platform.h"

// Mouse events by name, at a screen cell (1-based, as the snapshots count):
// <click C,R> (a press and a release), <press C,R>, <release C,R>, <dbl C,R>
// (a double click and its release), <wheelup C,R>, <wheeldown C,R>. False when
// name is not one of them.
inline bool script_named_mouse(Platform& p, std::string_view name, bool typed_ahead) {
    const std::size_t blank = name.find(' ');
    const std::size_t comma = name.find(',');
    if (blank == std::string_view::npos || comma == std::string_view::npos || comma < blank) return false;
    const std::string_view what = name.substr(0, blank);
    const int col = std::stoi(std::string(name.substr(blank + 1, comma - blank - 1)));
    const int row = std::stoi(std::string(name.substr(comma + 1)));
    auto add = [&](MouseAction action) { memory_script_mouse(p, action, col, row, typed_ahead); };
    if (what == "click") {
        memory_script_click(p, col, row, typed_ahead);
    } else if (what == "press") {
        add(MouseAction::press);
    } else if (what == "release") {
        add(MouseAction::release);
    } else if (what == "dbl") {
        add(MouseAction::double_click);
        add(MouseAction::release);
    } else if (what == "wheelup") {
        add(MouseAction::wheel_up);
    } else if (what == "wheeldown") {
        add(MouseAction::wheel_down);
    } else {
        return false;
    }
    return true;
}

// Plain characters stand for themselves, and names in angle brackets for the
// other keys: <up> <down> <left> <right> <home> <end> <pgup> <pgdn> <ins>
// <del> <f1> <f12> <btab> (Shift+Tab) <alt-p> <bs> <rubout> (0x7F) <enter>
// <esc> <lt> (a "<"), <unshowable> (a typed character code page 437 lacks),
// the terminal's extended keys <alt-1> <alt-0>
// <alt-minus> <alt-eq> <ctrl-left> <ctrl-right> <ctrl-home> <ctrl-end>
// <ctrl-pgup> <ctrl-pgdn> and <unknown> (a key no widget acts on). With
// typed_ahead, every key counts as already typed.
inline void script_named_keys(Platform& p, std::string_view script, bool typed_ahead = false) {
    struct Named {
        std::string_view name;
        uint8_t key;
        uint8_t scan;
    };
    // clang-format off
    static constexpr Named names[] = {
        {"up", 0, scans::UP},           {"down", 0, scans::DOWN},     {"left", 0, scans::LEFT},
        {"right", 0, scans::RIGHT},     {"home", 0, scans::HOME},     {"end", 0, scans::END},
        {"pgup", 0, scans::PGUP},       {"pgdn", 0, scans::PGDN},     {"ins", 0, scans::INSERT},
        {"del", 0, scans::DELETE},      {"f1", 0, scans::F1},         {"f12", 0, scans::F12},
        {"btab", 0, scans::SHIFT_TAB},  {"alt-p", 0, scans::LETTERS['P' - 'A']},
        {"bs", keys::BACKSPACE, 0},     {"rubout", 0x7F, 0},          {"enter", keys::ENTER, 0},
        {"esc", keys::ESC, 0},          {"lt", '<', 0},               {"unshowable", 0, scans::UNSHOWABLE},
        {"alt-1", 0, scans::ALT_1},     {"alt-0", 0, scans::ALT_0},   {"alt-minus", 0, scans::ALT_MINUS},
        {"alt-eq", 0, scans::ALT_EQUALS},  {"ctrl-left", 0, scans::CTRL_LEFT},
        {"ctrl-right", 0, scans::CTRL_RIGHT}, {"ctrl-home", 0, scans::CTRL_HOME},
        {"ctrl-end", 0, scans::CTRL_END},  {"ctrl-pgup", 0, scans::CTRL_PGUP},
        {"ctrl-pgdn", 0, scans::CTRL_PGDN}, {"unknown", 0, scans::UNKNOWN},
    };
    // clang-format on
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] != '<') {
            memory_script_keys(p, script.substr(i, 1), typed_ahead);
            ++i;
            continue;
        }
        const std::size_t close = script.find('>', i);
        ASSERT_NE(close, std::string_view::npos) << script;
        const std::string_view name = script.substr(i + 1, close - i - 1);
        if (script_named_mouse(p, name, typed_ahead)) {
            i = close + 1;
            continue;
        }
        bool known = false;
        for (const Named& n : names) {
            if (n.name != name) continue;
            known = true;
            if (n.key == 0) {
                memory_script_extended(p, n.scan, typed_ahead);
            } else {
                const char c = static_cast<char>(n.key);
                memory_script_keys(p, std::string_view(&c, 1), typed_ahead);
            }
        }
        ASSERT_TRUE(known) << "unknown key <" << name << ">";
        i = close + 1;
    }
}

// Scripts keys by name and counts them: with record_screens on, a screen is
// recorded at every key read, so the count before a script is the index of the
// screen at which the program reads its first key.
struct CountedKeys {
    std::size_t queued = 0;

    // Queues the keys of script; returns the index of the recorded screen at
    // which the program reads the first of them.
    std::size_t type(Platform& p, std::string_view script) {
        const std::size_t at = queued;
        const std::size_t before = p.keys.size();
        script_named_keys(p, script);
        queued += p.keys.size() - before;
        return at;
    }
};
