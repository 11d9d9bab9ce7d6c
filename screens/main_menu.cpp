#include "screens/main_menu.h"

#include <array>
#include <string>

#include "base/cp437.h"

#include "toolkit/pick_list.h"
#include "toolkit/popup_menu.h"
#include "toolkit/screen_output.h"
#include "toolkit/window_stack.h"
#include "screens/temp_vocab_editor.h"
#include "screens/word_file_picker.h"

namespace {

int16_t run_menu(Toolkit& tk, std::span<const MenuItem> table) {
    ScreenConfig& cfg = tk.cfg;
    const int16_t id = win_open(tk, 2, 2, static_cast<int16_t>(cfg.screen_cols - 2), 2, BORDER_SINGLE, "",
                                cfg.cur_attr, cfg.cur_attr);
    const int16_t result = menu_run(tk, table, cfg.normal_attr, cfg.highlight_attr);
    win_close(tk, id);
    return result;
}

// Shows the category list in a window of its own; the chosen category, or
// nothing after Esc.
std::optional<CategoryId> choose_category(Toolkit& tk, int16_t left, int16_t top, int16_t height) {
    const uint8_t normal = tk.cfg.normal_attr;
    const int16_t id = win_open(tk, left, top, 20, height, BORDER_SINGLE, "", normal, normal);
    const int pick = pick_list(tk, category_pick_labels);
    win_close(tk, id);
    return pick_index_category(pick);
}

}  // namespace

int16_t run_startup_menu(Toolkit& tk, Vocabulary& vocab) {
    const std::array<MenuItem, 3> startup_menu = {{
        {"Use defaults", "Use the default word files", {}, 0},
        {"Other Files", "Use word files other than defaults", [&tk, &vocab] { return cmd_other_files(tk, vocab); },
         0},
        {"", "", {}, 0},
    }};
    return run_menu(tk, startup_menu);
}

int16_t run_main_menu(Toolkit& tk, Vocabulary& vocab, PoemRun& poem) {
    const std::array<MenuItem, 5> main_menu = {{
        {"Poem", "Make some lines using present vocabulary", [&tk, &vocab, &poem] { return cmd_poem(tk, vocab, poem); }, 0},
        {"Temporary vocabulary", "Add/Delete temporary vocabulary",
         [&tk, &vocab] { return cmd_temporary_vocabulary(tk, vocab); }, 0},
        {"Out file", "Output file for saved lines  ", [&tk, &vocab] { return cmd_out_file(tk, vocab); }, 0},
        {"Quit", "Quit and return to DOS", {}, MAIN_MENU_QUIT},
        {"", "", {}, 0},
    }};
    return run_menu(tk, main_menu);
}

int16_t cmd_other_files(Toolkit& tk, Vocabulary& vocab) {
    for (;;) {
        const auto chosen = choose_category(tk, 4, 6, height_below_menu(tk, 20));
        if (!chosen) {
            win_print(tk, 1, 1, "loading words...");
            return OTHER_FILES_DONE;
        }
        pick_word_file(tk, category(vocab, *chosen), vocab.word_folder);
    }
}

int16_t cmd_poem(Toolkit& tk, Vocabulary& vocab, PoemRun& poem) {
    poem_run(tk, vocab, poem);
    return MENU_CONTINUE;
}

int16_t cmd_temporary_vocabulary(Toolkit& tk, Vocabulary& vocab) {
    for (;;) {
        const auto chosen = choose_category(tk, 6, 6, 18);
        if (!chosen) return MENU_CONTINUE;
        temp_vocab_edit(tk, category(vocab, *chosen));
    }
}

int16_t cmd_out_file(Toolkit& tk, Vocabulary& vocab) {
    win_clear(tk);
    // The prompt names the file in use, which Esc or an empty line keeps: an
    // empty name would leave nowhere to save.
    // A name longer than the field (given with --out) is shown cut, with the
    // mark in its last cell.
    const std::string shown = cp437_cut_marked(cp437_text_shown(vocab.output_file_name), FILE_NAME_SIZE - 1);
    win_print(tk, 10, 1, "Enter filename [" + shown + "]    ");
    // A typed name holds 19 characters: the line input takes no more than that
    // and beeps at a 20th. When input has ended the name stays as it was. The
    // file is named by the UTF-8 form of the characters typed.
    bool escaped = false;
    const auto line = platform_console_read_line(*tk.platform, FILE_NAME_SIZE - 1, &escaped);
    if (line && !line->empty()) vocab.output_file_name = cp437_text_to_utf8(*line);
    return MENU_CONTINUE;
}
