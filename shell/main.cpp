#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/batch_mode.h"
#include "shell/check_words_mode.h"
#include "shell/program_entry.h"
#include "shell/program_help.h"
#include "shell/program_options.h"
#include "shell/word_file_hint.h"
#include "platform/terminal_platform.h"
#include "base/program_exit.h"

namespace {

void write_out(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
    // A write over the file-size limit then fails with EFBIG and is told like
    // any failed write, instead of the signal ending the program with the
    // terminal left raw (and a batch run's output cut short without a word).
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string_view> args;
    for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);

    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        write_out(stdout, program_usage());
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        write_out(stdout, std::string(VERSIFIER_VERSION) + "\n");
        return 0;
    }
    if (is_check_words_invocation(args)) return check_words_main(args);
    if (is_batch_invocation(args)) return batch_main(args);

    // Bad arguments and a bad word folder are told before the screen starts.
    std::string problem;
    const std::optional<ProgramOptions> options = parse_program_options(args, problem);
    if (!options) {
        write_out(stderr, "versifier: " + problem + "\n");
        return USAGE_STATUS;
    }

    std::string error;
    std::unique_ptr<Platform> platform = terminal_platform_open(&error);
    if (!platform) {
        write_out(stderr, "versifier: " + error + "; use --print N for output without a terminal\n");
        return 2;
    }

    // Every way out of the session passes here: the terminal is given back
    // first, then whatever the program said on its way out is shown again.
    int status = 0;
    std::string message;
    ExitCause cause = ExitCause::other;
    std::string failure_text;
    std::string detail;
    try {
        auto session = std::make_unique<Session>();
        session_init(*session, *platform);
        status = versifier_run(*session, args);
    } catch (const ProgramExit& exit) {
        status = exit.status;
        message = exit.message;
        cause = exit.cause;
        detail = exit.detail;
    } catch (const std::exception& failure) {
        status = 1;
        failure_text = std::string("versifier: ") + failure.what() + "\n";
    }
    terminal_platform_close(*platform);
    // The messages end without a line end on the screen; in the shell the
    // prompt would land right after them.
    if (!message.empty() && message.back() != '\n') message += '\n';
    if (!message.empty()) write_out(stdout, message);
    if (!detail.empty()) write_out(stderr, detail);
    if (cause == ExitCause::word_file_unopened) {
        write_out(stderr, word_file_failure_hint(options->word_folder, installed_word_folder()));
    }
    // An unexpected failure is the program's own complaint, not one of its
    // messages: it goes to standard error.
    if (!failure_text.empty()) write_out(stderr, failure_text);
    return status;
}
