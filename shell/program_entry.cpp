// The interactive program: the screen started with the one-letter options,
// then the start-up menu, loading and the main menu.
#include "shell/program_entry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/echoed_text.h"
#include "base/program_exit.h"
#include "shell/command_line.h"
#include "screens/main_menu.h"
#include "shell/word_folder_search.h"
#include "toolkit/screen_output.h"
#include "vocab/word_file_reader.h"

void session_init(Session& session, Platform& platform) {
    session.tk.platform = &platform;
}

std::string display_too_small_message(DisplaySize display) {
    auto size = [](int cols, int rows) { return std::to_string(cols) + " \u00d7 " + std::to_string(rows); };
    return "the terminal is " + size(display.cols, display.rows) + "; versifier needs at least " +
           size(SMALLEST_SCREEN.cols, SMALLEST_SCREEN.rows) + "\n";
}

void program_start(Session& session, std::span<const std::string_view> args) {
    Toolkit& tk = session.tk;
    video_start(tk);
    video_query_buffer(tk);
    const ScreenOptions options = read_screen_options(args);
    if (!options.rows && !options.cols) {
        const DisplaySize display = platform_display_size(*tk.platform);
        if (display.rows < SMALLEST_SCREEN.rows || display.cols < SMALLEST_SCREEN.cols)
            program_exit(STATUS_NO_TERMINAL, {}, ExitCause::other, display_too_small_message(display));
        video_fit_display(tk.cfg, display);
    }
    apply_options(tk, options);
    win_init_base(tk);
    win_load_view(tk);
}

int16_t run_shell(Session& session, std::optional<std::string_view> output_file) {
    Toolkit& tk = session.tk;
    vocabulary_init(session.vocab);
    if (output_file) session.vocab.output_file_name = std::string(*output_file);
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
    session.poem.verse = line.verse;  // heard by the pronouncer the session was given
    program_start(session, line.screen_options);
    platform_mouse_enable(*session.tk.platform, line.mouse);
    return run_shell(session, line.output_file);
}

int output_failed(std::FILE* err, std::string_view what) {
    const int error = errno;
    write_whole(err, "versifier: cannot write " + std::string(what) + ": " + std::strerror(error) + "\n");
    return STATUS_FAILED;
}

int report_run_ending(const RunEnding& ending, std::string_view word_folder, std::FILE* out, std::FILE* err) {
    // The messages end without a line end on the screen; in the shell the
    // prompt would land right after them.
    // A message may name a file of the user's: no byte of it may command the
    // terminal it is read on.
    std::string message;
    for (std::size_t start = 0; start < ending.message.size();) {
        const std::size_t end = std::min(ending.message.find('\n', start), ending.message.size());
        message += echoed_name(std::string_view(ending.message).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    if (!write_whole(out, message)) return output_failed(err, "the messages");
    write_whole(err, ending.detail);
    if (ending.cause == ExitCause::word_file_unopened) write_whole(err, word_file_failure_hint(word_folder));
    for (const std::string& problem : ending.save_problems) write_whole(err, "versifier: " + problem + "\n");
    // An unexpected failure is the program's own complaint, not one of its
    // messages: it goes to standard error.
    write_whole(err, ending.failure);
    return ending.status;
}
