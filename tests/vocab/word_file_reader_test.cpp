/*
 * Feeds the word file reader chosen bytes and real files, and checks what it stores, notes and
 * refuses. The reading tests put bytes into a temporary stream, load them into a Category and
 * compare the words, their places and the stream's flags with tables of cases. The opening tests
 * work in temporary directories and cover both ways a failure comes back: as an error number, or
 * as a ProgramExit after a console message. The loading tests join the two steps over all default
 * files, where load_order decides which categories are already filled when a file fails.
 */
#include "vocab/word_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "base/program_exit.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

// Shown by the test framework when a place differs.
void PrintTo(const StoredWordPlace& p, std::ostream* out) {
    *out << "{" << p.line << (p.continues_run ? ", continues" : "") << (p.joined ? ", joined" : "") << "}";
}

namespace {

// A stream over exactly these bytes.
WordFile stream_of(const std::string& bytes) {
    // A temporary file is opened in binary update mode, so carriage returns, NULs and byte 26
    // reach the reader unchanged, and it disappears when closed.
    WordFile file(std::tmpfile());
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // A stream that was just written must be repositioned before it is read, and the reader starts
    // from the current position.
    std::rewind(file.get());
    return file;
}

std::vector<std::string> load_bytes(const std::string& bytes) {
    WordFile file = stream_of(bytes);
    Category cat;
    const int16_t count = load_word_file(file.get(), cat);
    // Checked for every input that passes through here: the returned count and the number of words
    // held must agree.
    EXPECT_EQ(static_cast<std::size_t>(count), cat.words.size());
    return cat.words.to_vector();
}

struct ReaderCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> words;
};

// The longest run that fits one stored word. It must stand above the tables that copy it, since
// objects of one source file are initialized in the order of their definitions.
const std::string a29(29, 'a');

// The literals ending in s keep their embedded NUL, where a plain literal would stop at it. Some
// literals are split because a hex escape swallows every hex digit after it: "\x1Acat" would take
// the c and the a into the escape. Words are separated before underscores turn into blanks, so
// "_x_" is one word that begins and ends with a blank.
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
        // This goes through load_word_file, the entry that takes a bare FILE and keeps no notes;
        // the next test runs the same cases with notes.
        EXPECT_EQ(load_bytes(c.bytes), c.words) << c.what;
    }
}

// Noting where the words stood changes nothing the reader stores.
TEST(WordFileReader, NotingThePlacesKeepsTheWordsOfEveryCase) {
    for (const ReaderCase& c : reader_cases) {
        SCOPED_TRACE(c.what);
        WordFile file = stream_of(c.bytes);
        WordStream stream{file.get()};
        Category cat;
        std::vector<StoredWordPlace> places;
        EXPECT_EQ(load_words(stream, cat, &places), static_cast<int16_t>(c.words.size()));
        EXPECT_EQ(cat.words.to_vector(), c.words);
        // One place for each stored word and none for a dropped one: "\0x y" gives the single word
        // "y" and a single place.
        EXPECT_EQ(places.size(), c.words.size());
        // Holds for every case because none fills the store. Byte 26 counts as the end too, even
        // with more bytes behind it.
        EXPECT_TRUE(stream.ended);
    }
}

struct PlaceCase {
    const char* what;
    std::string bytes;
    // Members in order: line, continues_run, joined. So {1, true} is a later piece of a cut run,
    // and {1, false, true} is a word put together across a carriage return.
    std::vector<StoredWordPlace> places;
    // Counts the joined spots, not the carriage returns: "ca\r\rt" has two of them but makes one
    // join.
    int joins;
    int end_mark_line;  // 0: no byte 26
};

