/*
 * Asks how many lines of verse to write, composes them, and lets the user browse them in a window
 * and append one or all to a file. Control runs from poem_run, which seeds, composes and lays out
 * the run, through review_and_save, which owns the window and the file, to the key loop in
 * review_lines. A line may take several rows there, so scrolling counts rows while the selection
 * moves by whole lines. At each key read with lines present, first <= selected <= last_shown
 * holds.
 */
#include "generator/line_review.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "toolkit/keyboard.h"
#include "toolkit/screen_output.h"
#include "toolkit/text_routines.h"
#include "toolkit/window_stack.h"

namespace {

constexpr int16_t REVIEW_WIDTH = 70;
constexpr int16_t REVIEW_HEIGHT = 20;
// Nine digits give at most 999999999, which still fits read_number's int32_t.
constexpr std::size_t COUNT_CHARS = 9;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Stops at the first line whose first piece has a null data pointer; empty text with a non-null
// pointer still counts.
int lines_in(const PoemLayout& layout) {
    int n = 0;
    while (n < MAX_POEM_LINES && layout.line_pieces[static_cast<std::size_t>(n)][0].data() != nullptr) ++n;
    return n;
}

// A count below 1 is taken as one piece, so each line uses at least one row and the row sums
// always advance.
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
    // ferror also catches a write that failed before the flush, when fflush itself may have
    // nothing left to report.
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    std::clearerr(file);
    return written;
}

// Says that a save did not reach the file, at the window's first cell as the
// message about a file that cannot be opened; the next redraw covers it.
void report_write_failure(Toolkit& tk) {
    win_goto(tk, 1, 1);
    platform_console_write(*tk.platform, " Can't write poem0 file");
}

void draw_lines(Toolkit& tk, const PoemLayout& layout, int first, int last_shown, int selected) {
    ScreenConfig& cfg = tk.cfg;
    int16_t row = 1;
    for (int line = first; line <= last_shown; ++line) {
        cfg.cur_attr = line == selected ? cfg.highlight_attr : cfg.normal_attr;
        const LinePieces& pieces = layout.line_pieces[static_cast<std::size_t>(line)];
        for (int p = 0; p < pieces_of(layout, line); ++p) {
            win_print(tk, p == 0 ? 3 : 5, row, pieces[static_cast<std::size_t>(p)]);
            ++row;
        }
        cfg.cur_attr = cfg.normal_attr;
    }
}

void draw_lines_offscreen(Toolkit& tk, const PoemLayout& layout, int first, int last_shown, int selected) {
    draw_offscreen(tk, 1);
    draw_lines(tk, layout, first, last_shown, selected);
    draw_offscreen(tk, 0);
}

// The last line that fits the window's rows from `first` on.
int fit_lines(const PoemLayout& layout, int first, int last, int rows) {
    // The first line counts as shown even if it alone exceeds the rows. With 4 rows and lines of
    // 1, 2 and 2 pieces, used goes 1, 3, and 5 would be too many, so the second line is returned.
    int shown = first;
    int used = pieces_of(layout, first);
    while (shown < last && used + pieces_of(layout, shown + 1) <= rows) {
        ++shown;
        used += pieces_of(layout, shown);
    }
    return shown;
}

}  // namespace

int32_t read_number(Toolkit& tk) {
    const auto line = platform_console_read_line(*tk.platform, COUNT_CHARS);
    // No input gives 0, which poem_run replaces with the maximum, like any number out of range.
    if (!line) return 0;
    return text_to_number(std::string_view(*line).substr(0, COUNT_CHARS));
}

