// The word folder: `--words DIR` beside the one-letter options, whole runs of
// the program reading its word files from a folder other than the current
// directory, the refused arguments and the hint after a word file failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shell/menu_session.h"
#include "shell/program_options.h"
#include "shell/word_folder_search.h"
#include "support/category_names.h"
#include "vocab/word_file_reader.h"

namespace fs = std::filesystem;

namespace {

// The arguments of a case, each in brackets, for its trace.
std::string bracketed(const std::vector<std::string>& args) {
    // An empty argument still shows, as an empty pair: the arguments R=43 and "" give "[R=43][]",
    // so a failed case tells an empty argument from a missing one.
    std::string text;
    for (const std::string& a : args) text.append("[").append(a).append("]");
    return text;
}

// The command line of these arguments, or nothing with the problem told.
std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& problem) {
    // The views point at the characters of the strings in args, not at copies, so anything in the
    // result that still refers to the argument text is good only while the caller keeps args
    // alive.
    const std::vector<std::string_view> views(args.begin(), args.end());
    return parse_command_line(views, problem);
}

using namespace menu_session;

// A session whose current directory holds no word files: the vocabulary is in
// a folder of its own, `words`.
struct WordFolder : MenuSession {
    // A second temporary folder beside the base's dir. Being a member of the derived struct, it is
    // created after the base is complete and removed before the base is torn down.
    TempDir words;

    // The base has been constructed by now, so dir exists and may already hold files. Emptying it
    // means that a file found there later was put there by the test or by the run itself; the
    // tests below rely on that to tell the two folders apart.
    WordFolder() {
        write_fixture_vocabulary(words);
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    }

    // The whole program with these arguments; its exit status, or the
    // ending's through `ended`.
    std::optional<ProgramExit> ended;
    // Goes through run_versifier_with, so the arguments take the same path as on a real command
    // line: parsed first, then the frame run. The program can finish in two ways, by returning a
    // status or by throwing ProgramExit, and a test has to look at ended to know which one it got.
    int run_with(const std::vector<std::string>& args) {
        const std::vector<std::string_view> views(args.begin(), args.end());
        try {
            return run_versifier_with(*session, views);
        } catch (const ProgramExit& exit) {
            // A copy is kept because the caught object is gone once the handler is left, while the
            // tests read its status, message and cause afterwards.
            ended = exit;
            // The tests here expect 0 or 1 from a run that returns, so -1 cannot be mistaken for
            // either. The status of a run that threw is in ended.
            return -1;
        }
    }

    // Bare file names in a set: the order in which the directory is read does not matter, and the
    // result can be compared directly with names read off the screen.
    static std::set<std::string> names_in(const fs::path& folder) {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
};

TEST_F(WordFolder, StartsListsPicksAndSavesWithTheFolderElsewhere) {
    // A single word makes the picked file easy to recognise: with zebra as the only noun loaded,
    // finding it in the saved lines shows that they were built from this file. The name has no
    // extension, so the list must show more than .dat files.
    words.write("mynouns", "zebra\n");
    dir.write("decoy.dat", "decoy\n");  // in the current directory: never listed
    // Other Files, general nouns, mynouns by type-ahead; Esc loads. Then one
    // Poem run of 20 lines, all saved, and Quit.
    type("O<down><down><down><enter>mynouns<enter><esc>");
    type("P");
    line("20");
    type("AQ");
    // Quit ends this run with a returned 1, while Esc in the main menu returns 0 in the next test.
    // Both are ordinary returns and leave ended empty.
    EXPECT_EQ(run_with({"--words", words.path.string(), "R=30"}), 1);
    ASSERT_FALSE(ended.has_value()) << ended->message;
    // Leftover keys would mean that the program left a menu earlier than the script assumes, and
    // the checks below would then be looking at the wrong screens.
    EXPECT_TRUE(p().keys.empty()) << "keys left over";

    // The one-letter option beside --words keeps its meaning.
    EXPECT_EQ(session->tk.cfg.screen_rows, 30);
    EXPECT_EQ(vocab().word_folder, words.path.string());

    // The file list showed the word folder's files, and nothing of the
    // current directory's.
    const std::size_t files = first_screen_with("Pick word file for ");
    // Stops the test when no recorded screen has the title, since the index could not be used to
    // read rows below.
    ASSERT_LT(files, screens());
    std::set<std::string> listed;
    // Twenty rows are read, 2 to 21, with 12 characters asked for in each. The fixture must
    // therefore keep its names within 12 characters and its files within one window, or the
    // comparison of the two sets fails although the list is right.
    for (int row = 2; row <= 21; ++row) {
        std::string entry = shown(files, 35, row, 12);
        while (!entry.empty() && entry.back() == ' ') entry.pop_back();
        if (!entry.empty()) listed.insert(entry);
    }
    // Read after the run on purpose: a file that the run had created in the word folder would be
    // in this set but not in the list shown earlier, and the next check would fail.
    std::set<std::string> expected = names_in(words.path);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.count("decoy.dat"), 0u);

