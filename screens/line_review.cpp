#include "screens/line_review.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/counted.h"
#include "base/cp437.h"
#include "base/decimal.h"
#include "base/echoed_text.h"
#include "toolkit/cell_access.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"

namespace {

constexpr int16_t REVIEW_WIDTH = 70;
constexpr int16_t REVIEW_HEIGHT = 20;
constexpr std::size_t COUNT_CHARS = 9;
constexpr int16_t FIRST_PIECE_COLUMN = 3;
constexpr int16_t LATER_PIECE_COLUMN = 5;
constexpr int16_t HELP_ROW = 2;

// A line, piece or window number as an index into its array.
std::size_t as_index(int index) {
    return static_cast<std::size_t>(index);
}

int lines_in(const PoemLayout& layout) {
    int n = 0;
    while (n < MAX_POEM_LINES && layout.line_pieces[as_index(n)][0].data() != nullptr) ++n;
    return n;
}

int pieces_of(const PoemLayout& layout, int line) {
    const int count = layout.piece_count[as_index(line)];
    return count < 1 ? 1 : count;
}

int16_t piece_column(int piece) {
    return piece == 0 ? FIRST_PIECE_COLUMN : LATER_PIECE_COLUMN;
}

// The rows piece `p` of a line takes as drawn in a window `width` columns
// wide: a piece longer than the room from its column goes on over the next
// rows.
int piece_rows(std::string_view piece, int p, int width) {
    const auto length = static_cast<int>(piece.size());
    const int room = width < piece_column(p) ? 1 : width - piece_column(p) + 1;
    return length <= room || width < 1 ? 1 : 1 + (length - room + width - 1) / width;
}

// The rows a whole line takes as drawn.
int rows_of(const PoemLayout& layout, int line, int width) {
    const LinePieces& pieces = layout.line_pieces[as_index(line)];
    int rows = 0;
    for (int p = 0; p < pieces_of(layout, line); ++p) rows += piece_rows(pieces[as_index(p)], p, width);
    return rows;
}

// The page of the review: which lines are on the window, which of them is
// selected. The fit may find room for more lines than a scroll drew; only
// the lines drawn are on the window, and only they answer the mouse.
struct ReviewPage {
    const PoemLayout* layout = nullptr;
    int last = -1;  // the run's last line; -1 when there is none
    int rows = 0;   // the window's interior
    int width = 0;
    int selected = 0;
    int first = 0;
    int last_shown = 0;   // as the fit finds it
    int last_drawn = -1;  // the last line on the window now; -1 for none
    bool full_redraw = true;
};

// The last line that fits the window's rows from `first` on, counting the
// rows each line takes as drawn.
int fit_lines(const ReviewPage& page) {
    int shown = page.first;
    int used = rows_of(*page.layout, page.first, page.width);
    while (shown < page.last && used + rows_of(*page.layout, shown + 1, page.width) <= page.rows) {
        ++shown;
        used += rows_of(*page.layout, shown, page.width);
    }
    return shown;
}

void draw_lines(Toolkit& tk, ReviewPage& page) {
    ScreenConfig& cfg = tk.cfg;
    int16_t row = 1;
    for (int line = page.first; line <= page.last_shown; ++line) {
        cfg.cur_attr = line == page.selected ? cfg.highlight_attr : cfg.normal_attr;
        const LinePieces& pieces = page.layout->line_pieces[as_index(line)];
        // Each piece on the row after the rows the one before took.
        for (int p = 0; p < pieces_of(*page.layout, line); ++p) {
            const std::string_view piece = pieces[as_index(p)];
            win_print(tk, piece_column(p), row, piece);
            row = static_cast<int16_t>(row + piece_rows(piece, p, page.width));
        }
        cfg.cur_attr = cfg.normal_attr;
    }
    page.last_drawn = page.last_shown;
}

// Clears the window and draws the page, off-screen so that the new picture
// shows all at once, or straight to the screen.
enum class Drawing : uint8_t { straight, offscreen };
void redraw(Toolkit& tk, ReviewPage& page, Drawing how) {
    win_clear(tk);
    if (how == Drawing::offscreen) draw_offscreen(tk, true);
    draw_lines(tk, page);
    if (how == Drawing::offscreen) draw_offscreen(tk, false);
}

void page_down(Toolkit& tk, ReviewPage& page) {
    if (page.selected >= page.last) return;
    if (page.selected != page.last_shown) {
        ++page.selected;
        redraw(tk, page, Drawing::straight);
        return;
    }
    // Scrolling: lines leave at the top until the new line's rows are free;
    // the page ends at the new line.
    ++page.selected;
    int dropped = 0;
    while (dropped < rows_of(*page.layout, page.selected, page.width) && page.first < page.selected) {
        dropped += rows_of(*page.layout, page.first, page.width);
        ++page.first;
    }
    page.last_shown = page.selected;
    redraw(tk, page, Drawing::offscreen);
}

void page_up(Toolkit& tk, ReviewPage& page) {
    if (page.selected > page.first) {
        --page.selected;
    } else if (page.selected != 0) {
        --page.selected;
        page.first = page.selected;
        page.last_shown = fit_lines(page);
    } else {
        return;
    }
    redraw(tk, page, Drawing::offscreen);
}

// PgDn: the page after the last line shown (at most the last line).
void page_next(Toolkit& tk, ReviewPage& page) {
    if (page.first == page.last) return;
    page.first = page.last_shown + 1 > page.last ? page.last : page.last_shown + 1;
    page.selected = page.first;
    win_clear(tk);
    page.last_drawn = -1;
    page.full_redraw = true;
}

// PgUp: the first page.
void page_first(Toolkit& tk, ReviewPage& page) {
    if (page.first == 0) return;
    page.first = 0;
    page.selected = 0;
    win_clear(tk);
    page.last_drawn = -1;
    page.full_redraw = true;
}

// The line drawn on row `row` of the window (1-based); -1 for a row that
// shows no line.
int line_at_row(const ReviewPage& page, int row) {
    int next_row = 1;
    for (int line = page.first; line <= page.last_drawn; ++line) {
        next_row += rows_of(*page.layout, line, page.width);
        if (row < next_row) return line;
    }
    return -1;
}

// A click picks the line under it, the page staying as it is.
void select_clicked(Toolkit& tk, ReviewPage& page, int line) {
    if (line == page.selected) return;
    page.selected = line;
    redraw(tk, page, Drawing::offscreen);
}

// What the mouse does in the review, as the key that does the same: nothing
// (no key) for an event that picks no line drawn.
std::optional<Keystroke> mouse_as_key(Toolkit& tk, ReviewPage& page, const MouseEvent& event) {
    if (page.last < 0) return std::nullopt;
    const ListMouse action = list_mouse(tk, event, ClickChooses::double_click);
    if (action.row) {
        const int line = line_at_row(page, *action.row);
        if (line < 0) return std::nullopt;
        select_clicked(tk, page, line);
    }
    return action.key;
}

// Saving, and what the help row says about it.
struct ReviewSaving {
    PoemFile* file = nullptr;  // null: saving disabled
    std::string_view name;
    std::size_t width = 0;     // the help row's
    int next_in_save_all = 0;  // the first line A has not saved yet
    std::string standing;      // what the help row shows between keys
    bool confirmation_shown = false;
};

void say_in_help_row(Toolkit& tk, ReviewSaving& saving, std::string text, bool until_next_key) {
    show_in_help_row(tk, text);
    saving.confirmation_shown = until_next_key;
    if (!until_next_key) saving.standing = std::move(text);
}

// A confirmation lasts until the next key: then the row shows again what
// stands there.
void end_confirmation(Toolkit& tk, ReviewSaving& saving) {
    if (!saving.confirmation_shown) return;
    show_in_help_row(tk, saving.standing);
    saving.confirmation_shown = false;
}

// Rings the bell for a save while saving is disabled; true when it did.
bool refuse_when_disabled(Toolkit& tk, const ReviewSaving& saving) {
    if (saving.file != nullptr) return false;
    toolkit_beep(tk);
    return true;
}

// A failed save stands in the help row until a save works, which puts the
// help back under its confirmation.
bool save_one(Toolkit& tk, ReviewSaving& saving, const PoemLayout& layout, int line) {
    switch (poem_file_save(*saving.file, layout.line_pieces[as_index(line)], pieces_of(layout, line))) {
        case SaveResult::saved:
            break;
        case SaveResult::failed:
            say_in_help_row(tk, saving, cant_write_message(saving.name, saving.width), false);
            return false;
        case SaveResult::partly_written:
            say_in_help_row(tk, saving, partly_written_message(saving.name, saving.width), false);
            return false;
    }
    saving.standing = std::string(SAVE_HELP);
    return true;
}

void save_selected(Toolkit& tk, ReviewSaving& saving, const ReviewPage& page) {
    if (refuse_when_disabled(tk, saving)) return;
    if (save_one(tk, saving, *page.layout, page.selected))
        say_in_help_row(tk, saving, saved_line_message(page.selected, saving.name, saving.width), true);
}

// Saves the lines A has not saved yet, in order; true when all are in the
// file. The first that fails stops it, so that the file keeps the lines in
// their order: A again goes on from that line.
bool save_all(Toolkit& tk, ReviewSaving& saving, const ReviewPage& page) {
    while (saving.next_in_save_all <= page.last) {
        if (!save_one(tk, saving, *page.layout, saving.next_in_save_all)) return false;
        ++saving.next_in_save_all;
    }
    return true;
}

}  // namespace