// The line of each word, the pieces of cut runs, the joins of lone carriage
// returns, and the line of a byte 26.
TEST(WordFileReader, NotesWhereEachWordStoodAndWhatTheReadingMet) {
    const std::vector<PlaceCase> cases = {
        {"one word a line", "cat\ndog\n\nbird", {{1}, {2}, {4}}, 0, 0},
        {"DOS line ends count once", "cat\r\ndog\r\n\r\nbird\r\n", {{1}, {2}, {4}}, 0, 0},
        {"a line feed ends a run and starts the next line", "a\nb c\n\n\nd", {{1}, {2}, {2}, {5}}, 0, 0},
        {"a run of 59 is cut in three", a29 + a29 + "c dog", {{1}, {1, true}, {1, true}, {1}}, 0, 0},
        {"a run of 30 on line 2", "x\n" + a29 + "b", {{1}, {2}, {2, true}}, 0, 0},
        {"a lone carriage return joins a run", "ca\rt\r \rdog", {{1, false, true}, {1}}, 1, 0},
        {"two carriage returns make one join", "ca\r\rt", {{1, false, true}}, 1, 0},
        {"carriage return at a cut", a29 + "\rb", {{1, false, true}, {1, true}}, 1, 0},
        {"carriage returns next to white space join nothing", "a\r b \rc\r", {{1}, {1}, {1}}, 0, 0},
        {"a carriage return first joins nothing", "\rcat", {{1}}, 0, 0},
        {"byte 26 on line 3", "one\ntwo\n\x1A three", {{1}, {2}}, 0, 3},
        {"byte 26 first", "\x1A one", {}, 0, 1},
        {"byte 26 inside a run", "ab\x1A" "cd", {{1}}, 0, 1},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        WordFile file = stream_of(c.bytes);
        WordStream stream{file.get()};
        Category cat;
        std::vector<StoredWordPlace> places;
        load_words(stream, cat, &places);
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(stream.joins, c.joins);
        // The flag and the line must agree: the line is 0 exactly when no byte 26 was met.
        EXPECT_EQ(stream.end_mark, c.end_mark_line != 0);
        EXPECT_EQ(stream.end_mark_line, c.end_mark_line);
    }
}

// The loader stops after the 500th word and leaves the stream there, so the
// rest of the file can still be read.
TEST(WordFileReader, LoadWordsStopsAfterFiveHundredWordsAndLeavesTheRest) {
    std::string bytes;
    for (int i = 0; i < 502; ++i) bytes.append("w").append(std::to_string(i)).append("\n");
    WordFile file = stream_of(bytes);
    WordStream stream{file.get()};
    Category cat;
    std::vector<StoredWordPlace> places;
    EXPECT_EQ(load_words(stream, cat, &places), MAX_LOADED_WORDS);
    // The store was full before the end was reached; a caller can tell from this flag that more
    // may follow.
    EXPECT_FALSE(stream.ended);
    EXPECT_EQ(places.back().line, 500);
    std::array<char, WORD_SIZE> token{};
    read_token(token, stream);
    EXPECT_EQ(std::string(token.data()), "\n");
    EXPECT_EQ(stream.line, 501);
    read_token(token, stream);
    EXPECT_EQ(std::string(token.data()), "w500");
}

// Word files in UTF-8: decoded into code page 437 as they are read.
struct CodingCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> words;
    WordFileCoding coding;
};

// 29 accented letters: 58 bytes of UTF-8, 29 cells.
std::string e_acute(int n) {
    std::string text;
    // The two UTF-8 bytes of one letter, which becomes the single byte \x82 in code page 437.
    for (int i = 0; i < n; ++i) text += "\xC3\xA9";
    return text;
}

