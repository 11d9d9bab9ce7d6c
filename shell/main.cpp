// The program's entry: reads the command line once, settles the word folder
// and runs the mode the arguments ask for. Every ending of the interactive
// program passes through one path that gives the terminal back first.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_exit.h"
#include "platform/terminal_platform.h"
#include "shell/batch_mode.h"
#include "shell/check_words_mode.h"
#include "shell/program_entry.h"
#include "shell/program_help.h"
#include "shell/program_options.h"
#include "shell/word_folder_search.h"

namespace {

// Writes the whole text and flushes it; whether all of it reached the stream.
bool write_out(std::FILE* stream, std::string_view text) {
    const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

// An output that could not be written is a failed run, told on standard error.
int output_failed(std::string_view what) {
    const int error = errno;
    write_out(stderr, "versifier: cannot write " + std::string(what) + ": " + std::strerror(error) + "\n");
    return STATUS_FAILED;
}

int print_text(std::string_view text, std::string_view what) {
    return write_out(stdout, text) ? STATUS_OK : output_failed(what);
}

// The folder given with --words stays; without it the search decides ("" for
// the current directory). False, with the places looked in told on standard
// error, when no folder holds any word file.
bool settle_word_folder(CommandLine& line) {
    if (line.word_folder) return true;
    const WordFolderSearch search = find_word_folder(search_places_of_this_process());
    if (!search.folder) {
        write_out(stderr, word_folder_not_found_text(search));
        return false;
    }
    line.word_folder = *search.folder;
    return true;
}

int run_interactive(const CommandLine& line) {
    std::string error;
    std::unique_ptr<Platform> platform = terminal_platform_open(&error);
    if (!platform) {
        write_out(stderr, "versifier: " + error + "; use --print N for output without a terminal\n");
        return STATUS_NO_TERMINAL;
    }
    int status = STATUS_OK;
    std::string message;
    ExitCause cause = ExitCause::other;
    std::string failure_text;
    try {
        auto session = std::make_unique<Session>();
        session_init(*session, *platform);
        status = versifier_run(*session, line);
    } catch (const ProgramExit& exit) {
        status = exit.status;
        message = exit.message;
        cause = exit.cause;
    } catch (const std::exception& failure) {
        status = STATUS_FAILED;
        failure_text = std::string("versifier: ") + failure.what() + "\n";
    }
    terminal_platform_close(*platform);
    // The messages end without a line end on the screen; in the shell the
    // prompt would land right after them.
    if (!message.empty() && message.back() != '\n') message += '\n';
    if (!write_out(stdout, message)) return output_failed("the messages");
    if (cause == ExitCause::word_file_unopened) write_out(stderr, word_file_failure_hint(*line.word_folder));
    // An unexpected failure is the program's own complaint, not one of its
    // messages: it goes to standard error.
    if (!failure_text.empty()) write_out(stderr, failure_text);
    return status;
}

int run_mode(const CommandLine& line) {
    switch (line.mode) {
        case ProgramMode::print:
            return batch_main({line.lines, line.seed, *line.word_folder, line.as_saved});
        case ProgramMode::check_words:
            return check_words_main({*line.word_folder, line.dictionary, line.verbose});
        default:
            return run_interactive(line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args;
    for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);

    // Bad arguments and a bad word folder are told before the screen starts.
    std::string problem;
    std::optional<CommandLine> line = parse_command_line(args, problem);
    if (!line) {
        write_out(stderr, "versifier: " + problem + "\n");
        return STATUS_USAGE;
    }
    if (line->mode == ProgramMode::help) return print_text(program_usage(), "the help");
    if (line->mode == ProgramMode::version) return print_text(std::string(VERSIFIER_VERSION) + "\n", "the version");
    if (!settle_word_folder(*line)) return STATUS_FAILED;
    apply_environment(*line, std::getenv("NO_COLOR"));
    return run_mode(*line);
}