namespace {

// A message that names the file: the name cut with the mark so that the
// whole message fits `width` cells.
std::string naming(std::string_view before, std::string_view file_name, std::string_view after, std::size_t width) {
    const std::size_t fixed = before.size() + after.size();
    const std::size_t room = width > fixed ? width - fixed : 1;
    return std::string(before) + cp437_cut_marked(file_name, room) + std::string(after);
}

}  // namespace

std::string cant_open_message(std::string_view file_name, std::size_t width) {
    return naming(" Can't open ", file_name, "", width);
}

std::string cant_write_message(std::string_view file_name, std::size_t width) {
    return naming(" Can't write ", file_name, "", width);
}

std::string partly_written_message(std::string_view file_name, std::size_t width) {
    return naming(" Can't write ", file_name, "; part of a line may remain", width);
}

std::string saved_line_message(int line, std::string_view file_name, std::size_t width) {
    return naming(" Saved line " + std::to_string(line + 1) + " to ", file_name, "", width);
}

std::string saved_lines_message(int count, std::string_view file_name, std::size_t width) {
    return naming(" Saved " + counted(count, "line", "lines") + " to ", file_name, "", width);
}

int32_t read_number(Toolkit& tk, bool* escaped) {
    const auto line = platform_console_read_line(*tk.platform, COUNT_CHARS, escaped);
    if (!line) return 0;
    return text_to_number(std::string_view(*line).substr(0, COUNT_CHARS));
}