// One malformed sequence decides for the whole text: in "caf\xC3\xA9 \xC3" the broken last byte
// makes even the valid letter before it stay as two bytes. Bytes behind byte 26 do not take part,
// so \xFF\xFE there leaves the coding at utf8. Plain ASCII counts as utf8. A no-break space
// becomes byte 255, a word character, so it does not split its word.
const std::vector<CodingCase> coding_cases = {
    {"accented words", "caf\xC3\xA9 na\xC3\xAFve\ncr\xC3\xA8me_br\xC3\xBBl\xC3\xA9\xC3\xA9\n",
     {"caf\x82", "na\x8Bve", "cr\x8Ame br\x96l\x82\x82"}, WordFileCoding::utf8},
    {"capitals, signs and a no-break space", "\xC3\x85ngstr\xC3\xB6m \xC2\xBFqu\xC3\xA9? \xC2\xAB\xC2\xA0\xC2\xBB",
     {"\x8Fngstr\x94m", "\xA8qu\x82?", "\xAE\xFF\xAF"}, WordFileCoding::utf8},
    {"characters the code page lacks read as '?'", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x82\xAC" "5 \xF0\x9F\x98\x80",
     {"?\xA2" "d?", "?5", "?"}, WordFileCoding::utf8},
    {"the picture of a control byte is no character of text", "\xE2\x86\x92x \xE2\x99\xAA",
     {"?x", "?"}, WordFileCoding::utf8},
    {"29 accented letters are one word", e_acute(29), {std::string(29, '\x82')}, WordFileCoding::utf8},
    {"the cut counts cells, never splitting a character", e_acute(30) + " x",
     {std::string(29, '\x82'), "\x82", "x"}, WordFileCoding::utf8},
    {"a byte-order mark at the start is skipped", "\xEF\xBB\xBF" "caf\xC3\xA9 tea", {"caf\x82", "tea"},
     WordFileCoding::utf8},
    {"a byte-order mark elsewhere is a character the code page lacks", "a \xEF\xBB\xBF" "b", {"a", "?b"},
     WordFileCoding::utf8},
    {"a byte-order mark alone", "\xEF\xBB\xBF", {}, WordFileCoding::utf8},
    {"DOS line ends and byte 26 as before", "caf\xC3\xA9\r\nt\xC3\xA9\r\n\x1A\xFF\xFE", {"caf\x82", "t\x82"},
     WordFileCoding::utf8},
    {"ASCII only: the same bytes", "cat dog_house\n", {"cat", "dog house"}, WordFileCoding::utf8},
    {"not UTF-8: byte for byte, as code page 437", "caf\x82 \xC3\xA9t\xE9", {"caf\x82", "\xC3\xA9t\xE9"},
     WordFileCoding::bytes},
    {"a character cut short at the end", "caf\xC3\xA9 \xC3", {"caf\xC3\xA9", "\xC3"}, WordFileCoding::bytes},
    {"a byte 13 inside a character", "\xC3\r\xA9", {"\xC3\xA9"}, WordFileCoding::bytes},
    {"an overlong form", "\xC0\xAF" "a", {"\xC0\xAF" "a"}, WordFileCoding::bytes},
};

TEST(WordFileReader, DecodesUtf8FilesAndReadsOthersByteForByte) {
    for (const CodingCase& c : coding_cases) {
        SCOPED_TRACE(c.what);
        // Each case is read twice: load_bytes gives the words but hides its stream, so the coding
        // needs a stream of its own.
        EXPECT_EQ(load_bytes(c.bytes), c.words);
        WordFile file = stream_of(c.bytes);
        WordStream stream{file.get()};
        Category cat;
        load_words(stream, cat);
        EXPECT_EQ(stream.coding, c.coding);
    }
}

// What the word check reports: the characters read as '?', in their word, and
// where a file stops being UTF-8.
TEST(WordFileReader, NotesTheCharactersTheCodePageLacksAndWhereAFileIsNotUtf8) {
    WordFile file = stream_of("ok\n\xC5\x81\xC3\xB3" "d\xC5\xBA x\xE2\x82\xAC\n" + e_acute(28) + "\xE2\x82\xAC\xE2\x82\xAC");
    WordStream stream{file.get()};
    Category cat;
    std::vector<StoredWordPlace> places;
    ASSERT_EQ(load_words(stream, cat, &places), 5);
    ASSERT_EQ(places.size(), 5u);
    EXPECT_TRUE(places[0].unshowable.empty());
    // Positions count cells of the stored word, not bytes of the file: the last letter starts at
    // byte 5 of its word but is cell 3.
    EXPECT_EQ(places[1].unshowable, (std::vector<UnshowableInWord>{{U'\u0141', 0}, {U'\u017A', 3}}));
    EXPECT_EQ(places[1].line, 2);
    EXPECT_EQ(places[2].unshowable, (std::vector<UnshowableInWord>{{U'\u20AC', 1}}));
    // The cut comes between the two euro signs: one in each piece.
    EXPECT_EQ(places[3].unshowable, (std::vector<UnshowableInWord>{{U'\u20AC', 28}}));
    EXPECT_EQ(places[4].unshowable, (std::vector<UnshowableInWord>{{U'\u20AC', 0}}));
    EXPECT_TRUE(places[4].continues_run);
    // Stays 0 when the file is UTF-8 throughout.
    EXPECT_EQ(stream.not_utf8_line, 0);

    WordFile old = stream_of("one\ntwo\ncaf\x82\n\xC3\xA9");
    WordStream old_stream{old.get()};
    load_words(old_stream, cat);
    EXPECT_EQ(old_stream.coding, WordFileCoding::bytes);
    EXPECT_TRUE(old_stream.high_bytes);
    EXPECT_EQ(old_stream.not_utf8_line, 3);
}

