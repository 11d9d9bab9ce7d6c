// The start-up menu, the main menu and the commands behind their rows.
#pragma once

#include <cstdint>

#include "shell/session.h"

// Runs the start-up menu in its window; its result is not used.
int16_t run_startup_menu(Session& session);
// Runs the main menu in its window: 1 after "Quit", 0 after Esc.
int16_t run_main_menu(Session& session);

int16_t cmd_other_files(Session& session);
int16_t cmd_poem(Session& session);
int16_t cmd_temporary_vocabulary(Session& session);
int16_t cmd_out_file(Session& session);
