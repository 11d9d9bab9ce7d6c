// The program's one way out. Every ending that is not a return from the entry
// (a word file that fails to open, the window stack's guard, no memory for the
// editor's form) throws ProgramExit; the entry catches it, restores the
// terminal, shows `message` on the restored terminal and exits with `status`.
// Tests catch it to observe the status and the message.
#pragma once

#include <string>

// The program's exit statuses, one set for every mode.
inline constexpr int STATUS_OK = 0;        // Esc in the main menu; a batch run or a word check without findings
inline constexpr int STATUS_FAILED = 1;    // a word file or an output that failed; no word files found
inline constexpr int STATUS_QUIT = 1;      // "Quit" in the main menu (the menu's result)
inline constexpr int STATUS_FINDINGS = 1;  // the word check found something to report
inline constexpr int STATUS_USAGE = 2;     // bad arguments, a bad word folder, a dictionary that cannot be loaded
inline constexpr int STATUS_NO_TERMINAL = 2;  // no terminal to run the screen on

// Why the program ended, where the entry has more to say about it.
enum class ExitCause {
    other,
    word_file_unopened,  // a word file could not be opened while loading
};

struct ProgramExit {
    int status = 0;
    // What the program printed to standard output just before ending, to be
    // shown again once the terminal is restored (empty for none).
    std::string message;
    ExitCause cause = ExitCause::other;
    // A line for standard error, written after the terminal is restored
    // (empty for none): why, where the screen's message does not say.
    std::string detail = {};
};

[[noreturn]] void program_exit(int status, std::string message = {}, ExitCause cause = ExitCause::other,
                               std::string detail = {});