// Tokens are runs of one class; white-space runs are tokens too, and a run is
// cut at size - 1 characters with the next character pushed back.
TEST(WordFileReader, ReadTokenGivesRunsOfOneClassAndCutsAtTheBufferSize) {
    WordFile file = stream_of("ab  cdefghi\n");
    WordStream stream{file.get()};
    // Room for three characters and the closing NUL, so "cdefghi" comes back as "cde", "fgh" and
    // "i" with nothing lost at the cuts.
    std::array<char, 4> small{};
    std::vector<std::string> tokens;
    // Six tokens are expected; the limit of 8 keeps a reader that never reports its end from
    // looping forever. Since no empty seventh token may appear, the end must be known as soon as
    // the last token has been read.
    for (int i = 0; i < 8 && !stream.ended; ++i) {
        read_token(small, stream);
        tokens.emplace_back(small.data());
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"ab", "  ", "cde", "fgh", "i", "\n"}));
    EXPECT_TRUE(stream.ended);
    // Reading on after the end is allowed and gives an empty token.
    read_token(small, stream);
    EXPECT_EQ(std::string(small.data()), "");
}

TEST(WordFileReader, StoresAtMostFiveHundredWords) {
    // One below the limit, the limit itself, one above and well above. With 499 the last word is
    // w498; from 500 on it stays w499.
    for (const int total : {499, 500, 501, 700}) {
        std::string bytes;
        for (int i = 0; i < total; ++i) {
            bytes += 'w';
            bytes += std::to_string(i);
            bytes += '\n';
        }
        const std::vector<std::string> words = load_bytes(bytes);
        const std::size_t expected =
            static_cast<std::size_t>(total < MAX_LOADED_WORDS ? total : MAX_LOADED_WORDS);
        ASSERT_EQ(words.size(), expected) << total;
        EXPECT_EQ(words.front(), "w0");
        EXPECT_EQ(words.back(), std::string("w").append(std::to_string(expected - 1)));
    }
}

TEST(WordFileReader, FillsWordsFromIndexZeroAndLeavesTheCountAndStreamToTheCaller) {
    WordFile file = stream_of("sun moon");
    Category cat;
    cat.words.assign({"old"});
    // A count that matches neither the old nor the new words, so any write to it by the loader
    // would show.
    cat.word_count = 7;
    // The new words replace "old" instead of following it. The number comes back as the result,
    // and storing it in word_count is left to the caller.
    EXPECT_EQ(load_word_file(file.get(), cat), 2);
    EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"sun", "moon"}));
    EXPECT_EQ(cat.word_count, 7);
    EXPECT_EQ(std::fgetc(file.get()), EOF);  // still open and usable
}

// A stream that yields some bytes, then fails.
struct FailingSource {
    std::string bytes;
    // Set by the first read, so the next one fails instead of reporting a normal end.
    bool given = false;
};

// The read hook of a custom stream: a positive result is the number of bytes delivered, 0 would
// mean the end of the file, and -1 with errno set is an error.
ssize_t failing_read(void* cookie, char* buf, size_t size) {
    auto* source = static_cast<FailingSource*>(cookie);
    if (source->given) {
        errno = EIO;
        return -1;
    }
    source->given = true;
    // Never more than the buffer takes. Only the first call delivers anything, so the test's bytes
    // have to fit into one buffer.
    const size_t n = source->bytes.size() < size ? source->bytes.size() : size;
    source->bytes.copy(buf, n);
    return static_cast<ssize_t>(n);
}

TEST(WordFileReader, ReadErrorEndsTheFileLikeItsEnd) {
    FailingSource source{"cat dog"};
    // The hooks left null are optional. The source is declared before the stream and so outlives
    // it, which matters because the stream keeps a pointer to it.
    cookie_io_functions_t io{};
    io.read = failing_read;
    WordFile file(fopencookie(&source, "r", io));
    ASSERT_NE(file, nullptr);
    Category cat;
    EXPECT_EQ(load_word_file(file.get(), cat), 2);
    // "dog" has no separator behind it when the error comes, and is still stored whole.
    EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"cat", "dog"}));
    // Shows that the stream really failed and did not just reach its end.
    EXPECT_TRUE(std::ferror(file.get()));
}

