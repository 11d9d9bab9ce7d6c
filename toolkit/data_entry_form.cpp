#include "toolkit/data_entry_form.h"

#include "toolkit/field_editor.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"

namespace {

// The form looks for its end row among the first 1000 rows.
constexpr std::size_t kFormRowsSearched = 1000;

uint8_t colour_attr(uint16_t fg, uint16_t bg) {
    return static_cast<uint8_t>(((bg & 0xFF) * 16 + (fg & 0xFF)) & 0xFF);
}

uint8_t label_attr(const Toolkit& tk, const FormField& f) {
    return tk.cfg.video_mode == 3 ? colour_attr(f.label_fg, f.label_bg) : tk.cfg.normal_attr;
}

uint8_t field_attr(const Toolkit& tk, const FormField& f) {
    return tk.cfg.video_mode == 3 ? colour_attr(f.field_fg, f.field_bg) : tk.cfg.highlight_attr;
}

int16_t field_column(const FormField& f) {
    return static_cast<int16_t>(f.column + f.label.size() + 1);
}

}  // namespace

int16_t form_run(Toolkit& tk, std::span<FormField> table, const FormCheck& check) {
    ScreenConfig& cfg = tk.cfg;
    const uint8_t entry_attr = cfg.cur_attr;

    std::size_t count = 0;
    while (count < kFormRowsSearched && count < table.size() && table[count].column != 0) ++count;
    if (count >= table.size() || count >= kFormRowsSearched) return FORM_NO_FIELDS;  // no end row in reach
    if (count == 0) return FORM_NO_FIELDS;                                            // no field to fill in

    // A row without a buffer edits a scratch text, so a faulty table cannot crash the form.
    std::string scratch;
    auto buffer_of = [&scratch](FormField& f) -> std::string& { return f.buffer ? *f.buffer : scratch; };

    for (std::size_t i = 0; i < count; ++i) {
        FormField& f = table[i];
        cfg.cur_attr = label_attr(tk, f);
        win_print(tk, f.column, f.row, f.label);
        const uint8_t attr = field_attr(tk, f);
        cfg.cur_attr = attr;
        field_paint(tk, field_column(f), f.row, f.width, attr);
        win_print(tk, field_column(f), f.row, buffer_of(f));
    }

    std::size_t current = 0;
    for (;;) {
        FormField& f = table[current];
        const uint8_t attr = field_attr(tk, f);
        cfg.cur_attr = attr;
        win_goto(tk, field_column(f), f.row);
        std::string& text = buffer_of(f);
        // A click on another field leaves this one as Down would, for that field.
        std::size_t clicked = current;
        const FieldLeave leaves_on = [&](WindowCell cell) {
            for (std::size_t i = 0; i < count; ++i) {
                const FormField& other = table[i];
                if (i != current && cell.row == other.row && cell.col >= field_column(other) &&
                    cell.col < field_column(other) + other.width) {
                    clicked = i;
                    return true;
                }
            }
            return false;
        };
        const uint8_t code = field_edit(tk, text, f.width, 0, attr, leaves_on);

        if (code != keys::ESC) {
            const uint8_t kept = cfg.cur_attr;
            const int16_t answer =
                check ? check(text, f.width, static_cast<int16_t>(current)) : CHECK_ACCEPTED;
            cfg.cur_attr = kept;
            if (answer == CHECK_REFUSED) {
                toolkit_beep(tk);
                continue;  // the same field again, from its first column
            }
            if (answer == CHECK_CHANGED) {
                field_paint(tk, field_column(f), f.row, f.width, attr);
                cfg.cur_attr = attr;
                win_print(tk, field_column(f), f.row, text);
            } else if (answer != CHECK_ACCEPTED) {
                continue;
            }
        }

        long next = static_cast<long>(current);
        if (code == scans::UP) --next;
        if (code == scans::DOWN || code == keys::ENTER) ++next;
        if (code == FIELD_CLICKED) next = static_cast<long>(clicked);

        if (code == keys::ESC || code == scans::PGUP || code == scans::PGDN ||
            (code == keys::ENTER && next == static_cast<long>(count))) {
            cfg.cur_attr = entry_attr;
            return code;
        }
        if (next < 0) next = static_cast<long>(count) - 1;
        if (next >= static_cast<long>(count)) next = 0;
        current = static_cast<std::size_t>(next);
    }
}