void poem_run(Toolkit& tk, Vocabulary& vocab, PoemRun& run) {
    // The count is not known yet, so this empties no poem lines; the loop after the prompt does.
    composition_start_run(run.composition, 0);
    win_clear(tk);
    win_print(tk, 1, 1, " Number of lines to write? (no more than " + std::to_string(MAX_POEM_LINES) + ")  ");
    int32_t n = read_number(tk);
    win_clear(tk);
    if (n < 1 || n > MAX_POEM_LINES) n = MAX_POEM_LINES;
    win_print(tk, 1, 1, " Use arrows then <Enter> to select and save line");
    win_print(tk, 1, 2, "    '<A> ' to save all      <Esc> for more lines ");
    for (int i = 0; i < n; ++i) run.composition.poem_lines[static_cast<std::size_t>(i)].clear();
    random_seed(run.composition.rng, static_cast<uint32_t>(run.clock()));
    for (int i = 0; i < n; ++i) compose_line(run.composition, vocab, i);
    run.line_count = static_cast<int16_t>(n);
    layout_lines(run.layout, run.composition.poem_lines, n);
    review_and_save(tk, vocab, run);
    win_clear(tk);
}

void review_and_save(Toolkit& tk, const Vocabulary& vocab, PoemRun& run) {
    ScreenConfig& cfg = tk.cfg;
    const int16_t id =
        win_open(tk, 1, 7, REVIEW_WIDTH, REVIEW_HEIGHT, BORDER_SINGLE, "", cfg.normal_attr, cfg.normal_attr);
    // Mode "a+" keeps what is already in the file and adds at its end. If opening fails, the
    // review still runs, with a null file.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(vocab.output_file_name.data.data(), "a+"));
    if (!file) platform_console_write(*tk.platform, " Can't open poem0 file");
    review_lines(tk, file.get(), run.layout);
    file.reset();
    win_close(tk, id);
}

void review_lines(Toolkit& tk, std::FILE* file, const PoemLayout& layout) {
    ScreenConfig& cfg = tk.cfg;
    cfg.cur_attr = cfg.normal_attr;
    // This is -1 when there are no lines; then only Esc and 'A' have an effect, and both leave the
    // loop.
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

    for (;;) {
        // Worked out again on each pass because first may have moved; the page keys set only first
        // and selected and leave the drawing to this pass.
        if (last >= 0) last_shown = fit_lines(layout, first, last, rows);
        if (full_redraw && last >= 0) {
            draw_lines(tk, layout, first, last_shown, selected);
            full_redraw = false;
        }
        uint8_t key = 0;
        uint8_t scan = 0;
        read_key(tk, key, scan);

        if (key == 'A' || key == 'a') {
            bool written = true;
            // save_line comes before && so that the lines after a failed one are still tried.
            for (int line = 0; line <= last; ++line) written = save_line(file, layout, line) && written;
            if (written) break;
            // The lines are not in the file: the review stays, with the message
            // in view, so that they are not lost unnoticed.
            report_write_failure(tk);
            continue;
        }
        if (key == KEY_ESC) break;
        if (last < 0) continue;
        if (key == KEY_ENTER) {
            if (!save_line(file, layout, selected)) report_write_failure(tk);
        } else if (scan == SCAN_DOWN) {
            if (selected != last_shown && selected < last) {
                ++selected;
                win_clear(tk);
                draw_lines(tk, layout, first, last_shown, selected);
            } else if (selected == last_shown && selected < last) {
                win_clear(tk);
                ++selected;
                // Whole lines leave the top until they free the rows the new line needs: for a
                // line of 3 pieces below top lines of 1 and 2, first moves by two. If the lines
                // above free too few rows, first stops at the selected line.
                int dropped = 0;
                while (dropped < pieces_of(layout, selected) && first < selected) {
                    dropped += pieces_of(layout, first);
                    ++first;
                }
                last_shown = selected;
                draw_lines_offscreen(tk, layout, first, last_shown, selected);
            }
        } else if (scan == SCAN_UP) {
            if (selected > first) {
                --selected;
                win_clear(tk);
                draw_lines_offscreen(tk, layout, first, last_shown, selected);
            } else if (selected == first && selected != 0) {
                --selected;
                first = selected;
                win_clear(tk);
                last_shown = fit_lines(layout, first, last, rows);
                draw_lines_offscreen(tk, layout, first, last_shown, selected);
            }
        } else if (scan == SCAN_PGDN) {
            if (first != last) {
                first = last_shown + 1 > last ? last : last_shown + 1;
                selected = first;
                win_clear(tk);
                full_redraw = true;
            }
        } else if (scan == SCAN_PGUP) {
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
