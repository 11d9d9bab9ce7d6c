#include "vocab/word_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "toolkit/program_exit.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A stream over exactly these bytes.
WordFile stream_of(const std::string& bytes) {
    WordFile file(std::tmpfile());
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

std::vector<std::string> load_bytes(const std::string& bytes) {
    WordFile file = stream_of(bytes);
    Category cat;
    const int16_t count = load_word_file(file.get(), cat);
    EXPECT_EQ(static_cast<std::size_t>(count), cat.words.size());
    return cat.words.to_vector();
}

struct ReaderCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> words;
};

const std::string a29(29, 'a');

const std::vector<ReaderCase> reader_cases = {
    {"three lines", "cat\ndog\nbird\n", {"cat", "dog", "bird"}},
    {"no last line end", "cat\ndog\nbird", {"cat", "dog", "bird"}},
    {"empty file", "", {}},
    {"blank lines only", "\n\n   \n\t\n", {}},
    {"leading white space", "   \n\tcat", {"cat"}},
    {"blank, tab, line feed, vertical tab, form feed", "a b\tc\nd\ve\ff", {"a", "b", "c", "d", "e", "f"}},
    {"white-space run longer than a token", std::string(70, ' ') + "x" + std::string(40, '\n'), {"x"}},
    {"29 characters", a29, {a29}},
    {"30 characters", a29 + "b", {a29, "b"}},
    {"35 characters", a29 + "bcdefg", {a29, "bcdefg"}},
    {"58 characters", a29 + a29, {a29, a29}},
    {"59 characters then a word", a29 + a29 + "c dog", {a29, a29, "c", "dog"}},
    {"underscores become blanks", "a_lot_of _x_ _", {"a lot of", " x ", " "}},
    {"DOS line ends", "cat\r\ndog\r\n\r\n", {"cat", "dog"}},
    {"a lone carriage return joins a run", "ca\rt\r \rdog", {"cat", "dog"}},
    {"carriage return does not split a long run", a29 + "\rb", {a29, "b"}},
    {"carriage returns only", "\r\r\r", {}},
    {"Ctrl-Z ends the file", "one two\x1Athree four", {"one", "two"}},
    {"Ctrl-Z right after a word", "one\x1A\n", {"one"}},
    {"Ctrl-Z first",
     "\x1A"
     "cat dog",
     {}},
    {"Ctrl-Z after white space", "cat \x1A dog", {"cat"}},
    {"code page 437 letters",
     "caf\x82 \x81"
     "ber",
     {"caf\x82",
      "\x81"
      "ber"}},
    {"byte 255 is a word character",
     "\xff\xff"
     "a b\xff",
     {"\xff\xff"
      "a",
      "b\xff"}},
    {"byte 255 alone", "\xff", {"\xff"}},
    {"control bytes are word characters",
     "\x01\x1b[7m \x1c\x7f \xa0x\x85",
     {"\x01\x1b[7m", "\x1c\x7f", "\xa0x\x85"}},
    {"a NUL ends the word's text", "ab\0cd ef"s, {"ab", "ef"}},
    {"a word starting with NUL is dropped", "\0x y"s, {"y"}},
};

TEST(WordFileReader, ReadsTheCasesOfTheTable) {
    for (const ReaderCase& c : reader_cases) {
        EXPECT_EQ(load_bytes(c.bytes), c.words) << c.what;
    }
}

// Tokens are runs of one class; white-space runs are tokens too, and a run is
// cut at size - 1 characters with the next character pushed back.
TEST(WordFileReader, ReadTokenGivesRunsOfOneClassAndCutsAtTheBufferSize) {
    WordFile file = stream_of("ab  cdefghi\n");
    WordStream stream{file.get()};
    std::array<char, 4> small{};
    std::vector<std::string> tokens;
    for (int i = 0; i < 8 && !stream.ended; ++i) {
        read_token(small, stream);
        tokens.emplace_back(small.data());
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"ab", "  ", "cde", "fgh", "i", "\n"}));
    EXPECT_TRUE(stream.ended);
    read_token(small, stream);
    EXPECT_EQ(std::string(small.data()), "");
}

TEST(WordFileReader, StoresAtMostFiveHundredWords) {
    for (const int total : {499, 500, 501, 700}) {
        std::string bytes;
        for (int i = 0; i < total; ++i) bytes += "w" + std::to_string(i) + "\n";
        const std::vector<std::string> words = load_bytes(bytes);
        const std::size_t expected =
            static_cast<std::size_t>(total < MAX_LOADED_WORDS ? total : MAX_LOADED_WORDS);
        ASSERT_EQ(words.size(), expected) << total;
        EXPECT_EQ(words.front(), "w0");
        EXPECT_EQ(words.back(), "w" + std::to_string(expected - 1));
    }
}

TEST(WordFileReader, FillsWordsFromIndexZeroAndLeavesTheCountAndStreamToTheCaller) {
    WordFile file = stream_of("sun moon");
    Category cat;
    cat.words.assign({"old"});
    cat.word_count = 7;
    EXPECT_EQ(load_word_file(file.get(), cat), 2);
    EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"sun", "moon"}));
    EXPECT_EQ(cat.word_count, 7);
    EXPECT_EQ(std::fgetc(file.get()), EOF);  // still open and usable
}

