// Word files: opening a category's file, the token reader and the loader, and
// the loading of the whole vocabulary at start-up.
//
// A word file is read as a text file of single-byte characters: every byte 13
// is dropped, a byte 26 ends the file. White space is blank, tab, line feed,
// vertical tab, form feed and carriage return; every other byte is a word
// character. Underscores in a word stand for blanks.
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

// A word file's byte stream as the reader sees it: the file's bytes less every
// byte 13, up to its end, the first byte 26 or the first read error.
// `ended` is the end-of-file indicator: set by the first read that finds no
// more characters, and kept from then on.
//
// The other fields only tell what the reading met, for a report on the file;
// nothing the reader stores depends on them.
struct WordStream {
    std::FILE* file = nullptr;
    bool ended = false;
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

// Where the loader found each word it stored: the line of its first
// character, whether it is a later piece of a run that was cut (no white space
// before it), and whether byte 13s dropped inside its run joined it.
struct StoredWordPlace {
    int line = 0;
    bool continues_run = false;
    bool joined = false;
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