TEST(WordFileReader, ReadingADirectoryStreamStoresNothing) {
    TempDir dir;
    // Linux lets a directory be opened for reading this way; the error comes only with the first
    // read, so the loader meets it and not fopen.
    WordFile file(std::fopen(dir.path.c_str(), "r"));
    ASSERT_NE(file, nullptr);
    Category cat;
    EXPECT_EQ(load_word_file(file.get(), cat), 0);
    EXPECT_TRUE(cat.words.empty());
}

// --- Opening -----------------------------------------------------------------

Category category_with_file(std::string_view name) {
    // Only the file name is set, as these tests do not depend on the category's other members.
    Category cat;
    cat.file.assign(name);
    return cat;
}

struct ConsoleRecord {
    std::string text;
    // The writer keeps a pointer to this record, so the record must stay in place and outlive it.
    // Texts from several calls are appended in the order they arrive.
    ConsoleWriter writer() {
        return [this](std::string_view t) { text += t; };
    }
};

// Runs open_word_file expecting it to end the program; returns the exit.
ProgramExit expect_fatal_open(const Category& cat, ConsoleRecord& console) {
    try {
        WordFile f = open_word_file(cat, console.writer());
        // Records the failure without leaving the function; the status of -1 returned at the end
        // then also fails the caller's check for status 1.
        ADD_FAILURE() << "opened " << cat.file.view();
    } catch (const ProgramExit& exit) {
        return exit;
    }
    return {-1, {}};
}

TEST(WordFileOpen, OpensARegularFileOfTheCurrentDirectoryAndASymlinkToOne) {
    TempDir dir;
    dir.write("adj.dat", "green\n");
    // The link's target is relative and is resolved from the directory that holds the link, not
    // from the current one.
    fs::create_symlink("adj.dat", dir.path / "link.dat");
    ScopedCurrentDir cwd(dir.path);
    for (const char* name : {"adj.dat", "link.dat"}) {
        ConsoleRecord console;
        WordFile file = open_word_file(category_with_file(name), console.writer());
        ASSERT_NE(file, nullptr) << name;
        Category cat;
        EXPECT_EQ(load_word_file(file.get(), cat), 1);
        // A successful opening writes nothing to the console.
        EXPECT_EQ(console.text, "");
    }
}

TEST(WordFileOpen, FailureWritesBothMessagesAndEndsWithStatusOne) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.path);
    ConsoleRecord console;
    const ProgramExit exit = expect_fatal_open(category_with_file("prep.dat"), console);
    // Both messages form one text with a line feed between them, and the exit carries the same
    // text that the console received.
    const std::string expected = "Can't open input file! prep.dat\n Can't open !  Start over";
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.cause, ExitCause::word_file_unopened);
    EXPECT_EQ(exit.message, expected);
    EXPECT_EQ(console.text, expected);
}

// A name in UTF-8 (picked from a folder) is shown on the console in code page
// 437 and given to the restored terminal as it is.
TEST(WordFileOpen, FailureNamesAUtf8FileInTheCellsAndInItsMessage) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.path);
    ConsoleRecord console;
    const ProgramExit exit = expect_fatal_open(category_with_file("caf\xC3\xA9.dat"), console);
    // The accented letter is the two bytes C3 A9 in the exit's message and the single byte 82 on
    // the console, so for such a name the two texts differ.
    EXPECT_EQ(exit.message, "Can't open input file! caf\xC3\xA9.dat\n Can't open !  Start over");
    EXPECT_EQ(console.text, "Can't open input file! caf\x82.dat\n Can't open !  Start over");
}

TEST(WordFileOpen, EverythingButARegularFileOfTheCurrentDirectoryFailsLikeAMissingFile) {
    TempDir dir;
    fs::create_directory(dir.path / "nouns.dat");
    // Opening a FIFO for reading normally waits for a writer, and this one has none.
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
    // The counterpart: a plain name in the same directory opens, so the failures above come from
    // the names and not from the place.
    EXPECT_NE(try_open_word_file(category_with_file("inner.dat")).stream, nullptr);

    // From here on names are looked up one level higher, where the directory and the FIFO can be
    // named without a slash.
    ScopedCurrentDir top(dir.path);
    const WordFileOpen directory = try_open_word_file(category_with_file("nouns.dat"));
    EXPECT_EQ(directory.stream, nullptr);
    // Unlike a refused name, an existing entry of the wrong kind keeps an error of its own: EISDIR
    // for a directory, EINVAL for a FIFO.
    EXPECT_EQ(directory.error, EISDIR);
    const WordFileOpen fifo = try_open_word_file(category_with_file("fifo.dat"));  // must not block
    EXPECT_EQ(fifo.stream, nullptr);
    EXPECT_EQ(fifo.error, EINVAL);

    ConsoleRecord console;
    const ProgramExit exit = expect_fatal_open(category_with_file("nouns.dat"), console);
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.cause, ExitCause::word_file_unopened);
    // The console text does not depend on the error number: a directory reads the same as a
    // missing file.
    EXPECT_EQ(console.text, "Can't open input file! nouns.dat\n Can't open !  Start over");
}