// A stream that yields some bytes, then fails.
struct FailingSource {
    std::string bytes;
    bool given = false;
};

ssize_t failing_read(void* cookie, char* buf, size_t size) {
    auto* source = static_cast<FailingSource*>(cookie);
    if (source->given) {
        errno = EIO;
        return -1;
    }
    source->given = true;
    const size_t n = source->bytes.size() < size ? source->bytes.size() : size;
    source->bytes.copy(buf, n);
    return static_cast<ssize_t>(n);
}

TEST(WordFileReader, ReadErrorEndsTheFileLikeItsEnd) {
    FailingSource source{"cat dog"};
    cookie_io_functions_t io{};
    io.read = failing_read;
    WordFile file(fopencookie(&source, "r", io));
    ASSERT_NE(file, nullptr);
    Category cat;
    EXPECT_EQ(load_word_file(file.get(), cat), 2);
    EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"cat", "dog"}));
    EXPECT_TRUE(std::ferror(file.get()));
}

TEST(WordFileReader, ReadingADirectoryStreamStoresNothing) {
    TempDir dir;
    WordFile file(std::fopen(dir.path.c_str(), "r"));
    ASSERT_NE(file, nullptr);
    Category cat;
    EXPECT_EQ(load_word_file(file.get(), cat), 0);
    EXPECT_TRUE(cat.words.empty());
}

// --- Opening -----------------------------------------------------------------

Category category_with_file(std::string_view name) {
    Category cat;
    cat.file.assign(name);
    return cat;
}

struct ConsoleRecord {
    std::string text;
    ConsoleWriter writer() {
        return [this](std::string_view t) { text += t; };
    }
};

// Runs open_word_file expecting it to end the program; returns the exit.
ProgramExit expect_fatal_open(const Category& cat, ConsoleRecord& console) {
    try {
        WordFile f = open_word_file(cat, console.writer());
        ADD_FAILURE() << "opened " << cat.file.view();
    } catch (const ProgramExit& exit) {
        return exit;
    }
    return {-1, {}};
}

TEST(WordFileOpen, OpensARegularFileOfTheCurrentDirectoryAndASymlinkToOne) {
    TempDir dir;
    dir.write("adj.dat", "green\n");
    fs::create_symlink("adj.dat", dir.path / "link.dat");
    ScopedCurrentDir cwd(dir.path);
    for (const char* name : {"adj.dat", "link.dat"}) {
        ConsoleRecord console;
        WordFile file = open_word_file(category_with_file(name), console.writer());
        ASSERT_NE(file, nullptr) << name;
        Category cat;
        EXPECT_EQ(load_word_file(file.get(), cat), 1);
        EXPECT_EQ(console.text, "");
    }
}

TEST(WordFileOpen, FailureWritesBothMessagesAndEndsWithStatusZero) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.path);
    ConsoleRecord console;
    const ProgramExit exit = expect_fatal_open(category_with_file("prep.dat"), console);
    const std::string expected = "Can't open input file! prep.dat\n Can't open !  Start over";
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.message, expected);
    EXPECT_EQ(console.text, expected);
}

TEST(WordFileOpen, EverythingButARegularFileOfTheCurrentDirectoryFailsLikeAMissingFile) {
    TempDir dir;
    fs::create_directory(dir.path / "nouns.dat");
    ASSERT_EQ(::mkfifo((dir.path / "fifo.dat").c_str(), 0600), 0);
    fs::create_directory(dir.path / "sub");
    dir.write("outer.dat", "word\n");
    dir.write("sub/inner.dat", "word\n");
    fs::create_symlink("nowhere.dat", dir.path / "sub" / "dangling.dat");
    ScopedCurrentDir cwd(dir.path / "sub");

    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"missing.dat", ENOENT},
        {"../nouns.dat", ENOENT},
        {"../outer.dat", ENOENT},
        {"dangling.dat", ENOENT},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        const WordFileOpen opened = try_open_word_file(category_with_file(c.name));
        EXPECT_EQ(opened.stream, nullptr) << c.name;
        EXPECT_EQ(opened.error, c.error) << c.name;
    }
    EXPECT_NE(try_open_word_file(category_with_file("inner.dat")).stream, nullptr);

    ScopedCurrentDir top(dir.path);
    const WordFileOpen directory = try_open_word_file(category_with_file("nouns.dat"));
    EXPECT_EQ(directory.stream, nullptr);
    EXPECT_EQ(directory.error, EISDIR);
    const WordFileOpen fifo = try_open_word_file(category_with_file("fifo.dat"));  // must not block
    EXPECT_EQ(fifo.stream, nullptr);
    EXPECT_EQ(fifo.error, EINVAL);

    ConsoleRecord console;
    const ProgramExit exit = expect_fatal_open(category_with_file("nouns.dat"), console);
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(console.text, "Can't open input file! nouns.dat\n Can't open !  Start over");
}

