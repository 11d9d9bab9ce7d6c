// Fuzz target: the word-file loader over any bytes. Every stored word is 1 to
// 29 bytes with no white space and no underscore (an underscore is stored as a
// blank), at most MAX_LOADED_WORDS words are stored, nothing after the first
// byte 26 is read, and the words are exactly those a plain model of the format
// finds, also when the loader notes where each word stood.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "support/byte_stream.h"
#include "support/utf8_text.h"
#include "vocab/word_file_reader.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "word file reader: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> load(std::string_view bytes) {
    Category category;
    if (bytes.empty()) return {};
    int16_t count = 0;
    check(read_byte_stream(bytes, [&](std::FILE* file) { count = load_word_file(file, category); }), "fmemopen failed");
    check(count >= 0 && static_cast<std::size_t>(count) == category.words.size(),
          "count is not the words stored");
    return category.words.to_vector();
}

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The characters of a file up to its byte 26: decoded into code page 437
// ('?' for a character it lacks, a byte-order mark at the start skipped) when
// that part is well-formed UTF-8, else the bytes themselves.
std::string characters(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
    if (!utf8_valid(text)) return std::string(text);
    std::string out;
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        const Utf8Char c = utf8_decode(text, at);
        at += c.length;
        const std::optional<uint8_t> byte = cp437_byte(c.code);
        out.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return out;
}

// The format read plainly: byte 13 dropped, byte 26 ends the file, runs of
// word characters cut into pieces of 29, each piece's text ends at its first
// NUL (a piece with none left is no word), underscores become blanks, the
// first MAX_LOADED_WORDS words kept.
std::vector<std::string> model(std::string_view bytes) {
    std::string stream;
    for (const char c : characters(bytes)) {
        if (c != 13) stream.push_back(c);
    }
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < stream.size() && words.size() < static_cast<std::size_t>(MAX_LOADED_WORDS)) {
        const bool space = is_space(static_cast<unsigned char>(stream[at]));
        std::size_t end = at;
        while (end < stream.size() && end - at < static_cast<std::size_t>(WORD_SIZE - 1) &&
               is_space(static_cast<unsigned char>(stream[end])) == space) {
            ++end;
        }
        if (!space) {
            std::string word = stream.substr(at, end - at);
            word = word.substr(0, word.find('\0'));
            for (char& c : word) {
                if (c == '_') c = ' ';
            }
            if (!word.empty()) words.push_back(word);
        }
        at = end;
    }
    return words;
}

// Loading with the places of the words noted: the same words, one place each,
// on lines that never go back and never pass the file's last line.
void check_places(std::string_view bytes, const std::vector<std::string>& words) {
    if (bytes.empty()) return;
    Category category;
    std::vector<StoredWordPlace> places;
    int joins = 0;
    check(read_byte_stream(bytes, [&](std::FILE* file) {
              WordStream stream{file};
              load_words(stream, category, &places);
              joins = stream.joins;
          }),
          "fmemopen failed");
    check(category.words.to_vector() == words, "noting the places changed the words");
    check(places.size() == words.size(), "not one place a word");
    int last_line = 1;
    const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    for (const StoredWordPlace& place : places) {
        check(place.line >= last_line && place.line <= lines, "a place's line out of order");
        last_line = place.line;
    }
    check(joins <= static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r')), "more joins than CRs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> words = load(bytes);
    check(words.size() <= static_cast<std::size_t>(MAX_LOADED_WORDS), "more words than the limit");
    for (const std::string& word : words) {
        check(!word.empty() && word.size() <= static_cast<std::size_t>(WORD_SIZE - 1),
              "word length out of 1..29");
        for (char c : word) {
            check(c != '_', "underscore stored");
            check(c == ' ' || !is_space(static_cast<unsigned char>(c)), "white space stored");
            check(c != '\0', "NUL stored");
        }
    }
    const std::size_t mark = bytes.find('\x1A');
    if (mark != std::string_view::npos)
        check(load(bytes.substr(0, mark)) == words, "bytes after byte 26 read");
    check(model(bytes) == words, "words differ from the plain reading of the format");
    check_places(bytes, words);
    return 0;
}
