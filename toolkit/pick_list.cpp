// The pick list: a light bar over a list of items in the current window, with
// type-ahead that finds an item by the text typed without going through the
// whole list for each letter.
#include "toolkit/pick_list.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/text_routines.h"

namespace {

std::size_t leading_blanks(std::string_view item) {
    std::size_t n = 0;
    while (n < item.size() && item[n] == ' ') ++n;
    return n;
}

std::string_view after_blanks(std::string_view item) {
    return item.substr(leading_blanks(item));
}

// a before b, letters compared without regard to case (as type-ahead matches
// them), other bytes by value; a text before every longer text it begins.
int compare_nocase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ascii_upper(a[i]));
        const auto y = static_cast<unsigned char>(ascii_upper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Finds the first item, in list order, whose text after its leading blanks
// begins with a prefix, letters compared without regard to case. The items
// are kept in the order of their texts, where those that begin with a prefix
// stand together, found by two binary searches; a tree of least indices over
// that order gives the first of them in list order. Long lists (a folder of
// many files) stay quick to type into this way, where a scan of every item
// for every letter does not.
class PrefixIndex {
  public:
    explicit PrefixIndex(std::span<const std::string_view> items) : items_(items) {
        const std::size_t n = items.size();
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return compare_nocase(text(a), text(b)) < 0;
        });
        least_.assign(2 * n, INT_MAX);
        for (std::size_t i = 0; i < n; ++i) least_[n + i] = order[i];
        for (std::size_t i = n - 1; i >= 1 && i < n; --i) least_[i] = std::min(least_[2 * i], least_[2 * i + 1]);
    }

    // The first item that begins with prefix, or -1.
    int first_with(std::string_view prefix) const {
        const std::size_t n = items_.size();
        const auto text_at = [&](std::size_t k) { return text(least_[n + k]); };
        std::size_t lo = 0;
        std::size_t hi = n;
        // The first text not before the prefix ...
        for (std::size_t count = hi - lo; count > 0;) {
            const std::size_t half = count / 2;
            if (compare_nocase(text_at(lo + half), prefix) < 0) {
                lo += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        // ... and the first after lo that does not begin with it (from lo on,
        // the texts that begin with the prefix come first).
        std::size_t end = lo;
        for (std::size_t count = hi - lo; count > 0;) {
            const std::size_t half = count / 2;
            const std::string_view t = text_at(end + half);
            if (text_find_nocase(t.substr(0, std::min(t.size(), prefix.size())), prefix) == 0) {
                end += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return least_in(lo, end);
    }

  private:
    std::string_view text(int i) const { return after_blanks(items_[static_cast<std::size_t>(i)]); }

    // The least item index among order positions [lo, hi); -1 for none.
    int least_in(std::size_t lo, std::size_t hi) const {
        const std::size_t n = items_.size();
        int found = INT_MAX;
        for (lo += n, hi += n; lo < hi; lo /= 2, hi /= 2) {
            if (lo % 2 == 1) found = std::min(found, least_[lo++]);
            if (hi % 2 == 1) found = std::min(found, least_[--hi]);
        }
        return found == INT_MAX ? -1 : found;
    }

    std::span<const std::string_view> items_;
    // A tree over the items in the order of their texts: entry n + k is the
    // item at position k, entry i below n the least of entries 2i and 2i + 1.
    std::vector<int> least_;
};

struct PickState {
    std::span<const std::string_view> items;
    int last = 0;
    int page = 1;
    int top_item = 0;
    int sel = 0;
    std::string prefix;
    std::size_t match_pos = 0;  // in the selected item, just after the matched part
    std::optional<PrefixIndex> index;  // built at the first letter typed

    int find_prefix(std::string_view text) {
        if (!index) index.emplace(items);
        return index->first_with(text);
    }
};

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

// Type-ahead with one printable key; returns whether the page must be redrawn.
bool type_ahead(Toolkit& tk, PickState& st, char key) {
    const int previous = st.sel;
    if (st.prefix.empty()) {
        const int found = st.find_prefix(std::string_view(&key, 1));
        if (found >= 0) {
            st.prefix.assign(1, key);
            st.sel = found;
            st.match_pos = leading_blanks(st.items[static_cast<std::size_t>(found)]) + 1;
        }
    } else {
        const std::string_view item = st.items[static_cast<std::size_t>(st.sel)];
        if (st.match_pos < item.size() && ascii_upper(item[st.match_pos]) == ascii_upper(key)) {
            st.prefix.push_back(key);
            ++st.match_pos;
        } else {
            st.prefix.push_back(key);
            const int found = st.find_prefix(st.prefix);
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

// The arrows move the bar a row, scrolling at the window's edges; the page
// keys move the page and keep the bar's row. Whether the page must be redrawn.
bool move_bar(Toolkit& tk, PickState& st, PickAction action) {
    const int row = st.sel - st.top_item + 1;
    switch (action) {
        case PickAction::down:
            if (st.sel >= st.last) return false;
            paint_row(tk, st, st.sel, false);
            if (row >= st.page) {
                win_scroll_up(tk, 1);
                ++st.top_item;
            }
            ++st.sel;
            paint_row(tk, st, st.sel, true);
            return false;
        case PickAction::up:
            if (st.sel <= 0) return false;
            paint_row(tk, st, st.sel, false);
            if (row <= 1) {
                win_scroll_down(tk, 1);
                --st.top_item;
            }
            --st.sel;
            paint_row(tk, st, st.sel, true);
            return false;
        case PickAction::next_page: {
            if (st.top_item == st.last) return false;
            const int offset = st.sel - st.top_item;
            st.top_item += st.page;
            st.sel = st.top_item + offset;
            st.top_item = std::min(st.top_item, st.last);
            st.sel = std::min(st.sel, st.last);
            return true;
        }
        case PickAction::previous_page: {
            if (st.top_item == 0) return false;
            const int offset = st.sel - st.top_item;
            st.top_item -= st.page;
            st.sel = st.top_item + offset;
            if (st.top_item < 0) {
                st.top_item = 0;
                st.sel = offset;
            }
            return true;
        }
        case PickAction::type_ahead:
        case PickAction::choose:
        case PickAction::leave:
            return false;
    }
    return false;
}

}  // namespace

// The list shows no help of its own: each row says so.
constexpr std::string_view kNoHelp = "the list shows no help";

// clang-format off
const std::array<KeyRow<PickAction>, 7> PICK_KEYS = {{
    {extended_key(scans::DOWN), PickAction::down, "", kNoHelp, "Up/Down/PgUp/PgDn move"},
    {extended_key(scans::UP), PickAction::up, "", kNoHelp, ""},
    {extended_key(scans::PGDN), PickAction::next_page, "", kNoHelp, ""},
    {extended_key(scans::PGUP), PickAction::previous_page, "", kNoHelp, ""},
    {{' ', 0}, PickAction::type_ahead, "", kNoHelp, "letters jump to the first item that begins with them", '~'},
    {{keys::ENTER, 0}, PickAction::choose, "", kNoHelp, "Enter chooses"},
    {{keys::ESC, 0}, PickAction::leave, "", kNoHelp, "Esc leaves"},
}};
// clang-format on

int pick_list(Toolkit& tk, std::span<const std::string_view> items) {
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

        const Input input = read_key(tk);
        auto [key, scan] = input.key;
        if (input.mouse) {
            const std::optional<Keystroke> as_key = mouse_as_key(tk, st, *input.mouse);
            if (!as_key) continue;
            key = as_key->key;
            scan = as_key->scan;
        }

        const std::optional<PickAction> action = bound_action<PickAction>(PICK_KEYS, Keystroke{key, scan});
        if (action == PickAction::type_ahead) {
            redraw = type_ahead(tk, st, static_cast<char>(key));
            continue;
        }

        st.prefix.clear();
        if (!action) continue;
        if (*action == PickAction::choose || *action == PickAction::leave) {
            cfg.cur_attr = cfg.normal_attr;
            cursor_set_shape(tk, shape_start, shape_end);
            return *action == PickAction::choose ? st.sel : PICK_NONE;
        }
        redraw = move_bar(tk, st, *action);
    }
}
