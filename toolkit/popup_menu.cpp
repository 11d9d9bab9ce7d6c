#include "toolkit/popup_menu.h"

#include <optional>

#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace {

// The menu looks for its end row among the first ten rows only.
constexpr std::size_t kMenuRowsSearched = 10;

int16_t count_items(std::span<const MenuItem> table) {
    std::size_t n = 0;
    while (n < kMenuRowsSearched && n < table.size() && !table[n].text.empty()) ++n;
    return static_cast<int16_t>(n);
}

void draw_bar(Toolkit& tk, std::span<const MenuItem> table, int16_t count, int16_t current, uint8_t normal,
              uint8_t highlight) {
    int16_t col = 1;
    for (int16_t i = 0; i < count; ++i) {
        tk.cfg.cur_attr = i == current ? highlight : normal;
        win_print(tk, col, 1, table[static_cast<std::size_t>(i)].text);
        col = static_cast<int16_t>(col +
                                   static_cast<int16_t>(table[static_cast<std::size_t>(i)].text.size()) + 3);
    }
}

// The caption under a press on the menu's first row, as draw_bar lays the
// captions out; nothing for a press elsewhere. The second press of a double
// click is passed over: the first one chose already, and it must not reach a
// window that the choice opened.
std::optional<int16_t> caption_at(const Toolkit& tk, std::span<const MenuItem> table, int16_t count,
                                  const MouseEvent& event) {
    if (event.action != MouseAction::press) return std::nullopt;
    const std::optional<WindowCell> cell = mouse_in_current_window(tk, event);
    if (!cell || cell->row != 1) return std::nullopt;
    int col = 1;
    for (int16_t i = 0; i < count; ++i) {
        const auto width = static_cast<int>(table[static_cast<std::size_t>(i)].text.size());
        if (cell->col >= col && cell->col < col + width) return i;
        col += width + 3;
    }
    return std::nullopt;
}

}  // namespace

int16_t menu_run(Toolkit& tk, std::span<const MenuItem> table, uint8_t normal, uint8_t highlight) {
    ScreenConfig& cfg = tk.cfg;
    const bool entry_caps = cfg.caps_emphasis;
    const int16_t entry_window = cfg.cur_window;

    win_clear(tk);
    cursor_set_type(tk, CURSOR_HIDDEN);

    const int16_t count = count_items(table);
    if (count == 0) return MENU_ESCAPED;  // nothing to choose from

    int16_t current = 0;
    bool chosen = false;
    for (;;) {
        cfg.caps_emphasis = !chosen;
        draw_bar(tk, table, count, current, normal, highlight);

        const MenuItem& item = table[static_cast<std::size_t>(current)];
        if (!item.help.empty()) {
            cfg.cur_attr = normal;
            cfg.caps_emphasis = false;
            win_clear_eol(tk, 1, 2);
            win_print(tk, 1, 2, item.help);
        }

        if (chosen) {
            if (!item.action) return item.quit_value;
            const int16_t result = item.action();
            win_activate(tk, entry_window);
            win_clear_eol(tk, 1, 1);
            chosen = false;
            // A key or mouse event that came while the action ran is dropped.
            if (platform_key_waiting(*tk.platform)) read_input(tk);
            if (result != MENU_CONTINUE) {
                cfg.caps_emphasis = entry_caps;
                return result;
            }
            continue;
        }

        const Input input = read_input(tk);
        if (input.mouse) {
            if (const std::optional<int16_t> hit = caption_at(tk, table, count, *input.mouse)) {
                current = *hit;
                chosen = true;
            }
            continue;
        }
        auto [key, scan] = input.key;
        if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');

        if (scan == scans::RIGHT) ++current;
        if (scan == scans::LEFT) --current;
        if (current >= count) current = 0;
        if (current < 0) current = static_cast<int16_t>(count - 1);

        if (key == keys::ENTER) chosen = true;

        // Hotkeys: the first caption holding the (upper-cased) key code.
        if (key != 0 && key != ' ') {
            bool found = false;
            for (int16_t i = 0; i < count && !found; ++i) {
                for (char c : table[static_cast<std::size_t>(i)].text) {
                    if (static_cast<uint8_t>(c) == key) {
                        found = true;
                        break;
                    }
                }
                if (found) {
                    current = i;
                    chosen = true;
                }
            }
        }

        if (key == keys::ESC) {
            cfg.caps_emphasis = entry_caps;
            return MENU_ESCAPED;
        }
    }
}
