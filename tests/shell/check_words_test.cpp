// `versifier --check-words`, run as a program.
#include "shell/check_words_mode.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/program_exit.h"
#include "shell/program_options.h"
#include "support/test_support.h"
#include "vocab/spell_dictionary.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace fs = std::filesystem;

namespace {

// Runs the program in `cwd` with these arguments (given to the shell as they are).
ProgramRun run_program(const fs::path& cwd, const std::string& args) {
    // The captured output goes to a folder of its own, so it can't appear among the word files in
    // `cwd`.
    TempDir capture;
    return run_program_binary(cwd, args, capture.path);
}

// In a build without the dictionary this line opens the report, even when nothing else is wrong.
// Tests that run in both kinds of build put it before the expected text when
// `spell_dictionary_built_in()` is false.
const std::string NOT_BUILT_IN = "the dictionary check is not built in: only the files are checked\n";

// Writes the fourteen default word files into dir/sub.
void write_word_files(const TempDir& dir, const std::string& sub, const std::map<std::string, std::string>& files) {
    // `sub` may be "." for the temporary folder itself; `create_directories` accepts a folder that
    // already exists.
    fs::create_directories(dir.path / sub);
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        const std::string name(category_default_file(static_cast<CategoryId>(i)));
        // `at` throws when the map lacks a default name, so a map passed here needs all of them. A
        // key that is not a default file name is ignored without a word.
        dir.write(sub + "/" + name, files.at(name));
    }
}

// Every word a dictionary knows, with forms that come out right.
const std::map<std::string, std::string> clean_files = {
    {"verbs.dat", "walk\n"},     {"prepverb.dat", "wander\n"}, {"pverb.dat", "will_be\n"}, {"overbs.dat", "paint\n"},
    {"adj.dat", "green\n"},      {"adv.dat", "slowly\n"},      {"nouns.dat", "river\n"},   {"conj.dat", "and\n"},
    {"prep.dat", "under\n"},     {"art.dat", "the\n"},         {"sing_art.dat", "one\n"},  {"spron.dat", "we\n"},
    {"thspron.dat", "she\n"},    {"opron.dat", "him\n"},
};

// One word of each trap of the letter rules, and one of each thing the
// reader does to a file.
std::map<std::string, std::string> trap_files() {
    std::map<std::string, std::string> files = clean_files;
    std::string adverbs;
    for (int i = 0; i < 500; ++i) adverbs += "slowly\n";
    files["art.dat"] = "the\na\n";
    // The run is 38 characters long and is cut after 29: "silver and golden and shimmer" (29) and
    // "ing light" (9). The two pieces count as two words in the summary.
    files["adj.dat"] = "green\nsilver_and_golden_and_shimmering_light\n";
    // "walk" takes its endings cleanly. The others break when an ending is simply added: "cry"
    // gives "crys" and "cryed", "stop" gives "stoped" and "stoping", "go" gives "gos" and "goed".
    files["verbs.dat"] = "walk\ncry\nstop\ngo\n";
    files["spron.dat"] = "";
    files["adv.dat"] = adverbs + "again\n";
    // The carriage returns before a newline are ordinary line ends and give no finding. The one
    // inside "un\rder" is dropped, which joins the halves into "under".
    files["prep.dat"] = "in\r\nun\rder\r\n";
    // Reading stops at byte 26. After it come a newline, "or" and a newline, which makes the 4
    // ignored bytes of the finding; "or" is not counted as a word.
    files["conj.dat"] = "and\nbut\n\x1A\nor\n";
    files["sing_art.dat"] = "one\nan\n";
    files["nouns.dat"] = "river\nbox\nchild\npaper_city\nglorp\n";
    return files;
}