namespace {

// Composes the run's n lines into its poem lines: as they come, or, when the
// run asks for rhymes or syllables, through the conditioning.
void compose_poem_lines(PoemRun& run, Vocabulary& vocab, int n) {
    run.unfitted.clear();
    if (!run.pronouncer || !asks_anything(run.verse)) {
        for (int i = 0; i < n; ++i) compose_line(run.composition, vocab, i);
        return;
    }
    // The Poem run's lines are one poem; the sample of lines that tells which
    // words end lines often comes from the run's own seed.
    VerseConditions conditions = run.verse;
    conditions.poem_lines = n;
    conditions.seed = static_cast<uint32_t>(run.seed_second.value_or(1));
    VerseRun verse = start_verse_run(conditions, vocab, *run.pronouncer);
    for (int i = 0; i < n; ++i)
        compose_verse_line(verse, run.composition, vocab, *run.pronouncer,
                           run.composition.poem_lines[as_index(i)], i);
    if (verse.unfitted_lines > 0) run.unfitted = std::string(" ").append(unfitted_lines_message(verse));
}

}  // namespace

void poem_run(Toolkit& tk, Vocabulary& vocab, PoemRun& run) {
    composition_start_run(run.composition, 0);
    win_clear(tk);
    win_print(tk, 1, 1, " Number of lines to write? (no more than " + std::to_string(MAX_POEM_LINES) + ")  ");
    bool escaped = false;
    int32_t n = read_number(tk, &escaped);
    win_clear(tk);
    if (escaped) return;
    if (n < 1 || n > MAX_POEM_LINES) n = MAX_POEM_LINES;
    win_print(tk, 1, 1, SELECT_HELP);
    win_print(tk, 1, 2, SAVE_HELP);
    for (int i = 0; i < n; ++i) run.composition.poem_lines[as_index(i)].clear();
    seed_unless_same_second(run);
    compose_poem_lines(run, vocab, n);
    layout_lines(run.layout, run.composition.poem_lines, n);
    review_and_save(tk, vocab, run);
    win_clear(tk);
}

