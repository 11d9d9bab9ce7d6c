// Word files: opening a category's file, the token reader and the loader, and
// the loading of the whole vocabulary at start-up.
//
// A word file is read as a text file: every byte 13 is dropped, a byte 26
// ends the file. A file that is well-formed UTF-8 up to its end (or its byte
// 26) is decoded into code page 437, one byte per character, '?' for each
// character the code page lacks, a byte-order mark at its start skipped; any
// other file is read byte for byte, as code page 437. White space is blank,
// tab, line feed, vertical tab, form feed and carriage return; every other
// character is a word character. Underscores in a word stand for blanks.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/c_file.h"
#include "vocab/vocabulary.h"

using WordFile = CFile;

// Writes text to the console at the hardware cursor (the shell passes a writer
// over platform_console_write; tests pass one that records the text).
using ConsoleWriter = std::function<void(std::string_view)>;

// How a word file's bytes are taken: decided by the first read, from what the
// file holds up to its end or its byte 26.
enum class WordFileCoding {
    undecided,
    utf8,   // well-formed UTF-8 (text of ASCII included): decoded
    bytes,  // anything else: each byte is its code page 437 character
};

// A character of a UTF-8 file that code page 437 lacks, read as '?': the
// character, and its place among the characters the stream gave.
struct UnshowableChar {
    char32_t code = 0;
    long index = 0;
    bool operator==(const UnshowableChar&) const = default;
};

// A word file's stream of code page 437 characters as the reader sees it: the
// file's characters less every byte 13, up to its end, the first byte 26 or
// the first read error. `ended` is the end-of-file indicator: set by the first
// read that finds no more characters, and kept from then on.
//
// The fields after `last_decoded` only tell what the reading met, for a
// report on the file; nothing the reader stores depends on them.
struct WordStream {
    std::FILE* file = nullptr;
    bool ended = false;
    WordFileCoding coding = WordFileCoding::undecided;
    int pushed_back = EOF;  // a decoded character word_stream_unget gave back ...
    std::optional<char32_t> pushed_unshowable = {};  // ... and what it stood for
    bool last_decoded = false;  // the character given last was decoded from several bytes
    bool high_bytes = false;    // the file holds bytes above 127
    int not_utf8_line = 0;      // bytes: the line where the file stops being UTF-8
    long given = 0;             // characters given so far (less those pushed back)
    // The characters read as '?' since the last token began (read_token
    // empties it).
    std::vector<UnshowableChar> unshowable = {};
    int line = 1;             // line of the next character: line feeds taken, plus 1
    int joins = 0;            // byte-13 runs dropped between two word characters
    bool end_mark = false;    // the stream ended at a byte 26 ...
    int end_mark_line = 0;    // ... on this line
    int previous = EOF;       // the character given last (EOF: none yet)
};

// Next character (0..255), or EOF once the stream has ended.
int word_stream_get(WordStream& stream);
// Pushes back the character just read (at most one between two reads).
void word_stream_unget(WordStream& stream, int c);

// Whether c is one of the six white-space characters.
bool is_word_space(int c);

// Fills `buffer` with the next token, zero-terminated: a run of white space or
// a run of word characters, at most buffer.size() - 1 characters; empty once
// the stream has ended. (A NUL byte is a word character, so the token's text
// as a zero-terminated string ends at the first NUL it holds.)
void read_token(std::span<char> buffer, WordStream& stream);

// A character of a word that code page 437 lacks: the character, and the
// place in the word of the '?' that stands for it.
struct UnshowableInWord {
    char32_t code = 0;
    std::size_t at = 0;
    bool operator==(const UnshowableInWord&) const = default;
};

// Where the loader found each word it stored: the line of its first
// character, whether it is a later piece of a run that was cut (no white space
// before it), whether byte 13s dropped inside its run joined it, and the
// characters of it that code page 437 lacks.
struct StoredWordPlace {
    int line = 0;
    bool continues_run = false;
    bool joined = false;
    std::vector<UnshowableInWord> unshowable = {};
    bool operator==(const StoredWordPlace&) const = default;
};

// Reads words from `file` into category.words (emptied first) and returns how
// many were stored. Reading stops after the MAX_LOADED_WORDS-th word, at the
// end of the file, a byte 26 or a read error. Neither sets word_count nor
// closes the file.
int16_t load_word_file(std::FILE* file, Category& category);

// The same from a stream, which is left where the reading stopped; with
// `places`, also notes where each stored word stood (one entry per word).
int16_t load_words(WordStream& stream, Category& category, std::vector<StoredWordPlace>* places = nullptr);

// The path of the word file `name` in `folder` (empty: the current directory).
std::string word_file_path(std::string_view folder, std::string_view name);

// Opens category.file for reading as a regular file of `folder` (empty: the
// current directory). A missing, unreadable or non-regular file (a directory,
// a device, a FIFO), an empty name or a name holding a '/', gives no stream
// and the errno reason in `error`.
struct WordFileOpen {
    WordFile stream;
    int error = 0;
};
WordFileOpen try_open_word_file(const Category& category, std::string_view folder = {});

// Why a word file did not open, for a message: "not a regular file" for a
// directory (EISDIR) and for a FIFO, a device or a socket (EINVAL), the
// system's text for every other error.
std::string word_file_open_reason(int error);

// The two messages of a word file that failed to open, as written to the console.
std::string word_file_open_failure_text(const Category& category);

// Exit status of a run ended by a word file that cannot be opened: a failure,
// as the batch mode reports the same fault.
inline constexpr int WORD_FILE_FAILURE_STATUS = 1;

// Opens category.file in `folder`, or, when it fails, writes the two failure
// messages to the console and ends the program with WORD_FILE_FAILURE_STATUS
// through program_exit (whose message repeats them). Never returns without a
// stream.
WordFile open_word_file(const Category& category, const ConsoleWriter& console, std::string_view folder = {});

// The fixed order in which the categories' files are loaded.
extern const std::array<CategoryId, CATEGORY_COUNT> load_order;

// For each category in load order: open its file in vocab.word_folder
// (ending the program on the first that fails, so later files are never
// opened), load its words, store the count in word_count and close the file.
void load_vocabulary(Vocabulary& vocab, const ConsoleWriter& console);

// The same loading without ending the program: stops at the first file that
// fails to open and tells which. Categories before it stay loaded.
struct WordFileFailure {
    CategoryId id;
    std::string file;
    int error = 0;
};
std::optional<WordFileFailure> try_load_vocabulary(Vocabulary& vocab);