// What the reader and the articles' check find in the trap files: every
// finding of them that needs no dictionary.
std::vector<std::string> reader_and_article_findings() {
    // The order is the order in which the files are loaded, not that of the map. The test with a
    // dictionary picks entries by index to put the findings on verbs between them, so a new entry
    // in the middle shifts those indexes.
    return {
        "words/art.dat:2: \"a\" suits only some words; the next word may begin with either sound\n",
        "words/adj.dat:2: run of 38 characters cut into \"silver and golden and shimmer\", \"ing light\"\n",
        "words/spron.dat: no words\n",
        "words/adv.dat:501: 1 word past the 500th is ignored\n",
        "words/prep.dat:2: carriage return inside a run: the halves are joined into \"under\"\n",
        "words/conj.dat:3: 4 bytes after the end-of-file mark (byte 26) are ignored\n",
        "words/sing_art.dat:2: \"an\" suits only some words; the next word may begin with either sound\n",
    };
}

TEST(CheckWords, ReportsEveryTrapAndEveryReaderFinding) {
    TempDir dir;
    write_word_files(dir, "words", trap_files());
    const ProgramRun run = run_program(dir.path, "--check-words --words words --verbose");
    const std::vector<std::string> reader_and_articles = reader_and_article_findings();
    std::string expected;
    // Findings on endings stand in the place of their file in load order: verbs after adj, nouns
    // last. The total is 7 from the reader and the articles, 6 for verbs and 3 for nouns, which
    // makes 16. The note on "glorp" is printed but not counted.
    if (spell_dictionary_built_in()) {
        expected = reader_and_articles[0] + reader_and_articles[1] +
                   "words/verbs.dat:2: \"cry\" + s gives \"crys\", which the dictionary does not know\n"
                   "words/verbs.dat:2: \"cry\" + ed gives \"cryed\"; the dictionary suggests \"cried\"\n"
                   "words/verbs.dat:3: \"stop\" + ed gives \"stoped\"; the dictionary suggests \"stopped\"\n"
                   "words/verbs.dat:3: \"stop\" + ing gives \"stoping\"; the dictionary suggests \"stopping\"\n"
                   "words/verbs.dat:4: \"go\" + s gives \"gos\"; the dictionary suggests \"goes\"\n"
                   "words/verbs.dat:4: \"go\" + ed gives \"goed\", which the dictionary does not know\n" +
                   reader_and_articles[2] + reader_and_articles[3] + reader_and_articles[4] + reader_and_articles[5] +
                   reader_and_articles[6] +
                   "words/nouns.dat:2: \"box\" + s gives \"boxs\"; the dictionary suggests \"boxes\"\n"
                   "words/nouns.dat:3: \"child\" + s gives \"childs\", which the dictionary does not know\n"
                   "words/nouns.dat:4: \"paper city\" + s gives \"paper citys\", which the dictionary does not know\n"
                   "words/nouns.dat:5: note: \"glorp\" is not in the dictionary; its endings are not checked\n"
                   "14 files, 525 words, 16 findings\n";
    } else {
        expected = NOT_BUILT_IN;
        for (const std::string& line : reader_and_articles) expected += line;
        // The 525 words are the 500 adverbs that are kept, 20 words from the other changed files
        // (art 2, adj 3, verbs 4, spron 0, prep 2, conj 2, sing_art 2, nouns 5) and one from each
        // of the 5 files left as they were. The empty spron.dat still counts as a file.
        expected += "14 files, 525 words, 7 findings\n";
    }
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, STATUS_FINDINGS);
}

