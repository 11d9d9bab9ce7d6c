#include "toolkit/pick_list.h"

#include <algorithm>
#include <optional>
#include <string>

#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/text_routines.h"

namespace {

struct PickState {
    std::span<const std::string_view> items;
    int last = 0;
    int page = 1;
    int top_item = 0;
    int sel = 0;
    std::string prefix;
    std::size_t match_pos = 0;  // in the selected item, just after the matched part
};

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::size_t leading_blanks(std::string_view item) {
    std::size_t n = 0;
    while (n < item.size() && item[n] == ' ') ++n;
    return n;
}

void paint_row(Toolkit& tk, const PickState& st, int index, bool lit) {
    tk.cfg.cur_attr = lit ? tk.cfg.highlight_attr : tk.cfg.normal_attr;
    win_print(tk, 1, static_cast<int16_t>(index - st.top_item + 1),
              st.items[static_cast<std::size_t>(index)]);
}

void redraw_page(Toolkit& tk, const PickState& st) {
    draw_offscreen(tk, true);
    win_clear(tk);
    for (int r = 0; r < st.page && st.top_item + r <= st.last; ++r) {
        paint_row(tk, st, st.top_item + r, st.top_item + r == st.sel);
    }
    draw_offscreen(tk, false);
}

// Finds the item that begins (after its blanks) with the prefix; -1 if none.
int find_prefix(const PickState& st, std::string_view prefix) {
    for (int i = 0; i <= st.last; ++i) {
        const std::string_view item = st.items[static_cast<std::size_t>(i)];
        if (text_find_nocase(item.substr(leading_blanks(item)), prefix) == 0) return i;
    }
    return -1;
}

// Type-ahead with one printable key; returns whether the page must be redrawn.
bool type_ahead(Toolkit& tk, PickState& st, char key) {
    const int previous = st.sel;
    if (st.prefix.empty()) {
        for (int i = 0; i <= st.last; ++i) {
            const std::string_view item = st.items[static_cast<std::size_t>(i)];
            const std::size_t first = leading_blanks(item);
            if (first < item.size() && upper_ascii(item[first]) == upper_ascii(key)) {
                st.prefix.assign(1, key);
                st.sel = i;
                st.match_pos = first + 1;
                break;
            }
        }
    } else {
        const std::string_view item = st.items[static_cast<std::size_t>(st.sel)];
        if (st.match_pos < item.size() && upper_ascii(item[st.match_pos]) == upper_ascii(key)) {
            st.prefix.push_back(key);
            ++st.match_pos;
        } else {
            st.prefix.push_back(key);
            const int found = find_prefix(st, st.prefix);
            if (found >= 0) {
                const std::string_view hit = st.items[static_cast<std::size_t>(found)];
                st.sel = found;
                st.match_pos = leading_blanks(hit) + st.prefix.size();
            } else {
                st.prefix.clear();
            }
        }
    }

    if (st.sel < st.top_item || st.sel > st.top_item + st.page - 1) {
        st.top_item = std::max(st.sel - (previous - st.top_item), 0);
        return true;
    }
    paint_row(tk, st, previous, false);
    paint_row(tk, st, st.sel, true);
    return false;
}

// What a mouse event does, as the key that does the same (list_mouse): a
// press on a row lights that row and is Enter on it; a press off the rows
// only empties the type-ahead prefix, as a key without a meaning would.
std::optional<Keystroke> mouse_as_key(Toolkit& tk, PickState& st, const MouseEvent& event) {
    if (event.action == MouseAction::press) st.prefix.clear();
    const ListMouse action = list_mouse(tk, event, ClickChooses::press);
    if (!action.row) return action.key;
    const int index = st.top_item + *action.row - 1;
    if (*action.row > st.page || index > st.last) return std::nullopt;
    if (index != st.sel) {
        paint_row(tk, st, st.sel, false);
        st.sel = index;
        paint_row(tk, st, st.sel, true);
    }
    return action.key;
}

}  // namespace

int16_t pick_list(Toolkit& tk, std::span<const std::string_view> items) {
    ScreenConfig& cfg = tk.cfg;
    if (items.empty()) return PICK_NONE;  // nothing to choose from

    PickState st;
    st.items = items;
    st.last = static_cast<int>(items.size()) - 1;
    st.page = std::max(cfg.view_bottom - cfg.view_top + 1, 1);
    cfg.cur_attr = cfg.normal_attr;

    int16_t shape_start = 0;
    int16_t shape_end = 0;
    cursor_get_shape(tk, shape_start, shape_end);
    cursor_set_type(tk, CURSOR_HIDDEN);

    bool redraw = true;
    for (;;) {
        if (redraw) {
            redraw_page(tk, st);
            redraw = false;
        }

        const Input input = read_input(tk);
        auto [key, scan] = input.key;
        if (input.mouse) {
            const std::optional<Keystroke> as_key = mouse_as_key(tk, st, *input.mouse);
            if (!as_key) continue;
            key = as_key->key;
            scan = as_key->scan;
        }

        if (key >= 0x20 && key <= 0x7E) {
            redraw = type_ahead(tk, st, static_cast<char>(key));
            continue;
        }

        st.prefix.clear();
        if (key == keys::ENTER || key == keys::ESC) {
            cfg.cur_attr = cfg.normal_attr;
            cursor_set_shape(tk, shape_start, shape_end);
            return key == keys::ENTER ? static_cast<int16_t>(st.sel) : PICK_NONE;
        }
        if (key != 0) continue;

        const int row = st.sel - st.top_item + 1;
        switch (scan) {
            case scans::DOWN:
                if (st.sel >= st.last) break;
                paint_row(tk, st, st.sel, false);
                if (row >= st.page) {
                    win_scroll_up(tk, 1);
                    ++st.top_item;
                }
                ++st.sel;
                paint_row(tk, st, st.sel, true);
                break;
            case scans::UP:
                if (st.sel <= 0) break;
                paint_row(tk, st, st.sel, false);
                if (row <= 1) {
                    win_scroll_down(tk, 1);
                    --st.top_item;
                }
                --st.sel;
                paint_row(tk, st, st.sel, true);
                break;
            case scans::PGDN:
                if (st.top_item == st.last) break;
                {
                    const int offset = st.sel - st.top_item;
                    st.top_item += st.page;
                    st.sel = st.top_item + offset;
                    st.top_item = std::min(st.top_item, st.last);
                    st.sel = std::min(st.sel, st.last);
                }
                redraw = true;
                break;
            case scans::PGUP:
                if (st.top_item == 0) break;
                {
                    const int offset = st.sel - st.top_item;
                    st.top_item -= st.page;
                    st.sel = st.top_item + offset;
                    if (st.top_item < 0) {
                        st.top_item = 0;
                        st.sel = offset;
                    }
                }
                redraw = true;
                break;
            default:
                break;
        }
    }
}
