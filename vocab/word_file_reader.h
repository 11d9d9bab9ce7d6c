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

#include "vocab/vocabulary.h"

struct WordFileCloser {
    void operator()(std::FILE* stream) const {
        if (stream != nullptr) std::fclose(stream);
    }
};
using WordFile = std::unique_ptr<std::FILE, WordFileCloser>;

// Writes text to the console at the hardware cursor (the shell passes a writer
// over platform_console_write; tests pass one that records the text).
using ConsoleWriter = std::function<void(std::string_view)>;

// A word file's byte stream as the reader sees it: the file's bytes less every
// byte 13, up to its end, the first byte 26 or the first read error.
// `ended` is the end-of-file indicator: set by the first read that finds no
// more characters, and kept from then on.
struct WordStream {
    std::FILE* file = nullptr;
    bool ended = false;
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

// Reads words from `file` into category.words (emptied first) and returns how
// many were stored. Reading stops after the MAX_LOADED_WORDS-th word, at the
// end of the file, a byte 26 or a read error. Neither sets word_count nor
// closes the file.
int16_t load_word_file(std::FILE* file, Category& category);

// Opens category.file for reading as a regular file of the current directory.
// A missing, unreadable or non-regular file (a directory, a device, a FIFO), or
// a name holding a '/', gives no stream and the errno reason in `error`.
struct WordFileOpen {
    WordFile stream;
    int error = 0;
};
WordFileOpen try_open_word_file(const Category& category);

// The two messages of a word file that failed to open, as written to the console.
std::string word_file_open_failure_text(const Category& category);

// Opens category.file, or, when it fails, writes the two failure messages to
// the console and ends the program with status 0 through program_exit (whose
// message repeats them). Never returns without a stream.
WordFile open_word_file(const Category& category, const ConsoleWriter& console);

// The fixed order in which the categories' files are loaded.
extern const std::array<CategoryId, CATEGORY_COUNT> load_order;

// For each category in load order: open its file (ending the program on the
// first that fails, so later files are never opened), load its words, store
// the count in word_count and close the file.
void load_vocabulary(Vocabulary& vocab, const ConsoleWriter& console);

// The same loading without ending the program: stops at the first file that
// fails to open and tells which. Categories before it stay loaded.
struct WordFileFailure {
    CategoryId id;
    std::string file;
    int error = 0;
};
std::optional<WordFileFailure> try_load_vocabulary(Vocabulary& vocab);
