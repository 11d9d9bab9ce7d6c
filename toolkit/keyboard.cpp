#include "toolkit/keyboard.h"

#include "toolkit/window_stack.h"

namespace {

Input read_one_input(Toolkit& tk) {
    MouseEvent mouse;
    const int first = platform_input_read(*tk.platform, mouse);
    if (first == PLATFORM_INPUT_MOUSE) return Input{{}, mouse};
    if (first == PLATFORM_INPUT_ENDED) return Input{{keys::ESC, 0}, std::nullopt};
    if (first != keys::EXTENDED) return Input{{static_cast<uint8_t>(first), 0}, std::nullopt};
    // Extended key: its scan code follows. Input ending in between reads as Esc.
    const int second = platform_key_read(*tk.platform);
    if (second == PLATFORM_INPUT_ENDED) return Input{{keys::ESC, 0}, std::nullopt};
    return Input{{keys::EXTENDED, static_cast<uint8_t>(second)}, std::nullopt};
}

// Whether a mouse event goes to the windows as they stand. A press notes
// them; the double click that takes the place of a second press goes only
// where its first press went, so a choice that opened a window (a list's
// row, a menu's caption) is not followed by a click in that window.
bool reaches_windows_as_they_stand(Toolkit& tk, const MouseEvent& event) {
    if (event.action == MouseAction::press) tk.windows_at_press = tk.window_changes;
    if (event.action != MouseAction::double_click) return true;
    return tk.windows_at_press == tk.window_changes;
}

}  // namespace

Input read_key(Toolkit& tk) {
    for (;;) {
        const Input in = read_one_input(tk);
        if (!in.mouse || reaches_windows_as_they_stand(tk, *in.mouse)) return in;
    }
}

std::optional<WindowCell> mouse_in_current_window(const Toolkit& tk, const MouseEvent& event) {
    const ScreenConfig& cfg = tk.cfg;
    const int col = event.col + 1;  // 1-based absolute, as the windows keep it
    const int row = event.row + 1;
    if (col < cfg.view_left || col > cfg.view_right || row < cfg.view_top || row > cfg.view_bottom)
        return std::nullopt;
    const int16_t place = win_stack_find(tk, cfg.cur_window);
    if (place == NO_WINDOW) return std::nullopt;
    for (int i = place + 1; i <= cfg.top_index && i < WINDOW_SLOTS; ++i) {
        const int16_t id = stacked_id(cfg, i);
        if (id < 0 || id >= WINDOW_SLOTS) continue;
        if (win_outline_covers(window_at(tk, id), col, row)) return std::nullopt;
    }
    return WindowCell{static_cast<int16_t>(col - cfg.view_left + 1),
                      static_cast<int16_t>(row - cfg.view_top + 1)};
}

bool is_click(const MouseEvent& event) {
    return event.action == MouseAction::press || event.action == MouseAction::double_click;
}

ListMouse list_mouse(const Toolkit& tk, const MouseEvent& event, ClickChooses chooses) {
    switch (event.action) {
        case MouseAction::release:
            return {};
        case MouseAction::wheel_up:
            return {Keystroke{keys::EXTENDED, scans::UP}, std::nullopt};
        case MouseAction::wheel_down:
            return {Keystroke{keys::EXTENDED, scans::DOWN}, std::nullopt};
        case MouseAction::press:
        case MouseAction::double_click:
            break;
    }
    const bool chosen = event.action == MouseAction::press ? chooses == ClickChooses::press
                                                           : chooses == ClickChooses::double_click;
    if (event.action == MouseAction::double_click && !chosen) return {};
    const std::optional<WindowCell> cell = mouse_in_current_window(tk, event);
    if (!cell) return {};
    ListMouse out;
    out.row = cell->row;
    if (chosen) out.key = Keystroke{keys::ENTER, 0};
    return out;
}

void toolkit_beep(Toolkit& tk) {
    const char bell = static_cast<char>(CONSOLE_BELL);
    platform_console_write(*tk.platform, std::string_view(&bell, 1));
}