    // The picked file came from the folder; the others are the defaults there.
    const Category& nouns = cat(CategoryId::NOUNS);
    EXPECT_EQ(nouns.file.view(), "mynouns");
    // An assertion rather than an expectation, because words[0] means nothing when no word was
    // loaded.
    ASSERT_EQ(nouns.word_count, 1);
    EXPECT_EQ(nouns.words[0], "zebra");
    const Category& adjectives = cat(CategoryId::ADJECTIVES);
    ASSERT_EQ(adjectives.word_count, 1);
    EXPECT_EQ(adjectives.words[0], "adj");

    // The lines were saved in the current directory, not in the word folder.
    const std::string saved = read_file_bytes(dir.path / "poem0.txt");
    EXPECT_NE(saved.find("zebra"), std::string::npos) << saved;
    // One newline for each of the 20 lines asked for is the least the file can hold; other text
    // around the poem may add more.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n') >= 20, true) << saved;
    EXPECT_FALSE(fs::exists(words.path / "poem0.txt"));
    EXPECT_EQ(names_in(words.path), expected);
}

TEST_F(WordFolder, RelativeFolderInTheEqualsForm) {
    // The folder is made inside dir, the session's current directory, so the relative name voc/
    // given below leads to it. The trailing slash is part of the case.
    fs::create_directory(dir.path / "voc");
    for (const fs::directory_entry& e : fs::directory_iterator(words.path)) {
        fs::copy_file(e.path(), dir.path / "voc" / e.path().filename());
    }
    type("<enter><esc>");  // Use defaults, then Esc in the main menu
    EXPECT_EQ(run_with({"b", "--words=voc/"}), 0);
    ASSERT_FALSE(ended.has_value()) << ended->message;
    EXPECT_EQ(session->tk.cfg.video_mode, 2);  // B still switched the mode
    // Goes through the categories one by one, so a single default file taken from elsewhere or
    // skipped is reported under its category's name.
    for (const CategoryId id : load_order) {
        ASSERT_EQ(cat(id).word_count, 1) << category_display_name(id);
        EXPECT_EQ(cat(id).words[0], fixture_word(category_default_file(id))) << category_display_name(id);
    }
}

TEST_F(WordFolder, MissingFileInTheFolderEndsWithTheMessagesAndStatusOne) {
    // Only one file is removed. The parser refuses a folder that holds none of the word files, so
    // the remaining ones let this folder pass that check, and the failure comes later, when the
    // files are loaded.
    fs::remove(words.path / "prep.dat");
    dir.write("prep.dat", "cwd\n");  // the current directory's file is not taken instead
    type("<enter>");
    // The returned value is dropped because the run is expected to throw; the status is checked
    // through ended.
    run_with({"--words", words.path.string()});
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->status, 1);
    // The message gives the bare file name without the folder. The folder is named by the hint,
    // which report_run_ending writes separately.
    EXPECT_EQ(ended->message, "Can't open input file! prep.dat\n Can't open !  Start over");
    EXPECT_EQ(ended->cause, ExitCause::word_file_unopened);
}