// In a given directory: the name still may not hold a '/', the directory may.
TEST(WordFileOpen, OpensTheFileOfAGivenDirectory) {
    TempDir dir;
    fs::create_directories(dir.path / "one" / "two");
    // Two files of one name with different words, so the word that is loaded tells which of them
    // was opened.
    dir.write("one/two/adj.dat", "green\n");
    dir.write("one/adj.dat", "blue\n");
    ScopedCurrentDir cwd(dir.path);

    const std::string absolute = (dir.path / "one" / "two").string();
    // Relative, relative with a closing slash, and absolute: all three must lead to the same file.
    for (const std::string& where : {std::string("one/two"), std::string("one/two/"), absolute}) {
        SCOPED_TRACE(where);
        WordFileOpen opened = try_open_word_file(category_with_file("adj.dat"), where);
        ASSERT_NE(opened.stream, nullptr);
        Category cat;
        load_word_file(opened.stream.get(), cat);
        EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"green"}));
    }
    const struct {
        const char* dir;
        const char* name;
        int error;
    } failures[] = {
        {"one", "two/adj.dat", ENOENT},  // the name may not reach into another directory
        {"one/two", "../adj.dat", ENOENT},
        {"one/two", "", ENOENT},
        {"one", "two", EISDIR},
        {"nowhere", "adj.dat", ENOENT},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(std::string(f.dir) + " " + f.name);
        const WordFileOpen opened = try_open_word_file(category_with_file(f.name), f.dir);
        EXPECT_EQ(opened.stream, nullptr);
        EXPECT_EQ(opened.error, f.error);
    }
    // The empty directory is the current one.
    ScopedCurrentDir inner(dir.path / "one");
    // "one" is current now and holds an adj.dat, so the empty directory has something to find.
    EXPECT_NE(try_open_word_file(category_with_file("adj.dat"), "").stream, nullptr);
}

// Run as a user without root's privileges (root reads files without read
// permission); a readable file beside it shows that the folder is reachable.
TEST(WordFileOpen, UnreadableFileFails) {
    TempDir dir;
    dir.write("adv.dat", "slowly\n");
    fs::permissions(dir.path / "adv.dat", fs::perms::none);
    dir.write("adj.dat", "green\n");
    // Others may read this file, which is what a user who does not own it needs; adv.dat grants
    // nobody anything.
    fs::permissions(dir.path / "adj.dat", fs::perms::owner_read | fs::perms::others_read);
    ScopedCurrentDir cwd(dir.path);
    EXPECT_TRUE(run_unprivileged(dir.path, [] {
        const WordFileOpen opened = try_open_word_file(category_with_file("adv.dat"));
        EXPECT_EQ(opened.stream, nullptr);
        // A missing file would give ENOENT, so EACCES shows that the file was found and its
        // permissions stopped the opening.
        EXPECT_EQ(opened.error, EACCES);
        const WordFileOpen readable = try_open_word_file(category_with_file("adj.dat"));
        EXPECT_NE(readable.stream, nullptr);
    }));
}

TEST(WordFileOpen, WordFolderJoinsItsNameWithTheFileName) {
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"", "adj.dat", "adj.dat"},
        {"words", "adj.dat", "words/adj.dat"},
        {"words/", "adj.dat", "words/adj.dat"},
        {"/usr/share/versifier/words", "nouns.dat", "/usr/share/versifier/words/nouns.dat"},
        {"/", "art.dat", "/art.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "|" + c.name);
        EXPECT_EQ(word_file_path(c.folder, c.name), c.path);
    }
}

