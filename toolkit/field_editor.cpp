#include "toolkit/field_editor.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/text_routines.h"

namespace {

bool is_exit_key(uint8_t key, uint8_t scan, bool printable) {
    if (key == keys::ESC || key == keys::ENTER) return true;
    if (printable) return false;
    return scan == scans::UP || scan == scans::DOWN || scan == scans::PGUP || scan == scans::PGDN;
}

uint8_t exit_code(uint8_t key, uint8_t scan) {
    if (key == keys::ESC || key == keys::ENTER) return key;
    return scan;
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

uint8_t field_edit(Toolkit& tk, std::string& text, int16_t width, int16_t start_pos, uint8_t attr,
                   const FieldLeave& leaves_on) {
    ScreenConfig& cfg = tk.cfg;
    const uint8_t kept_attr = cfg.cur_attr;
    cfg.cur_attr = attr;

    // The longest text the user may build: the field's width, and never more
    // than one half of the editor holds.
    const std::size_t limit = static_cast<std::size_t>(std::clamp<int16_t>(width, 0, MAX_FIELD_TEXT));

    int16_t start_col = 0;
    int16_t start_row = 0;
    win_where(tk, start_col, start_row);
    int16_t col = start_col;
    int16_t row = start_row;
    field_paint(tk, start_col, start_row, width, attr);
    const int16_t win_width = static_cast<int16_t>(cfg.view_right - cfg.view_left + 1);

    std::string left;
    std::string right = text.substr(0, std::min(text.size(), limit));
    text_cut_head(left, right, std::max<int>(start_pos, 0));

    win_print(tk, start_col, start_row, left);
    win_where(tk, col, row);
    win_print_here(tk, right);
    win_goto(tk, col, row);

    bool insert = false;
    uint8_t code = keys::ESC;
    for (;;) {
        const bool right_was_empty = right.empty();
        const Input input = read_input(tk);
        if (input.mouse) {
            if (!is_click(*input.mouse)) continue;
            const std::optional<WindowCell> cell = mouse_in_current_window(tk, *input.mouse);
            if (!cell || win_width < 1) continue;
            // The field's cells, counted from its first one, run on over the
            // row ends as the text does.
            const long offset =
                static_cast<long>(cell->row - start_row) * win_width + (cell->col - start_col);
            const bool in_field = offset >= 0 && offset < std::max<long>(width, 1);
            if (!in_field) {
                if (leaves_on && leaves_on(*cell)) {
                    if (!right_was_empty) text_trim_right(right);
                    code = FIELD_CLICKED;
                    break;
                }
                continue;
            }
            if (!right_was_empty) text_trim_right(right);
            std::string whole = left + right;
            const std::size_t at = std::min(static_cast<std::size_t>(offset), whole.size());
            left = whole.substr(0, at);
            right = whole.substr(at);
            const long place =
                static_cast<long>(start_row - 1) * win_width + (start_col - 1) + static_cast<long>(at);
            col = static_cast<int16_t>(place % win_width + 1);
            row = static_cast<int16_t>(place / win_width + 1);
            win_goto(tk, col, row);
            continue;
        }
        auto [key, scan] = input.key;
        // Key codes from 0x80 up count as negative, so never as printable.
        const bool printable = key >= 0x20 && key <= 0x7F;

        if (!printable && scan == scans::INSERT) {
            insert = !insert;
            cursor_set_type(tk, insert ? CURSOR_BLOCK : CURSOR_NORMAL);
        }
        if (!right_was_empty) text_trim_right(right);

        if (is_exit_key(key, scan, printable)) {
            code = exit_code(key, scan);
            break;
        }

        enum class Update { none, move, close_gap, typed };
        Update update = Update::none;

        if (printable) {
            const bool room = insert ? left.size() + right.size() < limit : left.size() < limit;
            if (room) {
                if (!insert && !right.empty()) right.erase(0, 1);
                left.push_back(static_cast<char>(key));
                ++col;
                update = Update::typed;
            } else {
                toolkit_beep(tk);
            }
        } else if (key == keys::BACKSPACE) {
            if (!left.empty()) {
                left.pop_back();
                --col;
                update = Update::close_gap;
            }
        } else if (key == 0) {
            switch (scan) {
                case scans::LEFT:
                    if (!left.empty()) {
                        right.insert(right.begin(), left.back());
                        left.pop_back();
                        --col;
                        update = Update::move;
                    }
                    break;
                case scans::HOME:
                    if (!left.empty()) {
                        right.insert(0, left);
                        left.clear();
                        col = start_col;
                        row = start_row;
                        update = Update::move;
                    }
                    break;
                case scans::END:
                    win_print(tk, col, row, right);
                    win_where(tk, col, row);
                    left += right;
                    right.clear();
                    break;
                case scans::RIGHT:
                    if (!right.empty()) {
                        left.push_back(right.front());
                        right.erase(0, 1);
                        ++col;
                        update = Update::move;
                    }
                    break;
                case scans::DELETE:
                    if (!right.empty()) {
                        right.erase(0, 1);
                        update = Update::close_gap;
                    }
                    break;
                default:
                    break;
            }
        }

        // Across row ends: the start row stops at column 1, a later row goes
        // on at the end of the row above; past the right edge, the next row.
        if (col < 1) {
            if (row == start_row) {
                col = 1;
            } else {
                col = win_width;
                --row;
            }
        } else if (col > win_width) {
            col = 1;
            ++row;
        }

        switch (update) {
            case Update::none:
                break;
            case Update::move:
                win_goto(tk, col, row);
                break;
            case Update::close_gap: {
                win_goto(tk, col, row);
                int16_t c = col;
                int16_t r = row;
                win_write(tk, c, r, right + ' ');
                break;
            }
            case Update::typed: {
                const char typed = left.back();
                win_print_here(tk, std::string_view(&typed, 1));
                win_where(tk, col, row);
                if (insert) {
                    int16_t c = col;
                    int16_t r = row;
                    win_write(tk, c, r, right);
                }
                break;
            }
        }
    }

    text = left + right;
    cursor_set_type(tk, CURSOR_NORMAL);
    cfg.cur_attr = kept_attr;
    return code;
}
