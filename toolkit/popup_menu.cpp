#include "toolkit/popup_menu.h"

#include <optional>

#include "base/ascii_case.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace {

// The menu looks for its end row among the first ten rows only.
constexpr std::size_t kMenuRowsSearched = 10;

// Blanks between two captions on the bar.
constexpr int kCaptionGap = 3;

const MenuItem& item_at(std::span<const MenuItem> table, int i) {
    return table[static_cast<std::size_t>(i)];
}

int caption_width(const MenuItem& item) {
    return static_cast<int>(item.text.size());
}

int16_t count_items(std::span<const MenuItem> table) {
    std::size_t n = 0;
    while (n < kMenuRowsSearched && n < table.size() && !table[n].text.empty()) ++n;
    return static_cast<int16_t>(n);
}

// The item lit on the bar, and whether it was chosen.
struct Bar {
    int16_t current = 0;
    bool chosen = false;
};

void draw_bar(Toolkit& tk, std::span<const MenuItem> table, int16_t count, int16_t current, uint8_t normal,
              uint8_t highlight) {
    int16_t col = 1;
    for (int16_t i = 0; i < count; ++i) {
        tk.cfg.cur_attr = i == current ? highlight : normal;
        win_print(tk, col, 1, item_at(table, i).text);
        col = static_cast<int16_t>(col + caption_width(item_at(table, i)) + kCaptionGap);
    }
}

// The lit item's help on the second row, when it has one, or the note that
// stands in its place until the next key.
void show_help(Toolkit& tk, const MenuItem& item, uint8_t normal) {
    const std::string_view help = tk.menu_note.empty() ? item.help : std::string_view(tk.menu_note);
    if (help.empty()) return;
    tk.cfg.cur_attr = normal;
    tk.cfg.caps_emphasis = false;
    win_clear_eol(tk, 1, 2);
    win_print(tk, 1, 2, help);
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
        const int width = caption_width(item_at(table, i));
        if (cell->col >= col && cell->col < col + width) return i;
        col += width + kCaptionGap;
    }
    return std::nullopt;
}

// The first caption that holds key (upper-cased already), if any.
std::optional<int16_t> hotkey_item(std::span<const MenuItem> table, int16_t count, uint8_t key) {
    for (int16_t i = 0; i < count; ++i) {
        if (item_at(table, i).text.find(static_cast<char>(key)) != std::string_view::npos) return i;
    }
    return std::nullopt;
}

// A key on the bar, as the menu's keys bind it: Left and Right move the light
// round it, Enter chooses the lit item, and a hotkey (upper-cased first)
// chooses the first item whose caption holds it. Returns the key's action.
std::optional<MenuAction> take_key(std::span<const MenuItem> table, int16_t count, Keystroke stroke, Bar& bar) {
    const std::optional<MenuAction> action = bound_action<MenuAction>(MENU_KEYS, stroke);
    if (action == MenuAction::right) ++bar.current;
    if (action == MenuAction::left) --bar.current;
    if (bar.current >= count) bar.current = 0;
    if (bar.current < 0) bar.current = static_cast<int16_t>(count - 1);

    if (action == MenuAction::choose) bar.chosen = true;
    if (action == MenuAction::hotkey) {
        const auto key = static_cast<uint8_t>(ascii_upper(static_cast<char>(stroke.key)));
        if (const std::optional<int16_t> hit = hotkey_item(table, count, key)) bar = Bar{*hit, true};
    }
    return action;
}

// Runs the chosen item's action and makes the menu's window current again;
// returns what the action returned.
int16_t run_action(Toolkit& tk, const MenuItem& item, int16_t menu_window) {
    const int16_t result = item.action();
    win_activate(tk, menu_window);
    win_clear_eol(tk, 1, 1);
    // A key or mouse event that came while the action ran is dropped.
    if (platform_key_waiting(*tk.platform)) read_key(tk);
    return result;
}

}  // namespace

// The menu's help line tells about its items, never its keys: each row says so.
namespace {
constexpr std::string_view kItemHelpOnly = "the help line tells about the items";
}  // namespace

// clang-format off
const std::array<KeyRow<MenuAction>, 6> MENU_KEYS = {{
    {extended_key(scans::LEFT), MenuAction::left, "", kItemHelpOnly, "Left/Right move the bar"},
    {extended_key(scans::RIGHT), MenuAction::right, "", kItemHelpOnly, ""},
    {{keys::ENTER, 0}, MenuAction::choose, "", kItemHelpOnly, "Enter chooses"},
    {{'!', 0}, MenuAction::hotkey, "", kItemHelpOnly, "a capital letter of a caption chooses that item", 0xFF},
    {{keys::ESC, 0}, MenuAction::leave, "", kItemHelpOnly, "Esc leaves the menu"},
    {{0x01, 0}, MenuAction::hotkey, "", kItemHelpOnly, "", 0x1F},
}};
// clang-format on

int16_t menu_run(Toolkit& tk, std::span<const MenuItem> table, uint8_t normal, uint8_t highlight) {
    ScreenConfig& cfg = tk.cfg;
    const bool entry_caps = cfg.caps_emphasis;
    const int16_t entry_window = cfg.cur_window;

    win_clear(tk);
    cursor_set_type(tk, CURSOR_HIDDEN);

    const int16_t count = count_items(table);
    if (count == 0) return MENU_ESCAPED;  // nothing to choose from

    Bar bar;
    for (;;) {
        cfg.caps_emphasis = !bar.chosen;
        draw_bar(tk, table, count, bar.current, normal, highlight);
        const MenuItem& item = item_at(table, bar.current);
        show_help(tk, item, normal);

        if (bar.chosen) {
            if (!item.action) return item.quit_value;
            const int16_t result = run_action(tk, item, entry_window);
            bar.chosen = false;
            if (result != MENU_CONTINUE) {
                cfg.caps_emphasis = entry_caps;
                return result;
            }
            continue;
        }

        const Input input = read_key(tk);
        // A note stays until the next key or click; a release ends nothing.
        if (!input.mouse || input.mouse->action != MouseAction::release) tk.menu_note.clear();
        if (input.mouse) {
            if (const std::optional<int16_t> hit = caption_at(tk, table, count, *input.mouse))
                bar = Bar{*hit, true};
            continue;
        }
        if (take_key(table, count, input.key, bar) == MenuAction::leave) {
            cfg.caps_emphasis = entry_caps;
            return MENU_ESCAPED;
        }
    }
}