TEST(WordFileOpen, OpensInTheWordFolderOnlyAndKeepsRefusingNamesWithASlash) {
    TempDir cwd_dir;
    TempDir folder;
    folder.write("adj.dat", "green\n");
    fs::create_directory(folder.path / "sub");
    folder.write("sub/inner.dat", "word\n");
    // Each directory has a file the other lacks, so a successful opening shows which directory was
    // searched.
    cwd_dir.write("cwd.dat", "here\n");
    ScopedCurrentDir cwd(cwd_dir.path);
    const std::string where = folder.path.string();

    WordFileOpen opened = try_open_word_file(category_with_file("adj.dat"), where);
    ASSERT_NE(opened.stream, nullptr);
    Category cat;
    EXPECT_EQ(load_word_file(opened.stream.get(), cat), 1);
    EXPECT_EQ(cat.words[0], "green");
    // Without the folder the current directory is used, and it has no adj.dat.
    EXPECT_EQ(try_open_word_file(category_with_file("adj.dat")).error, ENOENT);
    // With the folder the current directory's files are not found.
    EXPECT_EQ(try_open_word_file(category_with_file("cwd.dat"), where).error, ENOENT);
    // This file exists in the folder, so only the slash in its name can be the reason for the
    // refusal.
    EXPECT_EQ(try_open_word_file(category_with_file("sub/inner.dat"), where).error, ENOENT);
    EXPECT_EQ(try_open_word_file(category_with_file("sub"), where).error, EISDIR);

    ConsoleRecord console;
    // Written out here because expect_fatal_open passes no folder.
    try {
        WordFile f = open_word_file(category_with_file("cwd.dat"), console.writer(), where);
        ADD_FAILURE() << "opened";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, WORD_FILE_FAILURE_STATUS);
        // The messages name the file as the category holds it.
        EXPECT_EQ(exit.message, "Can't open input file! cwd.dat\n Can't open !  Start over");
    }
}

// --- Loading the vocabulary ------------------------------------------------

