// The interactive program's frame: screen start-up with the command-line
// options, then the shell: start-up menu, loading, main menu.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/session.h"

// Starts the screen and applies the options (arguments after the program name).
void program_start(Session& session, std::span<const std::string_view> args);

// Start-up menu, loading, main menu; the main menu's result (1 "Quit", 0 Esc).
int16_t run_shell(Session& session);

// Reads the arguments (parse_program_options: `--words DIR` and the
// one-letter options), takes the word folder into the vocabulary, then
// program_start with the one-letter options and run_shell. Endings through
// program_exit propagate as ProgramExit; arguments that parse_program_options
// refuses end it at once with USAGE_STATUS (the entry checks them before the
// screen starts, so that it never gets here with them).
int16_t versifier_run(Session& session, std::span<const std::string_view> args);