void seed_unless_same_second(PoemRun& run) {
    const std::time_t now = run.clock();
    if (run.seed_second == now) return;
    random_seed(run.composition.rng, static_cast<uint32_t>(now));
    run.seed_second = now;
}

namespace {

// The window beneath the current one, where the help row is; null when there
// is none.
const Window* window_beneath(const Toolkit& tk) {
    const ScreenConfig& cfg = tk.cfg;
    if (cfg.top_index < 1 || cfg.top_index >= WINDOW_SLOTS) return nullptr;
    const int16_t below = cfg.z_order[as_index(cfg.top_index - 1)];
    if (below < 0 || below >= WINDOW_SLOTS) return nullptr;
    return &tk.windows[as_index(below)];
}

}  // namespace

std::size_t help_row_width(const Toolkit& tk) {
    const Window* w = window_beneath(tk);
    return w == nullptr || w->right < w->left ? 0 : static_cast<std::size_t>(w->right - w->left + 1);
}

void show_in_help_row(Toolkit& tk, std::string_view text) {
    ScreenConfig& cfg = tk.cfg;
    const Window* beneath = window_beneath(tk);
    if (beneath == nullptr) return;
    const Window& w = *beneath;
    const Window& top = current_window(tk);
    const int row = w.top + HELP_ROW - 1;
    if (row > w.bottom || w.right < w.left) return;
    for (int col = w.left; col <= w.right; ++col) {
        if (win_outline_covers(top, col, row)) continue;
        const auto cell_at = as_index(col - w.left);
        const std::array<uint8_t, 2> cell = {
            cell_at < text.size() ? static_cast<uint8_t>(text[cell_at]) : uint8_t{' '}, cfg.normal_attr};
        video_copy(tk, cell, screen_cells(cfg, col, row, 1));
    }
}

// clang-format off
const std::array<KeyRow<ReviewAction>, 8> REVIEW_KEYS = {{
    {extended_key(scans::DOWN), ReviewAction::down, "arrows", "", "Up/Down/PgUp/PgDn move through the lines"},
    {extended_key(scans::UP), ReviewAction::up, "arrows", "", ""},
    {extended_key(scans::PGDN), ReviewAction::next_page, "",
     "the two help lines have no room for the page keys", ""},
    {extended_key(scans::PGUP), ReviewAction::first_page, "",
     "the two help lines have no room for the page keys", ""},
    {{keys::ENTER, 0}, ReviewAction::save_selected, "<Enter>", "", "Enter saves the lit line"},
    {{'A', 0}, ReviewAction::save_all, "<A>", "", "A saves all lines and ends"},
    {{'a', 0}, ReviewAction::save_all, "<A>", "", ""},
    {{keys::ESC, 0}, ReviewAction::end, "<Esc>", "", "Esc ends"},
}};
// clang-format on

namespace {

// The actions that keep the review going, over lines there are.
void move_or_save(Toolkit& tk, ReviewSaving& saving, ReviewPage& page, ReviewAction action) {
    switch (action) {
        case ReviewAction::save_selected:
            save_selected(tk, saving, page);
            break;
        case ReviewAction::down:
            page_down(tk, page);
            break;
        case ReviewAction::up:
            page_up(tk, page);
            break;
        case ReviewAction::next_page:
            page_next(tk, page);
            break;
        case ReviewAction::first_page:
            page_first(tk, page);
            break;
        case ReviewAction::save_all:
        case ReviewAction::end:
            break;
    }
}

}  // namespace

