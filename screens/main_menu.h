// The start-up menu, the main menu and the commands behind their rows. Each
// takes the toolkit and what its command works on.
#pragma once

#include <cstdint>

#include "screens/line_review.h"
#include "toolkit/popup_menu.h"
#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

// The main menu's result after "Quit" (after Esc it is MENU_ESCAPED); it
// becomes the program's exit status.
inline constexpr int16_t MAIN_MENU_QUIT = 1;
// What "Other Files" answers when the user leaves its category list: the end
// of the start-up menu.
inline constexpr int16_t OTHER_FILES_DONE = 1;

// Runs the start-up menu in its window; its result is not used.
int16_t run_startup_menu(Toolkit& tk, Vocabulary& vocab);
// Runs the main menu in its window: MAIN_MENU_QUIT after "Quit", MENU_ESCAPED
// after Esc.
int16_t run_main_menu(Toolkit& tk, Vocabulary& vocab, PoemRun& poem);

int16_t cmd_other_files(Toolkit& tk, Vocabulary& vocab);
int16_t cmd_poem(Toolkit& tk, Vocabulary& vocab, PoemRun& poem);
int16_t cmd_temporary_vocabulary(Toolkit& tk, Vocabulary& vocab);
int16_t cmd_out_file(Toolkit& tk, Vocabulary& vocab);
