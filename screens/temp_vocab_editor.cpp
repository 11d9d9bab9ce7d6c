#include "screens/temp_vocab_editor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <string_view>

#include "base/decimal.h"
#include "base/program_exit.h"
#include "toolkit/data_entry_form.h"
#include "platform/platform.h"
#include "toolkit/screen_output.h"
#include "toolkit/text_routines.h"
#include "toolkit/window_stack.h"

namespace {

// Also the most slots a save can fill, so the category's word and chance arrays need room for at
// least this many.
constexpr std::size_t PAIR_COUNT = 11;
constexpr std::size_t FIELD_COUNT = PAIR_COUNT * 2;

constexpr int16_t WORD_WIDTH = 30;
// Three characters hold "100", the highest chance the field check accepts.
constexpr int16_t CHANCE_WIDTH = 3;

constexpr FormField word_field(int16_t column, int16_t row) {
    return FormField{column, row, "WORD:", nullptr, WORD_WIDTH, 7, 0, 0, 7};
}
constexpr FormField chance_field(int16_t column, int16_t row) {
    return FormField{column, row, "CHANCE:", nullptr, CHANCE_WIDTH, 7, 0, 0, 7};
}

// The form's template: eleven WORD/CHANCE pairs, the left column first, then
// the end row. Every run fills a copy of it with buffers of its own.
constexpr std::array<FormField, FIELD_COUNT + 1> temp_vocab_fields = {{
    word_field(1, 4),   chance_field(1, 5),   word_field(1, 7),   chance_field(1, 8),
    word_field(1, 10),  chance_field(1, 11),  word_field(1, 13),  chance_field(1, 14),
    word_field(1, 16),  chance_field(1, 17),  word_field(40, 1),  chance_field(40, 2),
    word_field(40, 4),  chance_field(40, 5),  word_field(40, 7),  chance_field(40, 8),
    word_field(40, 10), chance_field(40, 11), word_field(40, 13), chance_field(40, 14),
    word_field(40, 16), chance_field(40, 17), FormField{},
}};

// The form's interior rows, and the help window's, on a full screen: with
// their three frame rows (the middle one shared) they take 25 rows.
constexpr int16_t FORM_ROWS = 17;
constexpr int16_t HELP_ROWS = 5;
constexpr int16_t FULL_EDITOR_ROWS = FORM_ROWS + HELP_ROWS + 3;
// The form's row that holds no field in either column: left out on a
// shorter screen, so that the form and its help still fit whole.
constexpr int16_t BLANK_FORM_ROW = 3;

bool compact_form(const Toolkit& tk) {
    return tk.cfg.screen_rows < FULL_EDITOR_ROWS;
}

// The value of a CHANCE text, taken as a signed 16-bit integer.
int16_t read_chance(std::string_view text) {
    // Three digits give at most 999, so the narrowing to 16 bits loses nothing at the field's
    // width.
    return static_cast<int16_t>(text_to_number(text));
}

}  // namespace

int16_t temp_vocab_edit(Toolkit& tk, Category& category) {
    const uint8_t normal = tk.cfg.normal_attr;
    const int16_t form_rows = compact_form(tk) ? FORM_ROWS - 1 : FORM_ROWS;
    const auto help_top = static_cast<int16_t>(form_rows + 3);
    const int16_t help_window = win_open(tk, 1, help_top, 78, HELP_ROWS, BORDER_SINGLE, "", normal, normal);
    temp_vocab_help(tk);
    // Drawn last, so that its bottom corners join the help window's frame.
    const int16_t form_window = win_open(tk, 1, 1, 78, form_rows, BORDER_JOINED, "", normal, normal);
    temp_vocab_form(tk, category);
    win_close(tk, help_window);
    win_close(tk, form_window);
    return 0;
}

void temp_vocab_help(Toolkit& tk) {
    for (std::size_t i = 0; i < TEMP_VOCAB_HELP.size(); ++i) {
        win_print(tk, 1, static_cast<int16_t>(i + 1), TEMP_VOCAB_HELP[i]);
    }
}

int16_t temp_vocab_form(Toolkit& tk, Category& category) {
    std::array<FormField, FIELD_COUNT + 1> table = temp_vocab_fields;
    if (compact_form(tk)) {
        for (std::size_t i = 0; i < FIELD_COUNT; ++i)
            if (table[i].row > BLANK_FORM_ROW) table[i].row = static_cast<int16_t>(table[i].row - 1);
    }

    Platform& platform = *tk.platform;
    win_goto(tk, 1, 1);
    platform_console_write(platform, "Temporary vocabulary for");
    win_goto(tk, 1, 2);
    platform_console_write(platform, category.name.view());

    // Without memory for the field texts the program cannot go on.
    std::array<std::string, FIELD_COUNT> buffers;
    try {
        if (tk.simulate_out_of_memory) throw std::bad_alloc();
        for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
            buffers[i].reserve(static_cast<std::size_t>(table[i].width) + 1);
            table[i].buffer = &buffers[i];
        }
    } catch (const std::bad_alloc&) {
        program_exit(STATUS_FAILED);
    }

    // The editor shows at most eleven words, even if the category held more.
    const auto shown = static_cast<std::size_t>(std::clamp<int>(category.temp_count, 0, PAIR_COUNT));
    for (std::size_t i = 0; i < shown; ++i) {
        buffers[2 * i] = category.temp_words[i].view();
        std::string chance = std::to_string(category.chances[i]);
        chance.resize(std::min(chance.size(), static_cast<std::size_t>(CHANCE_WIDTH)));
        buffers[2 * i + 1] = chance;
    }

    const int16_t result = form_run(tk, table, form_check_field);
    win_clear(tk);

    if (result == FORM_ESC) {
        win_print(tk, 1, 1, "Escape pressed, no data entered");
    } else if (result == FORM_ENTER || result == FORM_PGUP || result == FORM_PGDN) {
        int16_t n = 0;
        for (std::size_t pair = 0; pair < PAIR_COUNT; ++pair) {
            const std::string& word = buffers[2 * pair];
            const std::string& chance = buffers[2 * pair + 1];
            if (word.empty() && chance.empty()) continue;
            // A slot holds 29 characters: a 30-character word keeps its first 29.
            category.temp_words[static_cast<std::size_t>(n)].assign(word);
            category.chances[static_cast<std::size_t>(n)] = read_chance(chance);
            ++n;
        }
        category.temp_count = n;
    }
    return 0;
}

// Words lose their leading blanks and are reported as changed. Chances must lie from 0 to 100
// inclusive: "100" is accepted, "101" refused.
int16_t form_check_field(std::string& buffer, int16_t /*width*/, int16_t index) {
    if (index % 2 == 0) {
        text_trim_left(buffer);
        return CHECK_CHANGED;
    }
    // Read the same way as when saving, so the value tested is the value stored.
    const int16_t chance = read_chance(buffer);
    return (chance < 0 || chance > 100) ? CHECK_REFUSED : CHECK_ACCEPTED;
}