std::size_t open_descriptor_count() {
    std::size_t n = 0;
    // Listing the directory takes a descriptor of its own, which is counted as well. It is the
    // same one extra in every call, so results can be compared with each other but are not exact
    // counts.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Writes every default word file, each holding its own file name and the step
// number, so that each category's words show where they came from.
void write_default_files(const TempDir& dir) {
    for (std::size_t step = 0; step < load_order.size(); ++step) {
        const std::string name(category_default_file(load_order[step]));
        // Gives two words per file: for step 1 the file name and "step 1", since the underscore is
        // read as a blank and the carriage return is dropped.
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
    // Has to come after vocabulary_init, which sets the default names. It shows that the loader
    // goes by the name in the category and not by the default.
    category(vocab, CategoryId::ADJECTIVES).file.assign("other.dat");

    const std::size_t descriptors = open_descriptor_count();
    ConsoleRecord console;
    load_vocabulary(vocab, console.writer());
    // Equal counts before and after mean that none of the opened files was left open.
    EXPECT_EQ(open_descriptor_count(), descriptors);
    EXPECT_EQ(console.text, "");

    for (std::size_t step = 0; step < load_order.size(); ++step) {
        const Category& cat = category(vocab, load_order[step]);
        if (load_order[step] == CategoryId::ADJECTIVES) {
            EXPECT_EQ(cat.words.to_vector(), (std::vector<std::string>{"blue", "green", "red"}));
            // load_vocabulary sets word_count itself, unlike load_word_file, which leaves it to
            // its caller.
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
    // Written out by hand and not derived from load_order, so a changed order fails here instead
    // of changing the expectation with it.
    const std::array<std::string_view, CATEGORY_COUNT> expected_order{
        "art.dat",  "adj.dat",  "verbs.dat",    "overbs.dat", "spron.dat",    "opron.dat",   "adv.dat",
        "prep.dat", "conj.dat", "sing_art.dat", "pverb.dat",  "prepverb.dat", "thspron.dat", "nouns.dat"};
    for (std::size_t missing = 0; missing < load_order.size(); ++missing) {
        // Fatal on purpose: with a different order the wrong file would be removed and every later
        // check of the round would mislead.
        ASSERT_EQ(category_default_file(load_order[missing]), expected_order[missing]);
        TempDir dir;
        write_default_files(dir);
        fs::remove(dir.path / expected_order[missing]);
        ScopedCurrentDir cwd(dir.path);
        Vocabulary vocab;
        vocabulary_init(vocab);
        ConsoleRecord console;
        const std::size_t descriptors = open_descriptor_count();
        // A value no expected exit has, so a load that returns normally fails the status check
        // below.
        int status = -1;
        try {
            load_vocabulary(vocab, console.writer());
        } catch (const ProgramExit& exit) {
            status = exit.status;
            EXPECT_EQ(exit.message, console.text);
        }
        // The exception leaves the loader in the middle of its work, and the files opened for
        // earlier steps must be closed all the same.
        EXPECT_EQ(open_descriptor_count(), descriptors);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(console.text, "Can't open input file! " + std::string(expected_order[missing]) +
                                    "\n Can't open !  Start over");
        for (std::size_t step = 0; step < load_order.size(); ++step) {
            const Category& cat = category(vocab, load_order[step]);
            // With missing = 2, for example, verbs.dat is gone: the categories of art.dat and
            // adj.dat hold two words each and the other twelve hold none.
            EXPECT_EQ(cat.word_count, step < missing ? 2 : 0) << "missing " << missing << ", step " << step;
            EXPECT_EQ(cat.words.size(), step < missing ? 2u : 0u);
        }
    }
}

TEST(LoadVocabulary, TryLoadReportsTheFirstFailingFileWithoutEndingTheProgram) {
    TempDir dir;
    write_default_files(dir);
    fs::remove(dir.path / "prep.dat");
    // Two files are gone. prep.dat comes before conj.dat in the load order, so only prep.dat is
    // reported.
    fs::remove(dir.path / "conj.dat");
    ScopedCurrentDir cwd(dir.path);
    Vocabulary vocab;
    vocabulary_init(vocab);
    const std::optional<WordFileFailure> failure = try_load_vocabulary(vocab);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->id, CategoryId::PREPOSITIONS);
    EXPECT_EQ(failure->file, "prep.dat");
    EXPECT_EQ(failure->error, ENOENT);
    // The step before the failure keeps its words, and the step after it was not reached: what was
    // loaded is not taken back.
    EXPECT_EQ(category(vocab, CategoryId::ADVERBS).word_count, 2);
    EXPECT_EQ(category(vocab, CategoryId::CONJUNCTIONS).word_count, 0);

    dir.write("prep.dat", "in");
    dir.write("conj.dat", "and");
    // A fresh vocabulary, so the words found in it can only come from this second load.
    Vocabulary again;
    vocabulary_init(again);
    EXPECT_FALSE(try_load_vocabulary(again).has_value());
    // nouns.dat is the last file of the order, so its two words show that the load went all the
    // way through.
    EXPECT_EQ(category(again, CategoryId::NOUNS).word_count, 2);
}

TEST(LoadVocabulary, ReadsEveryFileFromTheWordFolder) {
    TempDir folder;
    write_default_files(folder);
    // Empty during the first part, so every file that opens must have come from the word folder.
    TempDir elsewhere;
    ScopedCurrentDir cwd(elsewhere.path);
    // Both loaders have to honour the folder: the one that reports a failure and the one that ends
    // the program.
    for (const bool fatal_on_failure : {false, true}) {
        SCOPED_TRACE(fatal_on_failure ? "load_vocabulary" : "try_load_vocabulary");
        Vocabulary vocab;
        // Set before vocabulary_init on purpose, to show that a folder chosen early survives it.
        vocab.word_folder = folder.path.string();
        vocabulary_init(vocab);
        EXPECT_EQ(vocab.word_folder, folder.path.string());  // init leaves it
        if (fatal_on_failure) {
            ConsoleRecord console;
            load_vocabulary(vocab, console.writer());
            EXPECT_EQ(console.text, "");
        } else {
            EXPECT_FALSE(try_load_vocabulary(vocab).has_value());
        }
        for (std::size_t step = 0; step < load_order.size(); ++step) {
            const Category& cat = category(vocab, load_order[step]);
            ASSERT_EQ(cat.word_count, 2);
            EXPECT_EQ(cat.words[1], "step " + std::to_string(step + 1));
        }
    }
    // A file missing from the folder is missing, whatever the current
    // directory holds.
    write_default_files(elsewhere);
    // conj.dat now exists only in the current directory, so a loader that fell back to that
    // directory would succeed and fail the test.
    fs::remove(folder.path / "conj.dat");
    Vocabulary vocab;
    vocab.word_folder = folder.path.string();
    vocabulary_init(vocab);
    const auto failure = try_load_vocabulary(vocab);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->file, "conj.dat");
}

}  // namespace