TEST(ProgramOptions, WordsBesideTheOneLetterOptions) {
    TempDir folder;
    write_fixture_vocabulary(folder);
    // The parser looks at the folder on disk, so the accepted cases need a real one that holds
    // word files.
    const std::string d = folder.path.string();
    struct Case {
        std::vector<std::string> args;
        // The folder exactly as typed, so a trailing slash must survive; nullopt when --words was
        // not given, which is different from an empty name.
        std::optional<std::string> folder;
        // The arguments left for the one-letter options, in the order given and without the long
        // options and their values. The parser does not judge them: "-x" and "" must come through
        // unchanged.
        std::vector<std::string> screen;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt, {}},
        {{"R=43", "B", "-x", ""}, std::nullopt, {"R=43", "B", "-x", ""}},
        {{"--words", d, "R=30"}, d, {"R=30"}},
        {{"R=30", "--words=" + d, "c:60"}, d, {"R=30", "c:60"}},
        // A value that looks like an option is the folder's name.
        {{"--words", d + "/", "N"}, d + "/", {"N"}},
        {{"--no-mouse", "R=30"}, std::nullopt, {"R=30"}},
        {{"B", "--no-mouse", "--no-mouse", "--words", d}, d, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        std::string problem;
        const auto options = parse(c.args, problem);
        // A refused case ends the whole test here, because the checks after it read the options.
        ASSERT_TRUE(options.has_value()) << problem;
        EXPECT_EQ(options->mode, ProgramMode::interactive);
        EXPECT_EQ(options->word_folder, c.folder);
        const std::vector<std::string> screen(options->screen_options.begin(), options->screen_options.end());
        EXPECT_EQ(screen, c.screen);
        // The expected mouse setting is worked out from the arguments, so the table needs no
        // column for it. In the last case --no-mouse stands twice, which is accepted and gives
        // mouse false, whereas a second --words is refused.
        const bool no_mouse = std::find(c.args.begin(), c.args.end(), "--no-mouse") != c.args.end();
        EXPECT_EQ(options->mouse, !no_mouse);
    }
}

