// The texts of --help and --version. The usage and the options are printed
// from the option table, the keys from the widgets' key tables; the rest is
// text of its own.
#include "shell/program_help.h"

#include <array>
#include <string>

#include "screens/key_help.h"
#include "shell/program_options.h"

namespace {

// The usage lines: one a mode, each wrapped below the first option.
std::string usage_block() {
    // The version mode has no entry because mode_usage_words answers for help and version
    // together, so the help line already names both.
    constexpr std::array modes = {ProgramMode::interactive, ProgramMode::print, ProgramMode::check_words,
                                  ProgramMode::help};
    // Sixteen characters, as many as "Usage: versifier", so the words after either lead begin in
    // the same column. Its length is also the width handed to wrap_words.
    constexpr std::string_view kLead = "       versifier";
    std::string text;
    for (const ProgramMode mode : modes) {
        // The text is empty only on the first pass, so the word "Usage:" stands once and the later
        // modes get blanks in its place.
        const std::string lead = text.empty() ? "Usage: versifier" : std::string(kLead);
        text += wrap_words(lead, mode_usage_words(mode, true), kLead.size());
    }
    return text;
}

// The rows of one section: each option with its value, and its help from
// `column` on (on the next line when the option reaches that far).
std::string option_lines(HelpSection section, std::size_t column) {
    std::string text;
    for (const OptionRow& row : option_rows()) {
        if (row.section != section) continue;
        std::string line = "  " + shown_option(row);
        // The extra 1 keeps at least one blank between the option and its help. At column 16 an
        // option line of 15 characters still shares its line with the help, while one of 16 is put
        // on a line of its own.
        if (line.size() + 1 > column) {
            text.append(line).append("\n");
            line.clear();
        }
        // This only ever lengthens the line: what is left is shorter than `column`, or empty after
        // the option went out by itself.
        line.resize(column, ' ');
        for (const char c : option_help(row)) {
            if (c != '\n') {
                line.push_back(c);
                continue;
            }
            text.append(line).append("\n");
            // A line feed in the help starts the next line with blanks up to the column, so the
            // help texts in the table carry no indentation of their own.
            line.assign(column, ' ');
        }
        // The help does not end in a line feed, so its last line is still pending when the loop
        // ends.
        text.append(line).append("\n");
    }
    return text;
}

// The one-letter options, two a line.
std::string screen_option_lines() {
    constexpr std::size_t kFormWidth = 6;
    constexpr std::size_t kHelpColumnWidth = 32;
    std::string text;
    const auto rows = screen_option_rows();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::string cell = std::string(rows[k].form);
        // Every form is padded to six characters, so "B" and "R=n" have their help start at the
        // same place. A longer form would be cut here.
        cell.resize(kFormWidth, ' ');
        cell.append(rows[k].help);
        if (k % 2 == 0) {
            text.append("  ").append(cell);
            // The left cell is filled to 38 characters. "rows: default terminal, max 25" has 30,
            // which makes a cell of 36 and adds 2 blanks. The subtraction is unsigned, so the help
            // of a left cell must not exceed 32 characters; a right cell has no such limit. A last
            // cell without a neighbour gets no trailing blanks.
            if (k + 1 < rows.size()) text.append(kHelpColumnWidth + kFormWidth - cell.size(), ' ');
        } else {
            text.append(cell).append("\n");
        }
    }
    // With an odd number of rows the last one sits in a left cell, which does not end its line.
    if (rows.size() % 2 != 0) text.append("\n");
    return text;
}

// The options of the verse section, named together where the screen's are.
std::string verse_option_names() {
    std::string names;
    for (const OptionRow& row : option_rows()) {
        // Going by section rather than by name leaves out the "--rhyme" row of the word check,
        // which shares its name with the one listed here.
        if (row.section == HelpSection::verse) names.append(names.empty() ? "" : ", ").append(row.name);
    }
    return names;
}

}  // namespace

std::string program_usage() {
    // The columns given to option_lines are 16 for the screen and batch sections and 25 for verse
    // and check. The fixed text after the verse rows is indented by hand to match 25, so a changed
    // column has to be changed there too.
    return usage_block() + R"(
Composes random lines of verse from fourteen word files, shows them for
review, and appends the lines you save to a text file ("poem0.txt" in the
current directory unless you name another with --out or "Out file"). The word
files are those of DIR; without --words, of the current directory when it
holds any, else of ~/.local/share/versifier/words ($XDG_DATA_HOME), of
versifier/words below $XDG_DATA_DIRS, or of the installed program.

)" + keys_help() +
           R"(
Mouse (where the terminal reports it; the keys work as ever)
  Menus        a click on a caption chooses it.
  Poem         a click selects a line, a double click saves it, the wheel
               moves through the lines.
  Lists        a click chooses a row, the wheel moves the bar.
  Editor       a click in a field goes to it (after the same check as Down),
               a click in the current field puts the cursor there.
  Holding Shift while dragging selects text in most terminals; --no-mouse
  leaves the mouse to the terminal altogether.

Options (the first letter names the option, in either case; the second
character is skipped; up to four digits follow, so R=43 sets 43 rows)
)" + screen_option_lines() + option_lines(HelpSection::screen, 16) + "  " + verse_option_names() +
           "   lines that rhyme and scan (see Verse)\n" + R"(  NO_COLOR set and not empty gives the display of B.

Word files (whitespace-separated words; an underscore stands for a blank;
a run of more than 29 characters is cut into words of 29; at most 500 words
are used from each file)
  verbs.dat prepverb.dat pverb.dat overbs.dat adj.dat adv.dat nouns.dat
  conj.dat prep.dat art.dat sing_art.dat spron.dat thspron.dat opron.dat

Batch mode
)" + option_lines(HelpSection::batch, 16) + R"(
Verse (interactive and --print; needs espeak-ng in the build)
)" + option_lines(HelpSection::verse, 25) + R"(                         Each line is one the grammar makes that fits, as
                         likely as the grammar makes it; when none fits, the
                         best seen is kept and the run says how many

Word check
)" + option_lines(HelpSection::check, 25) + R"(
Exit status: 0 after Esc in the main menu; 1 after Quit, when a word file
cannot be opened or none is found, or an output cannot be written; 2 for a
usage error, a bad DIR, a --dictionary PATH that cannot be loaded, no terminal
or one smaller than 80 x 24, or a verse option in a build without espeak-ng.

The manual page: man 6 versifier.
)";
}