TEST(CheckWords, CleanFilesGiveOnlyTheSummaryAndStatusZero) {
    TempDir dir;
    write_word_files(dir, ".", clean_files);
    // The word files lie in the working folder itself, so the first two forms show that it is the
    // default, and the third names it with the `--words=` spelling. Options may come in either
    // order.
    for (const char* args : {"--check-words", "--verbose --check-words", "--check-words --words=."}) {
        SCOPED_TRACE(args);
        const ProgramRun run = run_program(dir.path, args);
        // The conditional yields a `std::string` because its other branch is one; that is what
        // lets the literal be added with `+`.
        EXPECT_EQ(run.out, (spell_dictionary_built_in() ? "" : NOT_BUILT_IN) + "14 files, 14 words, 0 findings\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, STATUS_OK);
    }
}

TEST(CheckWords, AFolderWithFilesMissing) {
    TempDir dir;
    write_word_files(dir, "mine", clean_files);
    // One file is absent and the other is a folder under a file's name, so the two ways of failing
    // to open get different reasons. Both are findings and the other 12 files are still checked.
    // The report follows load order, prep before nouns, and the trailing slash of "mine/" is not
    // doubled.
    fs::remove(dir.path / "mine" / "nouns.dat");
    fs::remove(dir.path / "mine" / "prep.dat");
    fs::create_directory(dir.path / "mine" / "prep.dat");
    const ProgramRun run = run_program(dir.path, "--check-words --words mine/");
    EXPECT_EQ(run.out, (spell_dictionary_built_in() ? "" : NOT_BUILT_IN) +
                           "mine/prep.dat: can't open: not a regular file\n"
                           "mine/nouns.dat: can't open: No such file or directory\n"
                           "12 files, 12 words, 2 findings\n");
    EXPECT_EQ(run.status, STATUS_FINDINGS);
}

TEST(CheckWords, ADictionaryThatCannotBeLoaded) {
    if (!spell_dictionary_built_in()) GTEST_SKIP() << "built without the dictionary check";
    TempDir dir;
    write_word_files(dir, ".", clean_files);
    // A .dic without its .aff.
    fs::copy_file(DEFAULT_DICTIONARY, dir.path / "en_XX.dic");
    // The cases are a path that does not exist, a .dic whose .aff is absent (the message names the
    // .aff), and two names without the .dic ending. The last two are refused by name, even though
    // "." exists.
    const struct {
        std::string args;
        std::string err;
    } cases[] = {
        {"--check-words --dictionary /nowhere/en_US.dic",
         "versifier: cannot load the dictionary: /nowhere/en_US.dic: No such file or directory\n"},
        {"--check-words --dictionary en_XX.dic",
         "versifier: cannot load the dictionary: en_XX.aff: No such file or directory\n"},
        {"--check-words --dictionary=en_XX", "versifier: cannot load the dictionary: en_XX: not a .dic file\n"},
        {"--check-words --dictionary .", "versifier: cannot load the dictionary: .: not a .dic file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = run_program(dir.path, c.args);
        // A dictionary asked for by name that can't be loaded stops the run before any report, so
        // standard output stays empty.
        EXPECT_EQ(run.status, STATUS_USAGE);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    // The same dictionary named by its path works.
    const ProgramRun named = run_program(dir.path, "--check-words --dictionary " + std::string(DEFAULT_DICTIONARY));
    EXPECT_EQ(named.status, STATUS_OK) << named.err;
}

// The whole of a stream written from its start.
std::string stream_text(std::FILE* stream) {
    // The stream was just written, and C requires a repositioning call between writing and reading
    // the same stream. `rewind` does that as well as going back to the start.
    std::rewind(stream);
    std::string text;
    // `c` is an `int` so that the byte 0xFF can be told from `EOF`; the cast to `char` comes after
    // that test.
    for (int c; (c = std::fgetc(stream)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

// Runs the word check in this process, its report and its errors captured.
ProgramRun run_check(const CheckWordsOptions& options) {
    // Temporary streams stand in for stdout and stderr, since the check writes to the streams it
    // is given. If one can't be made, the caller gets a default `ProgramRun`, and its comparisons
    // with the expected text fail.
    const CFile out(std::tmpfile());
    const CFile err(std::tmpfile());
    ProgramRun run;
    if (out == nullptr || err == nullptr) return run;
    // Calling the check directly lets a test fill in `dictionary` without marking it as named,
    // which moves the default path elsewhere. Relative folders in `options` are resolved against
    // the working folder of the test process.
    run.status = check_words_main(options, out.get(), err.get());
    run.out = stream_text(out.get());
    run.err = stream_text(err.get());
    return run;
}

// The first line of the report when the default dictionary at `path` is missing.
std::string no_dictionary_line(const std::string& path) {
    // The reason inside is the same as in the error for a named dictionary, here wrapped in advice
    // on how to get one. It is a line of the report, not of the error stream.
    return "no dictionary, so the endings are not checked: cannot load the dictionary: " + path +
           ": No such file or directory (the package hunspell-en-us gives it; --dictionary PATH names another)\n";
}

// Without the default dictionary the check says so once and makes every other
// check, with the status those give. The default is looked for in an empty
// folder here, through the options the command line fills; the same
// dictionary named on the command line stays an error.
TEST(CheckWords, WithoutTheDefaultDictionaryTheOtherChecksRun) {
    if (!spell_dictionary_built_in()) GTEST_SKIP() << "built without the dictionary check";
    TempDir dir;
    write_word_files(dir, "words", trap_files());
    write_word_files(dir, "clean", clean_files);
    fs::create_directory(dir.path / "no-dictionaries");
    const std::string missing = (dir.path / "no-dictionaries" / "en_US.dic").string();
    {
        // `run_check` is given relative folders such as "words", so that the findings begin with
        // "words/" as they do in the program's runs. The inner braces end this object's life
        // before that of `dir`.
        ScopedCurrentDir cwd(dir.path);
        const ProgramRun traps = run_check({.words_dir = "words", .dictionary = missing});
        std::string expected = no_dictionary_line(missing);
        for (const std::string& line : reader_and_article_findings()) expected += line;
        EXPECT_EQ(traps.out, expected + "14 files, 525 words, 7 findings\n");
        EXPECT_EQ(traps.err, "");
        EXPECT_EQ(traps.status, STATUS_FINDINGS);

        // A missing default dictionary is not a finding in itself: with clean files the count
        // stays 0 and the status is the one for success.
        const ProgramRun clean = run_check({.words_dir = "clean", .dictionary = missing});
        EXPECT_EQ(clean.out, no_dictionary_line(missing) + "14 files, 14 words, 0 findings\n");
        EXPECT_EQ(clean.err, "");
        EXPECT_EQ(clean.status, STATUS_OK);

        // A default that loads but knows none of the common words is no
        // dictionary either.
        dir.write("no-dictionaries/empty.dic", "");
        dir.write("no-dictionaries/empty.aff", "");
        // Both files exist, so loading succeeds and it is the question about common words that
        // fails. The text therefore says "cannot use" where the missing file gives "cannot load",
        // but the run goes on in the same way.
        const std::string empty = (dir.path / "no-dictionaries" / "empty.dic").string();
        const ProgramRun unusable = run_check({.words_dir = "clean", .dictionary = empty});
        EXPECT_EQ(unusable.out, "no dictionary, so the endings are not checked: cannot use the dictionary: " + empty +
                                    " knows none of the words \"the\", \"and\", \"house\", \"water\", \"go\", "
                                    "\"good\" (the package hunspell-en-us gives it; --dictionary PATH names another)\n"
                                    "14 files, 14 words, 0 findings\n");
        EXPECT_EQ(unusable.status, STATUS_OK);

        // The path is the same as in the first runs; `dictionary_named` alone turns the line in
        // the report into an error with no report at all.
        const ProgramRun named = run_check({.words_dir = "clean", .dictionary = missing, .dictionary_named = true});
        EXPECT_EQ(named.out, "");
        EXPECT_EQ(named.err, "versifier: cannot load the dictionary: " + missing + ": No such file or directory\n");
        EXPECT_EQ(named.status, STATUS_USAGE);
    }
}

// The same through the program on a machine without any Hunspell dictionary:
// the folder of the default one is hidden behind an empty folder in a mount
// namespace of the test's own (when the machine lets a test make one).
TEST(CheckWords, OnAMachineWithoutDictionariesTheOtherChecksRun) {
    if (!spell_dictionary_built_in()) GTEST_SKIP() << "built without the dictionary check";
    TempDir dir;
    write_word_files(dir, "words", trap_files());
    fs::create_directory(dir.path / "empty");
    const fs::path system_folder = fs::path(DEFAULT_DICTIONARY).parent_path();
    // The paths are in single quotes because the whole command is later placed inside the double
    // quotes of `sh -c`.
    const std::string hide = "mount --bind '" + (dir.path / "empty").string() + "' '" + system_folder.string() + "'";
    // This is a trial run of the mount alone. `unshare -rm` gives the shell a user namespace in
    // which it is root and a mount namespace of its own, so the bind mount is gone when the shell
    // ends and needs no undoing. If the system folder does not exist, nothing has to be hidden and
    // the trial is left out.
    if (fs::exists(system_folder) && std::system(("unshare -rm sh -c \"" + hide + "\" 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no mount namespace for the test: the in-process test covers it";
    const auto run_without_dictionaries = [&](const std::string& args) {
        // The `cd` comes first so that the relative word folder and both output files are found in
        // the temporary folder, which the mount does not cover.
        const std::string command = "cd '" + dir.path.string() + "' && '" + VERSIFIER_BINARY + "' " + args +
                                    " > out.txt 2> err.txt";
        // The mount made in the trial ended with its shell, so it is repeated before the program
        // in each run. `&&` keeps the program from running with the real dictionaries if the mount
        // fails.
        const std::string hidden = fs::exists(system_folder) ? "unshare -rm sh -c \"" + hide + " && " + command + "\""
                                                             : command;
        const int raw = std::system(hidden.c_str());
        ProgramRun run;
        // `std::system` returns a wait status, not an exit code. A shell that was ended by a
        // signal has no exit code and becomes -1, which can't pass for a real one.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = read_file_bytes(dir.path / "out.txt");
        run.err = read_file_bytes(dir.path / "err.txt");
        return run;
    };
    const ProgramRun run = run_without_dictionaries("--check-words --words words");
    std::string expected = no_dictionary_line(std::string(DEFAULT_DICTIONARY));
    for (const std::string& line : reader_and_article_findings()) expected += line;
    EXPECT_EQ(run.out, expected + "14 files, 525 words, 7 findings\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, STATUS_FINDINGS);
    // Naming the very path that is used by default makes its absence an error again, as in the
    // in-process test.
    const ProgramRun named = run_without_dictionaries("--check-words --words words --dictionary " +
                                                      std::string(DEFAULT_DICTIONARY));
    EXPECT_EQ(named.status, STATUS_USAGE);
    EXPECT_EQ(named.out, "");
}

// A dictionary that knows none of a few common words would pass every word:
// an empty pair of files, or random bytes, is refused before the check.
TEST(CheckWords, ADictionaryThatKnowsNoCommonWordIsRefused) {
    if (!spell_dictionary_built_in()) GTEST_SKIP() << "built without the dictionary check";
    TempDir dir;
    write_word_files(dir, ".", clean_files);
    dir.write("empty.dic", "");
    dir.write("empty.aff", "");
    std::string noise;
    // A fixed start and unsigned arithmetic, which wraps at 2^32, give the same bytes on every
    // run, so a failure can be repeated. The top 8 bits of the state are taken; the first step
    // gives the byte 0xD3.
    uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(state >> 24));
    }
    dir.write("noise.dic", noise);
    dir.write("noise.aff", noise.substr(0, 1000));
    // This pair is well formed and loads, with its entry count on the first line, but neither of
    // its words is among those asked for. Being readable and not empty is thus not enough.
    dir.write("few.dic", "2\nzebra\nquokka\n");
    dir.write("few.aff", "SET UTF-8\n");
    for (const char* name : {"empty.dic", "noise.dic", "few.dic"}) {
        SCOPED_TRACE(name);
        const ProgramRun run = run_program(dir.path, std::string("--check-words --dictionary ") + name);
        EXPECT_EQ(run.status, STATUS_USAGE);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("versifier: cannot use the dictionary: ") + name +
                               " knows none of the words \"the\", \"and\", \"house\", \"water\", \"go\", "
                               "\"good\"\n");
    }
    // A dictionary that knows one of them is taken.
    dir.write("one.dic", "1\nwater\n");
    dir.write("one.aff", "SET UTF-8\n");
    const ProgramRun one = run_program(dir.path, "--check-words --dictionary one.dic");
    // Knowing "water" alone is enough to be accepted. The status is compared only with the usage
    // error, because the word files hold words this dictionary lacks.
    EXPECT_NE(one.status, STATUS_USAGE) << one.err;
}

// Accented words, as a user's editor writes them: the report names what the
// screen cannot show, in UTF-8 as the file wrote it, and Hunspell is asked in
// UTF-8 (a small dictionary of its own format that knows "café" and its
// plural and "the", and nothing of "façade").
TEST(CheckWords, AccentedWordsAreReportedAndCheckedInUtf8) {
    TempDir dir;
    std::map<std::string, std::string> files = clean_files;
    // The literal is split before "ade" because a hex escape takes in every hex digit that
    // follows, and a, d and e are hex digits. The "d" of the adjective below is split off for the
    // same reason.
    files["nouns.dat"] = "caf\xC3\xA9\nfa\xC3\xA7" "ade\n";
    // Of the three accented letters only the first and the last are missing from code page 437;
    // the middle one, ó, is in it. That makes two findings for this word, not three.
    files["adj.dat"] = "green\n\xC5\x81\xC3\xB3" "d\xC5\xBA\n";
    // The byte 0x82 can't begin a UTF-8 character, so the file is read as code page 437, where
    // 0x82 is é and the word becomes "été".
    files["conj.dat"] = "and\n\x82t\x82\n";
    write_word_files(dir, "words", files);
    // Each suffix rule strips nothing (0) and adds its text to any word: S adds "s", P adds "'s".
    // The entry "café/SP" therefore covers "café", "cafés" and "café's", while "the" gets the
    // dictionary past the question about common words.
    dir.write("accents.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\nSFX P Y 1\nSFX P 0 's .\n");
    dir.write("accents.dic", "2\ncaf\xC3\xA9/SP\nthe\n");
    const ProgramRun run = run_program(dir.path, "--check-words --words words --dictionary accents.dic --verbose");
    const std::string adj =
        "words/adj.dat:2: \"\xC5\x81\xC3\xB3" "d\xC5\xBA\" holds \"\xC5\x81\", which the screen cannot show; it reads as \"?\"\n"
        "words/adj.dat:2: \"\xC5\x81\xC3\xB3" "d\xC5\xBA\" holds \"\xC5\xBA\", which the screen cannot show; it reads as \"?\"\n";
    const std::string conj = "words/conj.dat:2: not UTF-8 from this line on: the file is read as code page 437, so a "
                             "word shows as \"\xC3\xA9t\xC3\xA9\"; save the file as UTF-8 if that is not the word\n";
    if (!spell_dictionary_built_in()) {
        EXPECT_EQ(run.out, NOT_BUILT_IN + adj + conj + "14 files, 17 words, 3 findings\n");
        return;
    }
    // In load order. Of the nouns only "façade" is unknown: "café" and "cafés"
    // are known, so the dictionary read them as UTF-8.
    const std::string unknown = "\" is not in the dictionary; its endings are not checked\n";
    // Notes appear just for verbs, overbs, prepverb and nouns. Words such as "green" and "slowly"
    // are unknown to this dictionary too, yet get none. The four notes leave the total at 3: two
    // for the adjective and one for conj.dat.
    EXPECT_EQ(run.out, adj + "words/verbs.dat:1: note: \"walk" + unknown + "words/overbs.dat:1: note: \"paint" + unknown +
                           conj + "words/prepverb.dat:1: note: \"wander" + unknown + "words/nouns.dat:2: note: \"fa\xC3\xA7" "ade" +
                           unknown + "14 files, 17 words, 3 findings\n");
    EXPECT_EQ(run.status, 1);
}

// What a word file holds that the screen shows other than written: the file
// and its line, the word as shown, and what is wrong with it; each a finding.
TEST(CheckWords, WordsThatDoNotShowAsWrittenAreFindings) {
    const std::string arrow = "\xE2\x86\x90";  // the glyph of ESC
    const struct {
        std::string what;
        std::string file;
        std::string bytes;
        std::string findings;
    } cases[] = {
        {"a Latin-1 file, read as code page 437", "nouns.dat", "river\ncr\xE8me\nna\xEFve\n",
         "words/nouns.dat:2: not UTF-8 from this line on: the file is read as code page 437, so a word shows as "
         "\"cr\xCE\xA6me\"; save the file as UTF-8 if that is not the word\n"},
        {"bytes above 127 only past the 500th word: no word to show", "adj.dat",
         [] {
             std::string words;
             for (int i = 0; i < 500; ++i) words += "green\n";
             return words + "na\xEFve\n";
         }(),
         "words/adj.dat:501: not UTF-8 from this line on: the file is read as code page 437\n"
         "words/adj.dat:501: 1 word past the 500th is ignored\n"},
        {"terminal commands in words: each control byte once a word, as an escape", "conj.dat",
         "and\nx\x1B]0;title\x07\n\x1B[2J\x1B[H\nin\x0Eout\x0F\nrub\x7F\n",
         "words/conj.dat:2: \"x\\e]0;title\\x07\" holds the control byte \\e, shown as \"" + arrow + "\"\n"
         "words/conj.dat:2: \"x\\e]0;title\\x07\" holds the control byte \\x07, shown as \"\xE2\x80\xA2\"\n"
         "words/conj.dat:3: \"\\e[2J\\e[H\" holds the control byte \\e, shown as \"" + arrow + "\"\n"
         "words/conj.dat:4: \"in\\x0eout\\x0f\" holds the control byte \\x0e, shown as \"\xE2\x99\xAB\"\n"
         "words/conj.dat:4: \"in\\x0eout\\x0f\" holds the control byte \\x0f, shown as \"\xE2\x98\xBC\"\n"
         "words/conj.dat:5: \"rub\\x7f\" holds the control byte \\x7f, shown as \"\xE2\x8C\x82\"\n"},
        {"a clipboard command in a file that is not UTF-8", "prep.dat", "under\n\x1B]52;c;aGk=\x07\xE8\n",
         "words/prep.dat:2: \"\\e]52;c;aGk=\\x07\xCE\xA6\" holds the control byte \\e, shown as \"" + arrow + "\"\n"
         "words/prep.dat:2: \"\\e]52;c;aGk=\\x07\xCE\xA6\" holds the control byte \\x07, shown as \"\xE2\x80\xA2\"\n"
         "words/prep.dat:2: not UTF-8 from this line on: the file is read as code page 437, so a word shows as "
         "\"\\e]52;c;aGk=\\x07\xCE\xA6\"; save the file as UTF-8 if that is not the word\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::map<std::string, std::string> files = clean_files;
        files[c.file] = c.bytes;
        write_word_files(dir, "words", files);
        // Run without `--verbose`: the expected text for the Latin-1 nouns holds no note about
        // words that are not in the dictionary.
        const ProgramRun run = run_program(dir.path, "--check-words --words words");
        // Dropping the opening line of a build without the dictionary lets one expected text serve
        // both kinds of build.
        const std::string report = run.out.substr(run.out.starts_with(NOT_BUILT_IN) ? NOT_BUILT_IN.size() : 0);
        const std::size_t summary = report.rfind("14 files, ");
        // `substr` throws when its start is `npos`, so a report without a summary has to end the
        // test here.
        ASSERT_NE(summary, std::string::npos) << report;
        EXPECT_EQ(report.substr(0, summary), c.findings);
        // A finding takes exactly one line, so the newlines in the expected text give the number
        // the summary must show.
        const auto lines = std::count(c.findings.begin(), c.findings.end(), '\n');
        // The leading comma and space make the whole number match: without them "2 findings" would
        // also fit the end of "12 findings".
        const std::string counted = ", " + std::to_string(lines) + (lines == 1 ? " finding\n" : " findings\n");
        EXPECT_TRUE(report.substr(summary).ends_with(counted)) << report;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, STATUS_FINDINGS);
    }
}

TEST(CheckWords, UsageErrors) {
    TempDir dir;
    write_word_files(dir, ".", clean_files);
    dir.write("file.txt", "");
    // The cases cover a value left out, an unknown option, a stray word, an option given twice, a
    // value given to a flag, and arguments that don't belong to this mode.
    const char* cases[] = {
        "--check-words --words",
        "--check-words --dictionary",
        "--check-words --bogus",
        "--check-words extra",
        "--check-words --words . --words .",
        "--check-words --verbose --verbose",
        "--check-words --check-words",
        "--check-words=yes",
        "--check-words --verbose=1",
        "--check-words --print 5",
        "--check-words R=43",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const ProgramRun run = run_program(dir.path, args);
        EXPECT_EQ(run.status, STATUS_USAGE);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("versifier: ")) << run.err;
        EXPECT_NE(run.err.find("usage: versifier --check-words [--words DIR] [--no-mouse] [--dictionary PATH] [--verbose]"),
                  std::string::npos)
            << run.err;
    }
    // From here on the command line itself is valid and the folder is at fault, so the message
    // gives the reason without the usage text.
    const ProgramRun missing = run_program(dir.path, "--check-words --words nowhere");
    EXPECT_EQ(missing.status, STATUS_USAGE);
    EXPECT_EQ(missing.err, "versifier: cannot use word folder nowhere: No such file or directory\n");
    const ProgramRun file = run_program(dir.path, "--check-words --words file.txt");
    EXPECT_EQ(file.status, STATUS_USAGE);
    EXPECT_EQ(file.err, "versifier: cannot use word folder file.txt: Not a directory\n");
    // The shell turns the quotes into an empty argument. The message puts the quotes back, as an
    // empty name would otherwise not be visible in it.
    const ProgramRun empty_name = run_program(dir.path, "--check-words --words ''");
    EXPECT_EQ(empty_name.status, STATUS_USAGE);
    EXPECT_EQ(empty_name.err, "versifier: cannot use word folder '': No such file or directory\n");
    // A folder with some of the word files gives a report with findings, but one with none of them
    // is refused as the wrong folder.
    fs::create_directory(dir.path / "empty");
    const ProgramRun empty = run_program(dir.path, "--check-words --words empty");
    EXPECT_EQ(empty.status, STATUS_USAGE);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "versifier: cannot use word folder empty: it holds none of the word files\n");
}

TEST(CheckWords, TheBundledWordsPass) {
    Vocabulary vocab;
    vocabulary_init(vocab);
    int words = 0;
    {
        // The loader is given no path, so the working folder has to be the one that holds the word
        // files.
        ScopedCurrentDir cwd(fs::path(VERSIFIER_SOURCE_DIR) / "words");
        // The optional holds a problem, so an empty one means that the words were loaded.
        ASSERT_FALSE(try_load_vocabulary(vocab).has_value());
        // The expected total is counted from the loaded lists, so adding words to the bundled
        // files needs no change here.
        for (const Category& cat : vocab.categories) words += cat.word_count;
    }
    const ProgramRun run = run_program(VERSIFIER_SOURCE_DIR, "--check-words --words words");
    EXPECT_EQ(run.out, (spell_dictionary_built_in() ? "" : NOT_BUILT_IN) + "14 files, " + std::to_string(words) +
                           " words, 0 findings\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, STATUS_OK);
}

TEST(CheckWords, OnlyTheOptionAsksForIt) {
    TempDir x;
    write_word_files(x, ".", clean_files);
    // The view of the path points into `x.path`, so `x` has to outlive the parsing.
    const std::string_view check[] = {"--words", x.path.c_str(), "--check-words"};
    const std::string_view batch[] = {"--print", "3", "--check-word"};
    std::string problem;
    const auto options = parse_command_line(check, problem);
    // The checks below dereference `options`, so the test must stop here if parsing failed.
    ASSERT_TRUE(options.has_value()) << problem;
    EXPECT_EQ(options->mode, ProgramMode::check_words);
    EXPECT_EQ(options->word_folder, x.path.string());
    EXPECT_EQ(options->dictionary, std::nullopt);  // the default one
    EXPECT_FALSE(options->verbose);
    // A shortened option is not completed to `--check-words`. As `--print` came before it, the
    // message carries the usage line of the print mode.
    EXPECT_FALSE(parse_command_line(batch, problem).has_value());
    EXPECT_EQ(problem, "unknown option '--check-word'; " + usage_line(ProgramMode::print));
}

}  // namespace
