// The program's entry: reads the command line once, settles the word folder
// and runs the mode the arguments ask for. Every ending of the interactive
// program passes through one path that gives the terminal back first.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_exit.h"
#include "platform/terminal_platform.h"
#include "generator/verse_forms.h"
#include "shell/batch_mode.h"
#include "shell/check_words_mode.h"
#include "shell/program_entry.h"
#include "shell/program_help.h"
#include "shell/program_options.h"
#include "shell/verse_options.h"
#include "shell/word_folder_search.h"
#include "vocab/spell_dictionary.h"

namespace {

int print_text(std::string_view text, std::string_view what) {
    return write_whole(stdout, text) ? STATUS_OK : output_failed(stderr, what);
}

// The folder given with --words stays; without it the search decides ("" for
// the current directory). False, with the places looked in told on standard
// error, when no folder holds any word file.
bool settle_word_folder(CommandLine& line) {
    if (line.word_folder) return true;
    const WordFolderSearch search = find_word_folder(search_places_of_this_process());
    if (!search.folder) {
        write_whole(stderr, word_folder_not_found_text(search));
        return false;
    }
    line.word_folder = *search.folder;
    return true;
}

int run_interactive(const CommandLine& line, std::unique_ptr<Pronouncer> pronouncer) {
    std::string error;
    std::unique_ptr<Platform> platform = terminal_platform_open(&error);
    if (!platform) {
        write_whole(stderr, "versifier: " + error + "; use --print N for output without a terminal\n");
        return STATUS_NO_TERMINAL;
    }
    RunEnding ending;
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>();
        session_init(*session, *platform);
        session->poem.pronouncer = std::move(pronouncer);
        ending.status = versifier_run(*session, line);
    } catch (const ProgramExit& exit) {
        ending.status = exit.status;
        ending.message = exit.message;
        ending.cause = exit.cause;
        ending.detail = exit.detail;
    } catch (const std::exception& failure) {
        ending.status = STATUS_FAILED;
        ending.failure = std::string("versifier: ") + failure.what() + "\n";
    }
    if (session) ending.save_problems = std::move(session->poem.save_problems);
    terminal_platform_close(*platform);
    return report_run_ending(ending, *line.word_folder, stdout, stderr);
}

// The one pronouncer of the program, when the command line asks for rhymes
// or syllables; false, with the reason told, when it cannot be had.
bool settle_pronouncer(const CommandLine& line, std::unique_ptr<Pronouncer>& pronouncer) {
    if (!asks_for_verse(line)) return true;
    std::string problem = verse_options_problem(line, espeak_built_in());
    if (problem.empty()) pronouncer = load_pronouncer(problem);
    if (pronouncer) return true;
    write_whole(stderr, "versifier: " + problem + "\n");
    return false;
}

int run_mode(const CommandLine& line) {
    std::unique_ptr<Pronouncer> pronouncer;
    if (!settle_pronouncer(line, pronouncer)) return STATUS_USAGE;
    switch (line.mode) {
        case ProgramMode::print:
            return batch_main({.lines = line.lines,
                               .seed = line.seed,
                               .word_folder = *line.word_folder,
                               .format = line.format,
                               .verse = line.verse,
                               .pronouncer = pronouncer.get()});
        case ProgramMode::check_words:
            return check_words_main({.words_dir = *line.word_folder,
                                     .dictionary = line.dictionary.value_or(std::string(DEFAULT_DICTIONARY)),
                                     .dictionary_named = line.dictionary.has_value(),
                                     .verbose = line.verbose,
                                     .pronouncer = pronouncer.get()});
        default:
            return run_interactive(line, std::move(pronouncer));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A write over the file-size limit then fails with EFBIG and is told like
    // any failed write, instead of the signal ending the program with the
    // terminal left raw (and a batch run's output cut short without a word).
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string_view> args;
    for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);

    // Bad arguments and a bad word folder are told before the screen starts.
    std::string problem;
    std::optional<CommandLine> line = parse_command_line(args, problem);
    if (!line) {
        write_whole(stderr, "versifier: " + problem + "\n");
        return STATUS_USAGE;
    }
    if (line->mode == ProgramMode::help) return print_text(program_usage(), "the help");
    if (line->mode == ProgramMode::version) return print_text(std::string(VERSIFIER_VERSION) + "\n", "the version");
    if (line->list_forms) return print_text(verse_form_list(), "the forms");
    if (!settle_word_folder(*line)) return STATUS_FAILED;
    apply_environment(*line, std::getenv("NO_COLOR"));
    return run_mode(*line);
}
