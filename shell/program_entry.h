// The interactive program's frame: screen start-up with the command-line
// options, then the shell: start-up menu, loading, main menu.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "base/program_exit.h"
#include "base/write_whole.h"
#include "shell/program_options.h"
#include "shell/session.h"

// The smallest screen on which every window is shown whole: the
// temporary-vocabulary editor is 80 columns wide, and on 24 rows its form
// leaves out its blank third row.
inline constexpr DisplaySize SMALLEST_SCREEN{24, 80};

// What standard error is told when the display is smaller than
// SMALLEST_SCREEN and no option sets the screen's size.
std::string display_too_small_message(DisplaySize display);

// Starts the screen and applies the options (arguments after the program
// name). Without R or C the screen takes the display's size up to 80 x 25;
// a display smaller than SMALLEST_SCREEN then ends the program (through
// program_exit, STATUS_NO_TERMINAL, display_too_small_message as the detail)
// before anything is drawn.
void program_start(Session& session, std::span<const std::string_view> args);

// Start-up menu, loading, main menu; the main menu's result (1 "Quit", 0 Esc).
// Saved lines go to `output_file` when it is given (--out), else to
// "poem0.txt".
int16_t run_shell(Session& session, std::optional<std::string_view> output_file = std::nullopt);

// Takes the word folder of the command line into the vocabulary ("" for the
// current directory; the entry has settled it before), then program_start with
// the one-letter options, the mouse as the command line says, and run_shell
// with the output file of --out. The Poem run takes the rhyme and syllables asked for (heard by the
// pronouncer the session holds in its PoemRun; with none, lines come as always).
// Endings through program_exit propagate as ProgramExit.
int16_t versifier_run(Session& session, const CommandLine& line);

// Tells on `err` that an output (`what`: "the help") could not be written,
// with the reason errno holds; returns STATUS_FAILED.
int output_failed(std::FILE* err, std::string_view what);

// How an interactive run ended, as the entry caught it.
struct RunEnding {
    int status = STATUS_OK;
    std::string message;  // what the program showed on its way out, if anything
    ExitCause cause = ExitCause::other;
    std::string failure;  // an unexpected failure's own text, if any
    std::string detail = {};  // why, for standard error (a word file that is no regular file)
    std::vector<std::string> save_problems = {};  // output files the run could not save to (PoemRun)
};

// Shows what the run said on its way out, once the terminal is given back:
// the messages on `out`, each ended by a line end; after a word file that
// failed to open, its detail and the hint naming `word_folder` on `err`; each
// output file the run could not save to, named whole, on `err`; an unexpected
// failure on `err`. Returns the run's status, or STATUS_FAILED when the
// messages could not be written.
int report_run_ending(const RunEnding& ending, std::string_view word_folder, std::FILE* out, std::FILE* err);
