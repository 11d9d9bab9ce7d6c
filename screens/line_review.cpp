#include "screens/line_review.h"

#include <optional>
#include <string>

#include "base/c_file.h"
#include "base/decimal.h"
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

int lines_in(const PoemLayout& layout) {
    int n = 0;
    while (n < MAX_POEM_LINES && layout.line_pieces[static_cast<std::size_t>(n)][0].data() != nullptr) ++n;
    return n;
}

int pieces_of(const PoemLayout& layout, int line) {
    const int count = layout.piece_count[static_cast<std::size_t>(line)];
    return count < 1 ? 1 : count;
}

// Writes a line's pieces and sends them to the file at once, so that a save
// survives whatever happens to the program afterwards. False when the file
// refused them (a full disk, a device that takes no data); the error is
// cleared so that a later save tries again.
bool save_line(std::FILE* file, const PoemLayout& layout, int line) {
    if (file == nullptr) return true;
    write_line_pieces(file, layout.line_pieces[static_cast<std::size_t>(line)], pieces_of(layout, line));
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    std::clearerr(file);
    return written;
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
    const LinePieces& pieces = layout.line_pieces[static_cast<std::size_t>(line)];
    int rows = 0;
    for (int p = 0; p < pieces_of(layout, line); ++p) rows += piece_rows(pieces[static_cast<std::size_t>(p)], p, width);
    return rows;
}

// Says that a save did not reach the file, where it stays in view.
void report_write_failure(Toolkit& tk) {
    show_in_help_row(tk, CANT_WRITE_MESSAGE);
}

void draw_lines(Toolkit& tk, const PoemLayout& layout, int first, int last_shown, int selected) {
    ScreenConfig& cfg = tk.cfg;
    const int width = cfg.view_right - cfg.view_left + 1;
    int16_t row = 1;
    for (int line = first; line <= last_shown; ++line) {
        cfg.cur_attr = line == selected ? cfg.highlight_attr : cfg.normal_attr;
        const LinePieces& pieces = layout.line_pieces[static_cast<std::size_t>(line)];
        // Each piece on the row after the rows the one before took.
        for (int p = 0; p < pieces_of(layout, line); ++p) {
            const std::string_view piece = pieces[static_cast<std::size_t>(p)];
            win_print(tk, piece_column(p), row, piece);
            row = static_cast<int16_t>(row + piece_rows(piece, p, width));
        }
        cfg.cur_attr = cfg.normal_attr;
    }
}

void draw_lines_offscreen(Toolkit& tk, const PoemLayout& layout, int first, int last_shown, int selected) {
    draw_offscreen(tk, true);
    draw_lines(tk, layout, first, last_shown, selected);
    draw_offscreen(tk, false);
}

// The last line that fits the window's rows from `first` on, counting the
// rows each line takes as drawn.
int fit_lines(const PoemLayout& layout, int first, int last, int rows, int width) {
    int shown = first;
    int used = rows_of(layout, first, width);
    while (shown < last && used + rows_of(layout, shown + 1, width) <= rows) {
        ++shown;
        used += rows_of(layout, shown, width);
    }
    return shown;
}

// The line drawn on row `row` of the window (1-based), the lines from first to
// last_shown being on the page; -1 for a row below them.
int line_at_row(const PoemLayout& layout, int first, int last_shown, int width, int row) {
    int next_row = 1;
    for (int line = first; line <= last_shown; ++line) {
        next_row += rows_of(layout, line, width);
        if (row < next_row) return line;
    }
    return -1;
}

// Rings the bell for a save while saving is disabled; true when it did.
bool refuse_when_disabled(Toolkit& tk, const std::FILE* file) {
    if (file != nullptr) return false;
    toolkit_beep(tk);
    return true;
}

}  // namespace

int32_t read_number(Toolkit& tk) {
    const auto line = platform_console_read_line(*tk.platform, COUNT_CHARS);
    if (!line) return 0;
    return text_to_number(std::string_view(*line).substr(0, COUNT_CHARS));
}

