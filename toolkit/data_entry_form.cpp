#include "toolkit/data_entry_form.h"

#include <algorithm>
#include <optional>
#include <string>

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

// How many fields come before the table's end row; none when there is no end
// row among the rows searched.
std::size_t field_count(std::span<const FormField> table) {
    std::size_t count = 0;
    while (count < kFormRowsSearched && count < table.size() && table[count].column != 0) ++count;
    if (count >= table.size() || count >= kFormRowsSearched) return 0;
    return count;
}

// The field painted in attr, with its text.
void show_field_text(Toolkit& tk, const FormField& f, std::string_view text, uint8_t attr) {
    field_paint(tk, field_column(f), f.row, f.width, attr);
    tk.cfg.cur_attr = attr;
    win_print(tk, field_column(f), f.row, text);
}

// A field's label and the field with its text, each in its colours.
void draw_field(Toolkit& tk, const FormField& f, std::string_view text) {
    tk.cfg.cur_attr = label_attr(tk, f);
    win_print(tk, f.column, f.row, f.label);
    show_field_text(tk, f, text, field_attr(tk, f));
}

// The field other than the current one whose cells hold the clicked cell.
std::optional<std::size_t> field_under(std::span<const FormField> fields, std::size_t current,
                                       WindowCell cell) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FormField& other = fields[i];
        if (i != current && cell.row == other.row && cell.col >= field_column(other) &&
            cell.col < field_column(other) + other.width) {
            return i;
        }
    }
    return std::nullopt;
}

// Asks the check about an edited text: true when the form moves on from the
// field, false when the field is edited again (after a beep when the check
// refused the text). A changed text is shown again.
bool check_passes(Toolkit& tk, const FormCheck& check, const FormField& f, std::string& text,
                  std::size_t index, uint8_t attr) {
    const uint8_t kept = tk.cfg.cur_attr;
    const int16_t answer = check ? check(text, f.width, static_cast<int16_t>(index)) : CHECK_ACCEPTED;
    tk.cfg.cur_attr = kept;
    if (answer == CHECK_REFUSED) {
        toolkit_beep(tk);
        return false;
    }
    if (answer == CHECK_CHANGED) show_field_text(tk, f, text, attr);
    return answer == CHECK_ACCEPTED || answer == CHECK_CHANGED;
}

// The keystroke that ended a field's edit, from the code field_edit returns.
Keystroke exit_key(uint8_t code) {
    return code == keys::ENTER || code == keys::ESC ? Keystroke{code, 0} : extended_key(code);
}

// The field an edit that ended with code moves to: Up and Down move round the
// form, Enter down to the next field, a click to the field clicked; nothing
// when code ends the form (Esc, PgUp, PgDn, Enter on the last field).
std::optional<std::size_t> next_field(uint8_t code, std::size_t current, std::size_t clicked,
                                      std::size_t count) {
    const int last = static_cast<int>(count) - 1;  // count is within the rows searched
    if (code == FIELD_CLICKED) return clicked;
    const std::optional<FormAction> action = bound_action<FormAction>(FORM_KEYS, exit_key(code));
    int next = static_cast<int>(current);
    if (action == FormAction::previous) --next;
    if (action == FormAction::next) ++next;
    if (action == FormAction::store || action == FormAction::abandon) return std::nullopt;
    if (next == last + 1 && code == keys::ENTER) return std::nullopt;
    if (next < 0) next = last;
    if (next > last) next = 0;
    return static_cast<std::size_t>(next);
}

}  // namespace

// The form's help names Enter, PgUp and PgDn; the arrows are the field
// editor's to tell, and the help has no room for them.
// clang-format off
const std::array<KeyRow<FormAction>, 6> FORM_KEYS = {{
    {{keys::ENTER, 0}, FormAction::next, "<Enter>", "", "Enter or Down next field"},
    {extended_key(scans::DOWN), FormAction::next, "", "the form's help has no room for the arrows", ""},
    {extended_key(scans::UP), FormAction::previous, "", "the form's help has no room for the arrows",
     "Up previous field"},
    {extended_key(scans::PGUP), FormAction::store, "<PgUp>", "",
     "Enter on the last field, PgUp or PgDn store the words"},
    {extended_key(scans::PGDN), FormAction::store, "<PgDn>", "", ""},
    {{keys::ESC, 0}, FormAction::abandon, "<Escape>", "", "Esc abandons them"},
}};
// clang-format on

// The moves between fields, then what the keys do within a field, then the
// keys that end the form.
std::string form_key_summary() {
    const auto first_end =
        std::find_if(FORM_KEYS.begin(), FORM_KEYS.end(), [](const KeyRow<FormAction>& row) {
            return row.action == FormAction::store || row.action == FormAction::abandon;
        });
    const auto ending = static_cast<std::size_t>(first_end - FORM_KEYS.begin());
    const std::span<const KeyRow<FormAction>> rows(FORM_KEYS);
    return key_summaries(rows.first(ending)) + ", " + key_summaries<FieldAction>(FIELD_KEYS) + "; " +
           key_summaries(rows.subspan(ending));
}

int16_t form_run(Toolkit& tk, std::span<FormField> table, const FormCheck& check) {
    ScreenConfig& cfg = tk.cfg;
    const uint8_t entry_attr = cfg.cur_attr;
    const std::size_t count = field_count(table);
    if (count == 0) return FORM_NO_FIELDS;
    const std::span<FormField> fields = table.first(count);

    // A row without a buffer edits a scratch text, so a faulty table cannot crash the form.
    std::string scratch;
    auto buffer_of = [&scratch](FormField& f) -> std::string& { return f.buffer ? *f.buffer : scratch; };
    for (FormField& f : fields) draw_field(tk, f, buffer_of(f));

    std::size_t current = 0;
    for (;;) {
        FormField& f = fields[current];
        const uint8_t attr = field_attr(tk, f);
        cfg.cur_attr = attr;
        win_goto(tk, field_column(f), f.row);
        std::string& text = buffer_of(f);
        // A click on another field leaves this one as Down would, for that field.
        std::size_t clicked = current;
        const FieldLeave leaves_on = [&](WindowCell cell) {
            const std::optional<std::size_t> other = field_under(fields, current, cell);
            if (other) clicked = *other;
            return other.has_value();
        };
        const uint8_t code = field_edit(tk, text, f.width, 0, attr, leaves_on);
        if (code != keys::ESC && !check_passes(tk, check, f, text, current, attr)) continue;

        const std::optional<std::size_t> next = next_field(code, current, clicked, count);
        if (!next) {
            cfg.cur_attr = entry_attr;
            return code;
        }
        current = *next;
    }
}
