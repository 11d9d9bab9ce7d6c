// The interactive program's frame: screen start-up with the command-line
// options, then the shell: start-up menu, loading, main menu.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/program_options.h"
#include "shell/session.h"

// Starts the screen and applies the options (arguments after the program name).
void program_start(Session& session, std::span<const std::string_view> args);

// Start-up menu, loading, main menu; the main menu's result (1 "Quit", 0 Esc).
int16_t run_shell(Session& session);

// Takes the word folder of the command line into the vocabulary ("" for the
// current directory; the entry has settled it before), then program_start with
// the one-letter options, the mouse as the command line says, and run_shell.
// Endings through program_exit propagate as ProgramExit.
int16_t versifier_run(Session& session, const CommandLine& line);
