// The interactive program: the screen started with the one-letter options,
// then the start-up menu, loading and the main menu.
#include "shell/program_entry.h"

#include "base/program_exit.h"
#include "shell/command_line.h"
#include "screens/main_menu.h"
#include "toolkit/screen_output.h"
#include "vocab/word_file_reader.h"

void session_init(Session& session, Platform& platform) {
    session.tk.platform = &platform;
}

void program_start(Session& session, std::span<const std::string_view> args) {
    Toolkit& tk = session.tk;
    video_start(tk);
    video_query_buffer(tk);
    apply_options(tk, args);
    win_init_base(tk);
    win_load_view(tk);
}

int16_t run_shell(Session& session) {
    Toolkit& tk = session.tk;
    vocabulary_init(session.vocab);
    platform_console_clear(*tk.platform);
    win_clear(tk);
    run_startup_menu(tk, session.vocab);
    win_print(tk, 10, 10, "Loading vocabulary...");
    load_vocabulary(session.vocab,
                    [&tk](std::string_view text) { platform_console_write(*tk.platform, text); });
    win_clear(tk);
    return run_main_menu(tk, session.vocab, session.poem);
}

int16_t versifier_run(Session& session, const CommandLine& line) {
    session.vocab.word_folder = line.word_folder.value_or("");
    program_start(session, line.screen_options);
    platform_mouse_enable(*session.tk.platform, line.mouse);
    return run_shell(session);
}
