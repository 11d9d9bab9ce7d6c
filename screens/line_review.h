// The Poem command's run: the line count, composition, the review window and
// the saving of lines to the output file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "generator/verse_fit.h"
#include "screens/poem_file.h"
#include "toolkit/key_table.h"
#include "toolkit/screen_config.h"
#include "vocab/pronunciation.h"
#include "vocab/vocabulary.h"

// Everything one Poem run works on, kept between runs only to be overwritten.
struct PoemRun {
    CompositionState composition;
    PoemLayout layout;
    // Calendar time in seconds for the seed; tests may fix it.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    // The second the generator was last seeded with (none before the first run).
    std::optional<std::time_t> seed_second;
    // How saved lines are written to the output file; tests may make it fail.
    WriteBytes write = write_to_descriptor;
    // What the lines must be (--rhyme, --syllables), and the pronouncer that
    // hears them; with nothing asked or no pronouncer, lines come as always.
    VerseConditions verse;
    std::unique_ptr<Pronouncer> pronouncer;
    // What the last run said of the lines it could not fit ("" when all did).
    std::string unfitted;
    // Each output file a run could not open or save to, with why, once:
    // "cannot save to NAME: REASON", for standard error after the run.
    std::vector<std::string> save_problems;
};

// Seeds the generator from the clock at the start of a run, unless the clock
// still gives the second of the previous run's seed: that run's sequence then
// goes on, so that a run started within the same second gives new lines.
void seed_unless_same_second(PoemRun& run);

// Asks for the line count, composes and reviews the lines. Esc at the prompt
// goes back to the menu without a run.
void poem_run(Toolkit& tk, Vocabulary& vocab, PoemRun& run);

// Reads a line from the keyboard and converts its first 9 characters as a
// decimal number (0 when there are no digits or input has ended). The value is
// kept in 32 bits so that the caller's range test sees it whole. Given
// `escaped`, Esc ends the line and sets it.
int32_t read_number(Toolkit& tk, bool* escaped = nullptr);

// The menu window holds rows 1 to 4, its help rows 2 and 3. A window opened
// over it whose frame starts on row 4 of an 80 x 25 screen (the review, the
// "Other Files" category list) keeps that place on a screen one row shorter
// and is a row shorter itself, so that the help rows stay in view; on a
// smaller screen still it is fitted over the whole screen, as win_open fits
// every window. The height such a window asking for `height` rows gets.
inline int16_t height_below_menu(const Toolkit& tk, int16_t height) {
    constexpr int16_t kMenuHelpLastRow = 3;
    const auto below_menu = static_cast<int16_t>(tk.cfg.screen_rows - kMenuHelpLastRow - 2);
    return std::min(height, std::max(below_menu, static_cast<int16_t>(height - 1)));
}

// Opens the review window, checks that the output file can take saves (each
// save opens it by its name: only a save creates it), runs the review and
// closes the window. After A has saved every line, the main menu's help line
// says so. Lines that could not be fitted (run.unfitted) are told in the help
// row until the first key. A file that could not be opened, or whose last save
// failed (a save that works clears it), is added to run.save_problems.
void review_and_save(Toolkit& tk, const Vocabulary& vocab, PoemRun& run);

// The Poem run's second help line, and the texts that stand in its place: a
// file that cannot be used (for the whole review), a save that failed (until
// a save works), a save that worked (until the next key). Each names the file.
inline constexpr std::string_view SAVE_HELP = "    '<A> ' to save all      <Esc> for more lines ";
// The Poem run's first help line.
inline constexpr std::string_view SELECT_HELP = " Use arrows then <Enter> to select and save line";

// What a key does in the review.
enum class ReviewAction : uint8_t {
    save_all,       // save every line and end the review
    end,            // end the review
    save_selected,  // save the lit line
    down,           // the bar down a line, scrolling at the bottom
    up,             // the bar up a line, scrolling at the top
    next_page,      // the page after the one shown
    first_page,     // back to the first page
};

// The review's keys, in the order they are looked up.
extern const std::array<KeyRow<ReviewAction>, 8> REVIEW_KEYS;

// The messages of saving. Each names the file (its name as the screen shows
// it), cut with the mark so that the message fits `width` cells.
std::string cant_open_message(std::string_view file_name, std::size_t width);
std::string cant_write_message(std::string_view file_name, std::size_t width);
// A save that failed after part of the line reached a file that then changed
// in a way the save did not make: the part was left there.
std::string partly_written_message(std::string_view file_name, std::size_t width);
std::string saved_line_message(int line, std::string_view file_name, std::size_t width);  // line from 0
std::string saved_lines_message(int count, std::string_view file_name, std::size_t width);

// How a review ended.
enum class ReviewEnd : uint8_t { escaped, saved_all, saving_disabled };

// Runs the review until A or Esc; file may be null (saving disabled: Enter and
// A ring the bell, A still ends the review). Saves, failed and done, are told
// in row 2 of the window beneath the review window; A whose lines did not all
// reach the file does not end it, and A again goes on from the first line it
// did not save.
// `note`, when given, stands in row 2 until the first key, like a save's
// confirmation.
ReviewEnd review_lines(Toolkit& tk, PoemFile* file, const PoemLayout& layout, std::string_view file_name,
                       std::string_view note = {});

// The width of the window beneath the current one, whose row 2 is the help
// row; 0 when there is none.
std::size_t help_row_width(const Toolkit& tk);

// Writes `text` in row 2 of the window beneath the current one, over a row
// blanked across that window's interior in normal_attr, leaving alone every
// cell the current window's outline covers; a longer text is cut at the
// window's edge. Nothing when there is no window beneath or it has no second
// row.
void show_in_help_row(Toolkit& tk, std::string_view text);