TEST(WordFileOpen, UnreadableFileFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
    TempDir dir;
    dir.write("adv.dat", "slowly\n");
    fs::permissions(dir.path / "adv.dat", fs::perms::none);
    ScopedCurrentDir cwd(dir.path);
    const WordFileOpen opened = try_open_word_file(category_with_file("adv.dat"));
    EXPECT_EQ(opened.stream, nullptr);
    EXPECT_EQ(opened.error, EACCES);
}

// --- Loading the vocabulary ------------------------------------------------

std::size_t open_descriptor_count() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Writes every default word file, each holding its own file name and the step
// number, so that each category's words show where they came from.
void write_default_files(const TempDir& dir) {
    for (std::size_t step = 0; step < load_order.size(); ++step) {
        const std::string name(category_default_file(load_order[step]));
        dir.write(name, name + "\nstep_" + std::to_string(step + 1) + "\r\n");
    }
}

TEST(LoadVocabulary, LoadsEveryCategoryFromItsFileAndClosesTheFiles) {
    TempDir dir;
    write_default_files(dir);
    dir.write("other.dat", "blue green red");
    ScopedCurrentDir cwd(dir.path);
    Vocabulary vocab;
    vocabulary_init(vocab);
    category(vocab, CategoryId::ADJECTIVES).file.assign("other.dat");

    const std::size_t descriptors = open_descriptor_count();
    ConsoleRecord console;
    load_vocabulary(vocab, console.writer());
    EXPECT_EQ(open_descriptor_count(), descriptors);
    EXPECT_EQ(console.text, "");

    for (std::size_t step = 0; step < load_order.size(); ++step) {
        const Category& cat = category(vocab, load_order[step]);
        if (load_order[step] == CategoryId::ADJECTIVES) {
            EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"blue", "green", "red"}));
            EXPECT_EQ(cat.word_count, 3);
            continue;
        }
        const std::string name(category_default_file(load_order[step]));
        EXPECT_EQ(cat.words[1], "step " + std::to_string(step + 1));
        EXPECT_EQ(cat.words.size(), 2u);
        EXPECT_EQ(cat.word_count, 2);
    }
}

// With the file of step k missing, exactly the categories of steps 1 to k - 1
// are loaded: this fixes the load order and shows that later files are never read.
TEST(LoadVocabulary, FirstFileThatFailsEndsTheProgramInLoadOrder) {
    const std::array<std::string_view, CATEGORY_COUNT> expected_order{
        "art.dat",  "adj.dat",  "verbs.dat",    "overbs.dat", "spron.dat",    "opron.dat",   "adv.dat",
        "prep.dat", "conj.dat", "sing_art.dat", "pverb.dat",  "prepverb.dat", "thspron.dat", "nouns.dat"};
    for (std::size_t missing = 0; missing < load_order.size(); ++missing) {
        ASSERT_EQ(category_default_file(load_order[missing]), expected_order[missing]);
        TempDir dir;
        write_default_files(dir);
        fs::remove(dir.path / expected_order[missing]);
        ScopedCurrentDir cwd(dir.path);
        Vocabulary vocab;
        vocabulary_init(vocab);
        ConsoleRecord console;
        const std::size_t descriptors = open_descriptor_count();
        int status = -1;
        try {
            load_vocabulary(vocab, console.writer());
        } catch (const ProgramExit& exit) {
            status = exit.status;
            EXPECT_EQ(exit.message, console.text);
        }
        EXPECT_EQ(open_descriptor_count(), descriptors);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(console.text, "Can't open input file! " + std::string(expected_order[missing]) +
                                    "\n Can't open !  Start over");
        for (std::size_t step = 0; step < load_order.size(); ++step) {
            const Category& cat = category(vocab, load_order[step]);
            EXPECT_EQ(cat.word_count, step < missing ? 2 : 0) << "missing " << missing << ", step " << step;
            EXPECT_EQ(cat.words.size(), step < missing ? 2u : 0u);
        }
    }
}

TEST(LoadVocabulary, TryLoadReportsTheFirstFailingFileWithoutEndingTheProgram) {
    TempDir dir;
    write_default_files(dir);
    fs::remove(dir.path / "prep.dat");
    fs::remove(dir.path / "conj.dat");
    ScopedCurrentDir cwd(dir.path);
    Vocabulary vocab;
    vocabulary_init(vocab);
    const std::optional<WordFileFailure> failure = try_load_vocabulary(vocab);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->id, CategoryId::PREPOSITIONS);
    EXPECT_EQ(failure->file, "prep.dat");
    EXPECT_EQ(failure->error, ENOENT);
    EXPECT_EQ(category(vocab, CategoryId::ADVERBS).word_count, 2);
    EXPECT_EQ(category(vocab, CategoryId::CONJUNCTIONS).word_count, 0);

    dir.write("prep.dat", "in");
    dir.write("conj.dat", "and");
    Vocabulary again;
    vocabulary_init(again);
    EXPECT_FALSE(try_load_vocabulary(again).has_value());
    EXPECT_EQ(category(again, CategoryId::NOUNS).word_count, 2);
}

}  // namespace