void poem_run(Toolkit& tk, Vocabulary& vocab, PoemRun& run) {
    composition_start_run(run.composition, 0);
    win_clear(tk);
    win_print(tk, 1, 1, " Number of lines to write? (no more than " + std::to_string(MAX_POEM_LINES) + ")  ");
    int32_t n = read_number(tk);
    win_clear(tk);
    if (n < 1 || n > MAX_POEM_LINES) n = MAX_POEM_LINES;
    win_print(tk, 1, 1, " Use arrows then <Enter> to select and save line");
    win_print(tk, 1, 2, "    '<A> ' to save all      <Esc> for more lines ");
    for (int i = 0; i < n; ++i) run.composition.poem_lines[static_cast<std::size_t>(i)].clear();
    seed_unless_same_second(run);
    for (int i = 0; i < n; ++i) compose_line(run.composition, vocab, i);
    run.line_count = static_cast<int16_t>(n);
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

void show_in_help_row(Toolkit& tk, std::string_view text) {
    ScreenConfig& cfg = tk.cfg;
    if (cfg.top_index < 1 || cfg.top_index >= WINDOW_SLOTS) return;
    const int16_t below = cfg.z_order[static_cast<std::size_t>(cfg.top_index - 1)];
    if (below < 0 || below >= WINDOW_SLOTS) return;
    const Window& w = tk.windows[static_cast<std::size_t>(below)];
    const Window& top = current_window(tk);
    const int row = w.top + HELP_ROW - 1;
    if (row > w.bottom || w.right < w.left) return;
    for (int col = w.left; col <= w.right; ++col) {
        if (win_outline_covers(top, col, row)) continue;
        const auto at = static_cast<std::size_t>(col - w.left);
        const std::array<uint8_t, 2> cell = {at < text.size() ? static_cast<uint8_t>(text[at]) : uint8_t{' '},
                                             cfg.normal_attr};
        video_copy(tk, cell, screen_cells(cfg, col, row, 1));
    }
}

void review_and_save(Toolkit& tk, const Vocabulary& vocab, PoemRun& run) {
    ScreenConfig& cfg = tk.cfg;
    const int16_t id =
        win_open(tk, 1, 7, REVIEW_WIDTH, REVIEW_HEIGHT, BORDER_SINGLE, "", cfg.normal_attr, cfg.normal_attr);
    CFile file(std::fopen(vocab.output_file_name.data.data(), "a+"));
    if (!file) show_in_help_row(tk, CANT_OPEN_MESSAGE);
    review_lines(tk, file.get(), run.layout);
    file.reset();
    win_close(tk, id);
}

void review_lines(Toolkit& tk, std::FILE* file, const PoemLayout& layout) {
    ScreenConfig& cfg = tk.cfg;
    cfg.cur_attr = cfg.normal_attr;
    const int last = lines_in(layout) - 1;
    int selected = 0;
    int first = 0;
    int last_shown = 0;
    bool full_redraw = true;

    int16_t shape_start = 0;
    int16_t shape_end = 0;
    cursor_get_shape(tk, shape_start, shape_end);
    cursor_set_type(tk, CURSOR_HIDDEN);
    const int rows = cfg.view_bottom - cfg.view_top + 1;
    const int width = cfg.view_right - cfg.view_left + 1;

    for (;;) {
        if (last >= 0) last_shown = fit_lines(layout, first, last, rows, width);
        if (full_redraw && last >= 0) {
            draw_lines(tk, layout, first, last_shown, selected);
            full_redraw = false;
        }
        const Input input = read_input(tk);
        auto [key, scan] = input.key;
        if (input.mouse) {
            if (last < 0) continue;
            const MouseEvent& event = *input.mouse;
            if (event.action == MouseAction::wheel_up || event.action == MouseAction::wheel_down) {
                scan = event.action == MouseAction::wheel_up ? scans::UP : scans::DOWN;
            } else if (is_click(event)) {
                // A click selects the line under it, the page staying as it
                // is; a double click saves it too, as Enter does.
                const std::optional<WindowCell> cell = mouse_in_current_window(tk, event);
                const int line = cell ? line_at_row(layout, first, last_shown, width, cell->row) : -1;
                if (line < 0) continue;
                if (line != selected) {
                    selected = line;
                    win_clear(tk);
                    draw_lines_offscreen(tk, layout, first, last_shown, selected);
                }
                if (event.action != MouseAction::double_click) continue;
                key = keys::ENTER;
            } else {
                continue;
            }
        }

        if (key == 'A' || key == 'a') {
            if (refuse_when_disabled(tk, file)) break;
            bool written = true;
            for (int line = 0; line <= last; ++line) written = save_line(file, layout, line) && written;
            if (written) break;
            // The lines are not in the file: the review stays, with the message
            // in view, so that they are not lost unnoticed.
            report_write_failure(tk);
            continue;
        }
        if (key == keys::ESC) break;
        if (last < 0) continue;
        if (key == keys::ENTER) {
            if (!refuse_when_disabled(tk, file) && !save_line(file, layout, selected))
                report_write_failure(tk);
        } else if (scan == scans::DOWN) {
            if (selected != last_shown && selected < last) {
                ++selected;
                win_clear(tk);
                draw_lines(tk, layout, first, last_shown, selected);
            } else if (selected == last_shown && selected < last) {
                win_clear(tk);
                ++selected;
                int dropped = 0;
                while (dropped < rows_of(layout, selected, width) && first < selected) {
                    dropped += rows_of(layout, first, width);
                    ++first;
                }
                last_shown = selected;
                draw_lines_offscreen(tk, layout, first, last_shown, selected);
            }
        } else if (scan == scans::UP) {
            if (selected > first) {
                --selected;
                win_clear(tk);
                draw_lines_offscreen(tk, layout, first, last_shown, selected);
            } else if (selected == first && selected != 0) {
                --selected;
                first = selected;
                win_clear(tk);
                last_shown = fit_lines(layout, first, last, rows, width);
                draw_lines_offscreen(tk, layout, first, last_shown, selected);
            }
        } else if (scan == scans::PGDN) {
            if (first != last) {
                first = last_shown + 1 > last ? last : last_shown + 1;
                selected = first;
                win_clear(tk);
                full_redraw = true;
            }
        } else if (scan == scans::PGUP) {
            if (first != 0) {
                first = 0;
                selected = 0;
                win_clear(tk);
                full_redraw = true;
            }
        }
    }
    cfg.cur_attr = cfg.normal_attr;
    cursor_set_shape(tk, shape_start, shape_end);
}
