// The one-field text editor, in its steps: the key, the click, the row ends
// and the screen update, over a record of the field being edited.
#include "toolkit/field_editor.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/text_routines.h"

// The field editor's help: the form that holds the fields shows it.
namespace {
constexpr std::string_view kNoRoom = "the form's help has no room for it";
constexpr std::string_view kFormTells = "the form's own row tells what leaving by it does";
}  // namespace

// clang-format off
const std::array<KeyRow<FieldAction>, 15> FIELD_KEYS = {{
    {extended_key(scans::HOME), FieldAction::home, "<Home>", "", "Home"},
    {extended_key(scans::END), FieldAction::end, "<End>", "", "End"},
    {extended_key(scans::LEFT), FieldAction::left, "", kNoRoom, "Left"},
    {extended_key(scans::RIGHT), FieldAction::right, "", kNoRoom, "Right"},
    {{keys::BACKSPACE, 0}, FieldAction::backspace, "<Backspace>", "", "Backspace"},
    {extended_key(scans::DELETE), FieldAction::erase, "", kNoRoom, "Delete"},
    {extended_key(scans::INSERT), FieldAction::toggle_insert, "", kNoRoom, "Insert toggles insert mode"},
    // Printable ASCII, 0x7F, and the code page's letters and signs from 0x80 up.
    {{' ', 0}, FieldAction::type, "", "typing needs no telling", "", 0xFF},
    {extended_key(scans::UNSHOWABLE), FieldAction::refuse, "", "the bell tells of it", ""},
    {{keys::ENTER, 0}, FieldAction::leave, "<Enter>", "", ""},
    {{keys::ESC, 0}, FieldAction::leave, "<Escape>", "", ""},
    {extended_key(scans::UP), FieldAction::leave, "", kFormTells, ""},
    {extended_key(scans::DOWN), FieldAction::leave, "", kFormTells, ""},
    {extended_key(scans::PGUP), FieldAction::leave, "<PgUp>", "", ""},
    {extended_key(scans::PGDN), FieldAction::leave, "<PgDn>", "", ""},
}};
// clang-format on

namespace {

// The code field_edit returns for a key that leaves: the key code of Enter
// and Esc, the scan code of the others.
uint8_t exit_code(Keystroke key) {
    return key.key == keys::EXTENDED ? key.scan : key.key;
}

}  // namespace

void field_paint(Toolkit& tk, int16_t column, int16_t row, int16_t width, uint8_t attr) {
    if (width < 1) return;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(width), MAX_WRITE_TEXT);
    const uint8_t kept = tk.cfg.cur_attr;
    tk.cfg.cur_attr = attr;
    const std::string blanks(count, ' ');
    int16_t col = column;
    int16_t r = row;
    win_write(tk, col, r, blanks);
    tk.cfg.cur_attr = kept;
}

