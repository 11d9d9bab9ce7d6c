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
#include "shell/word_file_hint.h"
#include "vocab/word_file_reader.h"

namespace fs = std::filesystem;

namespace {

// The arguments of a case, each in brackets, for its trace.
std::string bracketed(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text.append("[").append(a).append("]");
    return text;
}

using namespace menu_session;

// A session whose current directory holds no word files: the vocabulary is in
// a folder of its own, `words`.
struct WordFolder : MenuSession {
    TempDir words;

    WordFolder() {
        write_fixture_vocabulary(words);
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    }

    // The whole program with these arguments; its exit status, or the
    // ending's through `ended`.
    std::optional<ProgramExit> ended;
    int run_with(const std::vector<std::string>& args) {
        const std::vector<std::string_view> views(args.begin(), args.end());
        try {
            return versifier_run(*session, views);
        } catch (const ProgramExit& exit) {
            ended = exit;
            return -1;
        }
    }

    static std::set<std::string> names_in(const fs::path& folder) {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
};

TEST_F(WordFolder, StartsListsPicksAndSavesWithTheFolderElsewhere) {
    words.write("mynouns", "zebra\n");
    dir.write("decoy.dat", "decoy\n");  // in the current directory: never listed
    // Other Files, general nouns, mynouns by type-ahead; Esc loads. Then one
    // Poem run of 20 lines, all saved, and Quit.
    type("O<down><down><down><enter>mynouns<enter><esc>");
    type("P");
    line("20");
    type("AQ");
    EXPECT_EQ(run_with({"--words", words.path.string(), "R=30"}), 1);
    ASSERT_FALSE(ended.has_value()) << ended->message;
    EXPECT_TRUE(p().keys.empty()) << "keys left over";

    // The one-letter option beside --words keeps its meaning.
    EXPECT_EQ(session->tk.cfg.screen_rows, 30);
    EXPECT_EQ(vocab().word_folder, words.path.string());

    // The file list showed the word folder's files, and nothing of the
    // current directory's.
    const std::size_t files = first_screen_with("Pick word file for ");
    ASSERT_LT(files, screens());
    std::set<std::string> listed;
    for (int row = 2; row <= 21; ++row) {
        std::string entry = shown(files, 35, row, 12);
        while (!entry.empty() && entry.back() == ' ') entry.pop_back();
        if (!entry.empty()) listed.insert(entry);
    }
    std::set<std::string> expected = names_in(words.path);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.count("decoy.dat"), 0u);

    // The picked file came from the folder; the others are the defaults there.
    const Category& nouns = cat(CategoryId::NOUNS);
    EXPECT_EQ(nouns.file.view(), "mynouns");
    ASSERT_EQ(nouns.word_count, 1);
    EXPECT_EQ(nouns.words[0], "zebra");
    const Category& adjectives = cat(CategoryId::ADJECTIVES);
    ASSERT_EQ(adjectives.word_count, 1);
    EXPECT_EQ(adjectives.words[0], "adj");

    // The lines were saved in the current directory, not in the word folder.
    const std::string saved = read_file_bytes(dir.path / "poem0.txt");
    EXPECT_NE(saved.find("zebra"), std::string::npos) << saved;
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n') >= 20, true) << saved;
    EXPECT_FALSE(fs::exists(words.path / "poem0.txt"));
    EXPECT_EQ(names_in(words.path), expected);
}

TEST_F(WordFolder, RelativeFolderInTheEqualsForm) {
    fs::create_directory(dir.path / "voc");
    for (const fs::directory_entry& e : fs::directory_iterator(words.path)) {
        fs::copy_file(e.path(), dir.path / "voc" / e.path().filename());
    }
    type("<enter><esc>");  // Use defaults, then Esc in the main menu
    EXPECT_EQ(run_with({"b", "--words=voc/"}), 0);
    ASSERT_FALSE(ended.has_value()) << ended->message;
    EXPECT_EQ(session->tk.cfg.video_mode, 2);  // B still switched the mode
    for (const CategoryId id : load_order) {
        ASSERT_EQ(cat(id).word_count, 1) << category_display_name(id);
        EXPECT_EQ(cat(id).words[0], fixture_word(category_default_file(id))) << category_display_name(id);
    }
}

TEST_F(WordFolder, MissingFileInTheFolderEndsWithTheMessagesAndStatusOne) {
    fs::remove(words.path / "prep.dat");
    dir.write("prep.dat", "cwd\n");  // the current directory's file is not taken instead
    type("<enter>");
    run_with({"--words", words.path.string()});
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->status, 1);
    EXPECT_EQ(ended->message, "Can't open input file! prep.dat\n Can't open !  Start over");
    EXPECT_EQ(ended->cause, ExitCause::word_file_unopened);
}