TEST(ProgramOptions, RefusedArgumentsAndFolders) {
    TempDir folder;
    write_fixture_vocabulary(folder);
    const std::string d = folder.path.string();
    const std::string file = folder.write("plain.txt", "x").string();
    const std::string missing = d + "/nowhere";
    TempDir empty;
    empty.write("notes.txt", "not a word file");
    fs::create_directory(empty.path / "nouns.dat");  // a folder of that name is no word file
    const std::string e = empty.path.string();
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    // Added to refusals about how the arguments are written. Refusals about the folder itself, at
    // the end of the table, come without it.
    const std::string usage = std::string("; ") + usage_line(ProgramMode::interactive);
    // Short options are reported by their long names: "-V" with "-h" gives the same text as
    // "--version" with "--help". An option that belongs to another mode, given alone, is answered
    // with the mode it goes with.
    const std::vector<Case> cases = {
        {{"--words"}, "--words needs a folder" + usage},
        {{"R=30", "--words", d, "--words", d}, "--words given twice" + usage},
        {{"--seed", "3"}, "--seed goes with --print N" + usage},
        {{"--as-saved"}, "--as-saved goes with --print N" + usage},
        {{"--verbose"}, "--verbose goes with --check-words" + usage},
        {{"--dictionary", "x.dic"}, "--dictionary goes with --check-words" + usage},
        {{"--bogus", "R=30"}, "unknown option '--bogus'" + usage},
        {{"--"}, "unknown option '--'" + usage},
        {{"--no-mouse=yes"}, "--no-mouse takes no value" + usage},
        {{"--no-mouses"}, "unknown option '--no-mouses'" + usage},
        {{"--help", "R=30"}, "unexpected argument 'R=30'" + usage},
        {{"--help", "--words", d}, "--help and --words cannot be used together" + usage},
        {{"--version", "--help"}, "--version and --help cannot be used together" + usage},
        {{"-V", "-h"}, "--version and --help cannot be used together" + usage},
        {{"--help=me"}, "--help takes no value" + usage},
        {{"--words", missing}, "cannot use word folder " + missing + ": No such file or directory"},
        {{"--words", file, "R=30"}, "cannot use word folder " + file + ": Not a directory"},
        {{"--words", "/dev/null"}, "cannot use word folder /dev/null: Not a directory"},
        {{"--words="}, "cannot use word folder '': No such file or directory"},
        {{"--words", e}, "cannot use word folder " + e + ": it holds none of the word files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        std::string problem;
        EXPECT_FALSE(parse(c.args, problem).has_value());
        EXPECT_EQ(problem, c.problem);
        // The caller puts "versifier: " before the problem and a newline after it, so the problem
        // itself has to be a single line.
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

// Which mode the arguments ask for, and what each mode takes.
TEST(ProgramOptions, ModesAndTheirOptions) {
    TempDir folder;
    write_fixture_vocabulary(folder);
    const std::string d = folder.path.string();
    struct Case {
        std::vector<std::string> args;
        ProgramMode mode;
    };
    const std::vector<Case> cases = {
        {{"--help"}, ProgramMode::help},
        {{"-h"}, ProgramMode::help},
        {{"--version"}, ProgramMode::version},
        {{"-V"}, ProgramMode::version},
        {{"--print", "3"}, ProgramMode::print},
        {{"--seed=1", "--print=3", "--words", d}, ProgramMode::print},
        {{"--print", "3", "--no-mouse"}, ProgramMode::print},
        {{"--check-words"}, ProgramMode::check_words},
        {{"--no-mouse", "--check-words", "--no-mouse"}, ProgramMode::check_words},
        {{"--words", "--print"}, ProgramMode::interactive},  // the folder's name, which does not exist
        {{"R=43", "-x"}, ProgramMode::interactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        std::string problem;
        const auto line = parse(c.args, problem);
        // Picks out the one case that must be refused: two arguments with "--print" as the second.
        // In {"--print", "3"} the second argument is "3", so that case goes on to the mode check.
        if (c.args.size() == 2 && c.args[1] == "--print") {
            // The mode is chosen before the folder is checked: it is the interactive one's refusal.
            EXPECT_FALSE(line.has_value());
            EXPECT_EQ(problem, "cannot use word folder --print: No such file or directory");
            // There is no parsed line whose mode could be compared.
            continue;
        }
        ASSERT_TRUE(line.has_value()) << problem;
        EXPECT_EQ(line->mode, c.mode);
    }
    std::string problem;
    // The seed is 2^32 - 1, the largest value of an unsigned 32-bit number; a parser that went
    // through a signed 32-bit type would lose it.
    const std::string_view print[] = {"--print", "10000000", "--seed", "4294967295", "--as-saved", "--no-mouse"};
    const auto p = parse_command_line(print, problem);
    ASSERT_TRUE(p.has_value()) << problem;
    EXPECT_EQ(p->lines, 10'000'000);
    EXPECT_EQ(p->seed, 4294967295u);
    EXPECT_EQ(p->format, BatchFormat::as_saved);
    EXPECT_FALSE(p->word_folder.has_value());
    // --verbose stands before the option that selects its mode, so the parser cannot decide
    // whether an option fits until it has seen all the arguments.
    const std::string_view check[] = {"--verbose", "--check-words", "--dictionary=/x/en.dic"};
    const auto c = parse_command_line(check, problem);
    ASSERT_TRUE(c.has_value()) << problem;
    EXPECT_TRUE(c->verbose);
    EXPECT_EQ(c->dictionary, "/x/en.dic");
    const std::string_view plain[] = {"--check-words"};
    EXPECT_EQ(parse_command_line(plain, problem)->dictionary, std::nullopt);  // the default one
}

// Options of two modes, or of another mode, are named together.
TEST(ProgramOptions, OptionsThatDoNotGoTogether) {
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    const std::string print_usage = "; " + usage_line(ProgramMode::print);
    const std::string check_usage = "; " + usage_line(ProgramMode::check_words);
    // The usage line is that of the mode given first: print for "--print 3 --check-words",
    // check-words for the reverse. When an option comes before its rival mode, the mode is still
    // named first, as in the --dictionary case.
    const std::vector<Case> cases = {
        {{"--print", "3", "--check-words"}, "--print and --check-words cannot be used together" + print_usage},
        {{"--check-words", "--print=3"}, "--check-words and --print cannot be used together" + check_usage},
        {{"--print", "3", "--help"}, "--print and --help cannot be used together" + print_usage},
        {{"--check-words", "--seed", "4"}, "--check-words and --seed cannot be used together" + check_usage},
        {{"--check-words", "--as-saved"}, "--check-words and --as-saved cannot be used together" + check_usage},
        {{"--dictionary", "x", "--print", "3"}, "--print and --dictionary cannot be used together" + print_usage},
        {{"--print", "3", "--verbose"}, "--print and --verbose cannot be used together" + print_usage},
        {{"--print", "3", "R=30"}, "unexpected argument 'R=30'" + print_usage},
        {{"--print", "3", ""}, "unexpected argument ''" + print_usage},
        {{"--check-words", "-x"}, "unexpected argument '-x'" + check_usage},
        {{"--print", ""}, "bad line count ''" + print_usage},
        {{"--check-words", "--dictionary="}, "--dictionary needs a path" + check_usage},
        {{"--print", "3", "--as-saved", "--as-saved"}, "--as-saved given twice" + print_usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        std::string problem;
        EXPECT_FALSE(parse(c.args, problem).has_value());
        EXPECT_EQ(problem, c.problem);
    }
}

// NO_COLOR set and not empty is option B before the others.
TEST(ProgramOptions, NoColorIsOptionB) {
    const std::vector<std::string_view> args = {"R=30", "c:60"};
    std::string problem;
    const struct {
        // The value of the environment variable; a null pointer stands for a variable that is not
        // set, as getenv reports it.
        const char* value;
        std::vector<std::string> screen;
    } cases[] = {
        {nullptr, {"R=30", "c:60"}},
        {"", {"R=30", "c:60"}},
        {"1", {"B", "R=30", "c:60"}},
        {"no", {"B", "R=30", "c:60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // Parsed afresh for each case because apply_environment changes the line in place. With
        // one shared line, the case "no" after "1" would give B, B, R=30, c:60.
        std::optional<CommandLine> line = parse_command_line(args, problem);
        ASSERT_TRUE(line.has_value()) << problem;
        // Only null and empty leave the options alone. The text is not interpreted, so "no" adds B
        // just as "1" does.
        apply_environment(*line, c.value);
        EXPECT_EQ(std::vector<std::string>(line->screen_options.begin(), line->screen_options.end()), c.screen);
    }
}

TEST(ProgramOptions, RefusedArgumentsEndTheRunBeforeTheScreenStarts) {
    // Declared before the session, so it is destroyed after the session that was initialised with
    // it.
    auto platform = std::make_unique<Platform>();
    auto session = std::make_unique<Session>();
    session_init(*session, *platform);
    const std::vector<std::string_view> args = {"--words", "/nonexistent/versifier-words"};
    try {
        run_versifier_with(*session, args);
        // Without this, a run that returned normally would skip the handler and its checks
        // unnoticed.
        ADD_FAILURE() << "the run went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, STATUS_USAGE);
        EXPECT_EQ(exit.message,
                  "versifier: cannot use word folder /nonexistent/versifier-words: No such file or directory\n");
    }
    // Nothing was shown and the shell never began.
    EXPECT_EQ(platform->console_transcript, "");
    EXPECT_EQ(session->vocab.output_file_name, "");
}

TEST(WordFileHint, NamesTheFolderThatMustHoldEveryFile) {
    // An empty folder name stands for the current directory and changes the wording, not just the
    // name in it.
    EXPECT_EQ(word_file_failure_hint(""),
              "versifier: the current directory must hold every word file (see --help)\n");
    EXPECT_EQ(word_file_failure_hint("mine"),
              "versifier: the word folder mine must hold every word file (see --help)\n");
    // The test program is no installed program: no share/versifier/words
    // beside its folder.
    EXPECT_EQ(installed_word_folder(), "");
}

// What a stream received, from its start.
std::string stream_text(std::FILE* stream) {
    // The stream has just been written and stands at its end. The rewind also serves as the
    // repositioning that C requires between writing and reading the same stream.
    std::rewind(stream);
    std::string text;
    // c is an int so that EOF stays distinct from a byte 0xFF, which a char could confuse with it.
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(RunEnding, TheMessagesReachTheShellOrTheFailureIsTold) {
    struct Case {
        const char* what;
        RunEnding ending;
        // The word folder handed to report_run_ending, then the exact text expected on each
        // stream.
        std::string folder, out, err;
        int status;
    };
    // A message gets a final newline only when it lacks one: "Start over" gains it, "too many
    // windows\n" is not doubled. Newlines inside a message stay, while other control bytes become
    // visible text, so byte 0x1B is written as a backslash and an e. The hint follows only the
    // word_file_unopened cause, and files that could not be saved leave STATUS_OK as it is.
    const std::vector<Case> cases = {
        {"Esc", {STATUS_OK, "", ExitCause::other, ""}, "", "", "", STATUS_OK},
        {"a word file that failed",
         {STATUS_FAILED, "Can't open input file! art.dat\n Can't open !  Start over", ExitCause::word_file_unopened, ""},
         "voc", "Can't open input file! art.dat\n Can't open !  Start over\n",
         "versifier: the word folder voc must hold every word file (see --help)\n", STATUS_FAILED},
        {"names holding control bytes, shown as escapes",
         {STATUS_FAILED, "Can't open input file! a\x1b[2Jb.dat\n Can't open !  Start over", ExitCause::word_file_unopened,
          ""},
         "v\x1b]0;t\x07", "Can't open input file! a\\e[2Jb.dat\n Can't open !  Start over\n",
         "versifier: the word folder v\\e]0;t\\x07 must hold every word file (see --help)\n", STATUS_FAILED},
        {"output files that could not be saved to, named whole",
         {STATUS_OK, "", ExitCause::other, "", "", {"cannot save to a/b.txt: No such file or directory", "cannot save to c: x"}},
         "", "",
         "versifier: cannot save to a/b.txt: No such file or directory\nversifier: cannot save to c: x\n", STATUS_OK},
        {"the guard", {STATUS_FAILED, "too many windows\n", ExitCause::other, ""}, "", "too many windows\n", "",
         STATUS_FAILED},
        {"an unexpected failure", {STATUS_FAILED, "", ExitCause::other, "versifier: bad_alloc\n"}, "", "",
         "versifier: bad_alloc\n", STATUS_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New streams for each case, so the text read back belongs to that case alone.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_NE(out, nullptr);
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(report_run_ending(c.ending, c.folder, out, err), c.status);
        EXPECT_EQ(stream_text(out), c.out);
        EXPECT_EQ(stream_text(err), c.err);
        std::fclose(out);
        std::fclose(err);
    }
    // Messages that cannot be written: told on standard error, status 1,
    // whatever the run's own status was.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    // The status is STATUS_OK on purpose: the STATUS_FAILED expected below can then come only from
    // the failed write.
    const RunEnding quit{STATUS_OK, "Can't open input file! art.dat", ExitCause::word_file_unopened, ""};
    EXPECT_EQ(report_run_ending(quit, "", full, err), STATUS_FAILED);
    // The whole text is compared, so the hint must be absent although the cause is
    // word_file_unopened; only the write failure is told.
    EXPECT_EQ(stream_text(err),
              "versifier: cannot write the messages: No space left on device\n");
    std::fclose(full);
    std::fclose(err);
}

}  // namespace