namespace {

// One field being edited: its text split at the cursor, where it starts, where
// the cursor stands, and the insert flag.
struct FieldEdit {
    std::string left;   // before the cursor
    std::string right;  // from the cursor on
    std::size_t limit = 0;  // the longest text the user may build
    int16_t width = 0;      // the field's width
    int16_t start_col = 0;
    int16_t start_row = 0;
    int16_t col = 0;
    int16_t row = 0;
    int16_t win_width = 0;
    bool insert = false;
};

// How the screen follows a key.
enum class Update { none, move, close_gap, typed };

// Shows the text with the cursor at the split, from the field's start.
void show_field(Toolkit& tk, FieldEdit& f) {
    win_print(tk, f.start_col, f.start_row, f.left);
    win_where(tk, f.col, f.row);
    win_print_here(tk, f.right);
    win_goto(tk, f.col, f.row);
}

// Puts the cursor on the character under a click in the field (at most just
// after the text). The field's cells, counted from its first one, run on over
// the row ends as the text does.
void place_at_click(Toolkit& tk, FieldEdit& f, long offset) {
    std::string whole = f.left + f.right;
    const std::size_t at = std::min(static_cast<std::size_t>(offset), whole.size());
    f.left = whole.substr(0, at);
    f.right = whole.substr(at);
    const long place = static_cast<long>(f.start_row - 1) * f.win_width + (f.start_col - 1) + static_cast<long>(at);
    f.col = static_cast<int16_t>(place % f.win_width + 1);
    f.row = static_cast<int16_t>(place / f.win_width + 1);
    win_goto(tk, f.col, f.row);
}

// A mouse event: a click in the field places the cursor; a click elsewhere
// that `leaves_on` accepts ends the edit (true), with the right part trimmed
// as every key trims it.
bool take_click(Toolkit& tk, FieldEdit& f, const MouseEvent& event, bool right_was_empty,
                const FieldLeave& leaves_on) {
    if (!is_click(event)) return false;
    const std::optional<WindowCell> cell = mouse_in_current_window(tk, event);
    if (!cell || f.win_width < 1) return false;
    const long offset = static_cast<long>(cell->row - f.start_row) * f.win_width + (cell->col - f.start_col);
    const bool in_field = offset >= 0 && offset < std::max<long>(f.width, 1);
    if (!in_field) {
        if (!leaves_on || !leaves_on(*cell)) return false;
        if (!right_was_empty) text_trim_right(f.right);
        return true;
    }
    if (!right_was_empty) text_trim_right(f.right);
    place_at_click(tk, f, offset);
    return false;
}

// A typed character: inserted or typed over where there is room, else the bell.
Update type_character(Toolkit& tk, FieldEdit& f, uint8_t key) {
    const bool room = f.insert ? f.left.size() + f.right.size() < f.limit : f.left.size() < f.limit;
    if (!room) {
        toolkit_beep(tk);
        return Update::none;
    }
    if (!f.insert && !f.right.empty()) f.right.erase(0, 1);
    f.left.push_back(static_cast<char>(key));
    ++f.col;
    return Update::typed;
}

// What one key's action does to the text and the cursor. End writes the rest
// of the text at the cursor and moves after it at once.
Update apply_action(Toolkit& tk, FieldEdit& f, FieldAction action, uint8_t key) {
    switch (action) {
        case FieldAction::type:
            return type_character(tk, f, key);
        case FieldAction::backspace: {
            if (f.left.empty()) return Update::none;
            std::string dropped;
            text_cut_tail(dropped, f.left, 1);
            --f.col;
            return Update::close_gap;
        }
        case FieldAction::left: {
            if (f.left.empty()) return Update::none;
            std::string moved;
            text_cut_tail(moved, f.left, 1);
            f.right.insert(0, moved);
            --f.col;
            return Update::move;
        }
        case FieldAction::home:
            if (f.left.empty()) return Update::none;
            f.right.insert(0, f.left);
            f.left.clear();
            f.col = f.start_col;
            f.row = f.start_row;
            return Update::move;
        case FieldAction::end:
            win_print(tk, f.col, f.row, f.right);
            win_where(tk, f.col, f.row);
            f.left += f.right;
            f.right.clear();
            return Update::none;
        case FieldAction::right:
            if (f.right.empty()) return Update::none;
            f.left.push_back(f.right.front());
            f.right.erase(0, 1);
            ++f.col;
            return Update::move;
        case FieldAction::erase:
            if (f.right.empty()) return Update::none;
            f.right.erase(0, 1);
            return Update::close_gap;
        case FieldAction::refuse:
            toolkit_beep(tk);
            return Update::none;
        case FieldAction::toggle_insert:
        case FieldAction::leave:
            return Update::none;
    }
    return Update::none;
}

// Across row ends: the start row stops at column 1, a later row goes on at the
// end of the row above; past the right edge, the next row.
void wrap_cursor(FieldEdit& f) {
    if (f.col < 1) {
        if (f.row == f.start_row) {
            f.col = 1;
        } else {
            f.col = f.win_width;
            --f.row;
        }
    } else if (f.col > f.win_width) {
        f.col = 1;
        ++f.row;
    }
}

// Brings the screen up to date after a key.
void redraw(Toolkit& tk, FieldEdit& f, Update update) {
    switch (update) {
        case Update::none:
            break;
        case Update::move:
            win_goto(tk, f.col, f.row);
            break;
        case Update::close_gap: {
            // The tail shifts left by one and its old last cell is blanked.
            win_goto(tk, f.col, f.row);
            int16_t col = f.col;
            int16_t row = f.row;
            win_write(tk, col, row, f.right + ' ');
            break;
        }
        case Update::typed: {
            const char typed = f.left.back();
            win_print_here(tk, std::string_view(&typed, 1));
            win_where(tk, f.col, f.row);
            if (f.insert) {
                // The tail shifts right by one.
                int16_t col = f.col;
                int16_t row = f.row;
                win_write(tk, col, row, f.right);
            }
            break;
        }
    }
}

}  // namespace

uint8_t field_edit(Toolkit& tk, std::string& text, int16_t width, int16_t start_pos, uint8_t attr,
                   const FieldLeave& leaves_on) {
    ScreenConfig& cfg = tk.cfg;
    const uint8_t kept_attr = cfg.cur_attr;
    cfg.cur_attr = attr;

    FieldEdit f;
    // The longest text the user may build: the field's width, and never more
    // than one half of the editor holds.
    f.limit = static_cast<std::size_t>(std::clamp<int16_t>(width, 0, MAX_FIELD_TEXT));
    f.width = width;
    win_where(tk, f.start_col, f.start_row);
    field_paint(tk, f.start_col, f.start_row, width, attr);
    f.win_width = static_cast<int16_t>(view_width(cfg));
    f.right = text.substr(0, std::min(text.size(), f.limit));
    text_cut_head(f.left, f.right, std::max<int>(start_pos, 0));
    show_field(tk, f);

    uint8_t code = keys::ESC;
    for (;;) {
        const bool right_was_empty = f.right.empty();
        const Input input = read_key(tk);
        if (input.mouse) {
            if (take_click(tk, f, *input.mouse, right_was_empty, leaves_on)) {
                code = FIELD_CLICKED;
                break;
            }
            continue;
        }
        const Keystroke key = input.key;
        const std::optional<FieldAction> action = bound_action<FieldAction>(FIELD_KEYS, key);
        if (action == FieldAction::toggle_insert) {
            f.insert = !f.insert;
            cursor_set_type(tk, f.insert ? CURSOR_BLOCK : CURSOR_NORMAL);
        }
        if (!right_was_empty) text_trim_right(f.right);
        if (action == FieldAction::leave) {
            code = exit_code(key);
            break;
        }
        const Update update = action ? apply_action(tk, f, *action, key.key) : Update::none;
        wrap_cursor(f);
        redraw(tk, f, update);
    }

    text = f.left + f.right;
    cursor_set_type(tk, CURSOR_NORMAL);
    cfg.cur_attr = kept_attr;
    return code;
}