TEST(ProgramOptions, WordsBesideTheOneLetterOptions) {
    TempDir folder;
    const std::string d = folder.path.string();
    struct Case {
        std::vector<std::string> args;
        std::string folder;
        std::vector<std::string> screen;
    };
    const std::vector<Case> cases = {
        {{}, "", {}},
        {{"R=43", "B", "-x", ""}, "", {"R=43", "B", "-x", ""}},
        {{"--words", d, "R=30"}, d, {"R=30"}},
        {{"R=30", "--words=" + d, "c:60"}, d, {"R=30", "c:60"}},
        // A value that looks like an option is the folder's name.
        {{"--words", d + "/", "N"}, d + "/", {"N"}},
        {{"--no-mouse", "R=30"}, "", {"R=30"}},
        {{"B", "--no-mouse", "--no-mouse", "--words", d}, d, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        const std::vector<std::string_view> views(c.args.begin(), c.args.end());
        std::string problem;
        const auto options = parse_program_options(views, problem);
        ASSERT_TRUE(options.has_value()) << problem;
        EXPECT_EQ(options->word_folder, c.folder);
        const std::vector<std::string> screen(options->screen_options.begin(), options->screen_options.end());
        EXPECT_EQ(screen, c.screen);
        const bool no_mouse = std::find(c.args.begin(), c.args.end(), "--no-mouse") != c.args.end();
        EXPECT_EQ(options->mouse, !no_mouse);
    }
}

TEST(ProgramOptions, RefusedArgumentsAndFolders) {
    TempDir folder;
    const std::string d = folder.path.string();
    const std::string file = folder.write("plain.dat", "x").string();
    const std::string missing = d + "/nowhere";
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    const std::string usage = std::string("; ") + std::string(USAGE_LINE);
    const std::vector<Case> cases = {
        {{"--words"}, "--words needs a folder" + usage},
        {{"R=30", "--words", d, "--words", d}, "--words given twice" + usage},
        {{"--seed", "3"}, "--seed goes with --print N" + usage},
        {{"--bogus", "R=30"}, "unknown option '--bogus'" + usage},
        {{"--"}, "unknown option '--'" + usage},
        {{"--no-mouse=yes"}, "--no-mouse takes no value" + usage},
        {{"--no-mouses"}, "unknown option '--no-mouses'" + usage},
        {{"--words", missing}, "cannot use word folder " + missing + ": No such file or directory"},
        {{"--words", file, "R=30"}, "cannot use word folder " + file + ": Not a directory"},
        {{"--words="}, "cannot use word folder : No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        const std::vector<std::string_view> views(c.args.begin(), c.args.end());
        std::string problem;
        EXPECT_FALSE(parse_program_options(views, problem).has_value());
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

TEST(ProgramOptions, RefusedArgumentsEndTheRunBeforeTheScreenStarts) {
    auto platform = std::make_unique<Platform>();
    auto session = std::make_unique<Session>();
    session_init(*session, *platform);
    const std::vector<std::string_view> args = {"--words", "/nonexistent/versifier-words"};
    try {
        versifier_run(*session, args);
        ADD_FAILURE() << "the run went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, USAGE_STATUS);
        EXPECT_EQ(exit.message,
                  "versifier: cannot use word folder /nonexistent/versifier-words: No such file or directory\n");
    }
    // Nothing was shown and the shell never began.
    EXPECT_EQ(platform->console_transcript, "");
    EXPECT_EQ(session->vocab.output_file_name.view(), "");
}

TEST(WordFileHint, NamesWhereWordFilesAre) {
    struct Case {
        std::string folder, installed, hint;
    };
    const std::vector<Case> cases = {
        {"", "",
         "versifier: run it in a folder of word files, such as words/, or use --words DIR\n"},
        {"", "/usr/share/versifier/words",
         "versifier: no word files here; use --words /usr/share/versifier/words\n"},
        {"mine", "/usr/share/versifier/words",
         "versifier: the word folder mine must hold every word file (see versifier --help)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + "|" + c.installed);
        EXPECT_EQ(word_file_failure_hint(c.folder, c.installed), c.hint);
    }
    // The test program is no installed program: no share/versifier/words
    // beside its folder.
    EXPECT_EQ(installed_word_folder(), "");
}

}  // namespace