void review_and_save(Toolkit& tk, const Vocabulary& vocab, PoemRun& run) {
    ScreenConfig& cfg = tk.cfg;
    // With a scheme or a range the top border names them, cut to its width.
    std::string title;
    if (run.pronouncer && asks_anything(run.verse)) title = conditions_title(run.verse).substr(0, REVIEW_WIDTH - 2);
    const int16_t id =
        win_open(tk, 1, 7, REVIEW_WIDTH, height_below_menu(tk, REVIEW_HEIGHT), BORDER_SINGLE, title,
                 cfg.normal_attr, cfg.normal_attr);
    // The file is named by its path; the screen shows the path's characters
    // in code page 437.
    const std::string name = cp437_text_shown(vocab.output_file_name);
    PoemFile file;
    file.write = run.write;
    const bool opened = poem_file_open(file, vocab.output_file_name);
    if (!opened) show_in_help_row(tk, cant_open_message(name, help_row_width(tk)));
    const ReviewEnd end = review_lines(tk, opened ? &file : nullptr, run.layout, name, run.unfitted);
    if (!file.problem.empty()) {
        std::string problem = "cannot save to " + echoed_name(vocab.output_file_name) + ": " + file.problem;
        if (std::find(run.save_problems.begin(), run.save_problems.end(), problem) == run.save_problems.end())
            run.save_problems.push_back(std::move(problem));
    }
    win_close(tk, id);
    const auto menu_width = static_cast<std::size_t>(std::max(view_width(cfg), 1));
    if (end == ReviewEnd::saved_all) tk.menu_note = saved_lines_message(lines_in(run.layout), name, menu_width);
}

ReviewEnd review_lines(Toolkit& tk, PoemFile* file, const PoemLayout& layout, std::string_view file_name,
                       std::string_view note) {
    ScreenConfig& cfg = tk.cfg;
    cfg.cur_attr = cfg.normal_attr;
    ReviewPage page;
    page.layout = &layout;
    page.last = lines_in(layout) - 1;
    page.rows = cfg.view_bottom - cfg.view_top + 1;
    page.width = view_width(cfg);
    ReviewSaving saving;
    saving.file = file;
    saving.name = file_name;
    saving.width = help_row_width(tk);
    saving.standing = file != nullptr ? std::string(SAVE_HELP) : cant_open_message(file_name, saving.width);
    if (!note.empty()) say_in_help_row(tk, saving, std::string(note), true);

    int16_t shape_start = 0;
    int16_t shape_end = 0;
    cursor_get_shape(tk, shape_start, shape_end);
    cursor_set_type(tk, CURSOR_HIDDEN);

    ReviewEnd end = ReviewEnd::escaped;
    for (;;) {
        if (page.last >= 0) page.last_shown = fit_lines(page);
        if (page.full_redraw && page.last >= 0) {
            draw_lines(tk, page);
            page.full_redraw = false;
        }
        const Input input = read_key(tk);
        if (!input.mouse || input.mouse->action != MouseAction::release) end_confirmation(tk, saving);
        const std::optional<Keystroke> stroke =
            input.mouse ? mouse_as_key(tk, page, *input.mouse) : input.key;
        if (!stroke) continue;
        const std::optional<ReviewAction> action = bound_action<ReviewAction>(REVIEW_KEYS, *stroke);
        if (!action) continue;
        if (*action == ReviewAction::save_all) {
            if (refuse_when_disabled(tk, saving)) {
                end = ReviewEnd::saving_disabled;
                break;
            }
            // Lines that did not reach the file keep the review open, with the
            // message in view, so that they are not lost unnoticed.
            if (save_all(tk, saving, page)) {
                end = ReviewEnd::saved_all;
                break;
            }
            continue;
        }
        if (*action == ReviewAction::end) break;
        if (page.last >= 0) move_or_save(tk, saving, page, *action);
    }
    cfg.cur_attr = cfg.normal_attr;
    cursor_set_shape(tk, shape_start, shape_end);
    return end;
}
