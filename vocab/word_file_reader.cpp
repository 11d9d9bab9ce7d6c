#include "vocab/word_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstddef>
#include <utility>

#include "base/cp437.h"
#include "base/echoed_text.h"
#include "base/program_exit.h"

namespace {

constexpr int CARRIAGE_RETURN = 13;
constexpr int END_OF_FILE_MARK = 26;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// What a character of a word file that is no character at all reads as, if
// the file changed between the first look at it and the reading.
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Checks the bytes of a file one by one for well-formed UTF-8.
struct Utf8Check {
    std::string pending;  // the bytes of a character begun and not yet whole
    std::size_t needed = 0;

    // False when `byte` makes the text ill-formed.
    bool take(uint8_t byte) {
        if (pending.empty()) {
            needed = utf8_length(byte);
            if (needed == 0) return false;
            if (needed == 1) return true;
        } else if ((byte & 0xC0) != 0x80) {
            return false;
        }
        pending.push_back(static_cast<char>(byte));
        if (pending.size() < needed) return true;
        const bool valid = utf8_decode(pending, 0).valid;
        pending.clear();
        return valid;
    }
};

// Reads the file from where it stands to its end or its first byte 26, decides
// how its bytes are taken, and goes back to where it stood (past a byte-order
// mark that begins a UTF-8 file). A file that cannot go back is read byte for
// byte from where the look stopped; a read error is met again by the reading.
void decide_coding(WordStream& stream) {
    stream.coding = WordFileCoding::bytes;
    std::FILE* file = stream.file;
    const long start = std::ftell(file);
    if (start < 0) return;
    Utf8Check check;
    std::string head;
    int line = 1;
    bool valid = true;
    bool end = false;
    std::array<char, 1 << 16> block{};
    while (valid && !end) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file);
        end = got < block.size();
        for (std::size_t i = 0; i < got; ++i) {
            const auto byte = static_cast<uint8_t>(block[i]);
            if (byte == END_OF_FILE_MARK) {
                end = true;
                break;
            }
            if (head.size() < BYTE_ORDER_MARK.size()) head.push_back(static_cast<char>(byte));
            if (byte >= 0x80) stream.high_bytes = true;
            if (!check.take(byte)) {
                valid = false;
                stream.not_utf8_line = line;
                break;
            }
            if (byte == '\n') ++line;
        }
    }
    if (valid && !check.pending.empty()) {
        valid = false;
        stream.not_utf8_line = line;
    }
    std::clearerr(file);
    const long skip = valid && head == BYTE_ORDER_MARK ? static_cast<long>(BYTE_ORDER_MARK.size()) : 0;
    if (std::fseek(file, start + skip, SEEK_SET) != 0) return;
    if (valid) stream.coding = WordFileCoding::utf8;
}

// The next byte of the file that is not a byte 13, noting whether byte 13s
// were dropped before it; EOF at the end, a byte 26 or a read error.
int next_byte(WordStream& stream, bool& dropped) {
    int c = std::fgetc(stream.file);
    while (c == CARRIAGE_RETURN) {
        dropped = true;
        c = std::fgetc(stream.file);
    }
    if (c == END_OF_FILE_MARK) {
        stream.end_mark = true;
        stream.end_mark_line = stream.line;
        return EOF;
    }
    return c;
}

// The code page 437 byte of the UTF-8 character that begins with `lead`:
// reads the rest of it, and notes a character the code page lacks.
int decode_character(WordStream& stream, int lead) {
    std::string bytes(1, static_cast<char>(lead));
    const std::size_t length = std::max<std::size_t>(utf8_length(static_cast<uint8_t>(lead)), 1);
    while (bytes.size() < length) {
        const int next = std::fgetc(stream.file);
        if (next == EOF) break;
        bytes.push_back(static_cast<char>(next));
    }
    stream.last_decoded = true;
    const Utf8Char decoded = utf8_decode(bytes, 0);
    const std::optional<uint8_t> byte = decoded.valid ? cp437_byte(decoded.code) : std::nullopt;
    if (byte) return *byte;
    stream.unshowable.push_back({decoded.valid ? decoded.code : REPLACEMENT_CHARACTER, stream.given});
    return '?';
}

// Takes c as the character given now.
int give(WordStream& stream, int c) {
    stream.previous = c;
    if (c == '\n') ++stream.line;
    ++stream.given;
    return c;
}

}  // namespace

int word_stream_get(WordStream& stream) {
    if (stream.ended || stream.file == nullptr) {
        stream.ended = true;
        return EOF;
    }
    if (stream.pushed_back != EOF) {
        const int c = std::exchange(stream.pushed_back, EOF);
        stream.last_decoded = true;
        if (stream.pushed_unshowable) {
            stream.unshowable.push_back({*stream.pushed_unshowable, stream.given});
            stream.pushed_unshowable.reset();
        }
        return give(stream, c);
    }
    if (stream.coding == WordFileCoding::undecided) decide_coding(stream);
    bool dropped = false;
    stream.last_decoded = false;
    int c = next_byte(stream, dropped);
    // The end of the file, a read error and the end mark all end the stream.
    if (c == EOF) {
        stream.ended = true;
        return EOF;
    }
    if (c >= 0x80 && stream.coding == WordFileCoding::utf8) c = decode_character(stream, c);
    if (dropped && stream.previous != EOF && !is_word_space(stream.previous) && !is_word_space(c)) ++stream.joins;
    return give(stream, c);
}

void word_stream_unget(WordStream& stream, int c) {
    if (c == EOF || stream.file == nullptr) return;
    --stream.given;
    if (c == '\n') --stream.line;
    // A byte read as it is goes back into the file, so that the file stands
    // just after what was taken; a decoded character is kept here.
    if (!stream.last_decoded) {
        std::ungetc(c, stream.file);
        return;
    }
    stream.pushed_back = c;
    if (!stream.unshowable.empty() && stream.unshowable.back().index == stream.given) {
        stream.pushed_unshowable = stream.unshowable.back().code;
        stream.unshowable.pop_back();
    }
}

bool is_word_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void read_token(std::span<char> buffer, WordStream& stream) {
    stream.unshowable.clear();
    if (buffer.empty()) return;
    std::size_t stored = 0;
    if (buffer.size() >= 2) {
        int c = word_stream_get(stream);
        if (c != EOF) {
            const bool space = is_word_space(c);
            buffer[stored++] = static_cast<char>(c);
            for (;;) {
                c = word_stream_get(stream);
                if (c == EOF) break;
                if (is_word_space(c) != space || stored == buffer.size() - 1) {
                    word_stream_unget(stream, c);
                    break;
                }
                buffer[stored++] = static_cast<char>(c);
            }
        }
    }
    buffer[stored] = '\0';
}

int16_t load_word_file(std::FILE* file, Category& category) {
    WordStream stream{file};
    return load_words(stream, category);
}

namespace {

// The characters read as '?' in the word of `length` characters whose first
// character was the stream's character `first`.
std::vector<UnshowableInWord> unshowable_in_word(const WordStream& stream, long first, std::size_t length) {
    std::vector<UnshowableInWord> found;
    for (const UnshowableChar& u : stream.unshowable) {
        const long at = u.index - first;
        if (at >= 0 && static_cast<std::size_t>(at) < length) found.push_back({u.code, static_cast<std::size_t>(at)});
    }
    return found;
}

}  // namespace

int16_t load_words(WordStream& stream, Category& category, std::vector<StoredWordPlace>* places) {
    category.words.clear();
    if (places != nullptr) places->clear();
    int16_t count = 0;
    std::array<char, WORD_SIZE> token{};
    bool after_word_run = false;  // the last token was a run of word characters
    while (!stream.ended && count < MAX_LOADED_WORDS) {
        const int line = stream.line;
        const int joins = stream.joins;
        const long first = stream.given;
        read_token(token, stream);
        const bool word_run = !is_word_space(static_cast<unsigned char>(token[0]));
        const bool continues_run = after_word_run && word_run;
        after_word_run = word_run;
        if (token[0] == '\0' || !word_run) continue;
        // The word's text ends at its first NUL, as a zero-terminated string.
        const std::size_t length = std::string_view(token.data()).size();
        for (std::size_t k = 0; k < length; ++k) {
            if (token[k] == '_') token[k] = ' ';
        }
        if (places != nullptr) {
            places->push_back({line, continues_run, stream.joins != joins, unshowable_in_word(stream, first, length)});
        }
        category.words.push_back(std::string_view(token.data(), length));
        ++count;
    }
    return count;
}

namespace {

// Opens `path` for reading if it names a regular file (a symbolic link to one
// included).
WordFileOpen open_regular_file(const std::string& path) {
    // Non-blocking, so that a FIFO of that name cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {nullptr, errno};
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    } else {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) error = errno;
    }
    if (error == 0) {
        if (std::FILE* stream = ::fdopen(fd, "r")) return {WordFile(stream), 0};
        error = errno;
    }
    ::close(fd);
    return {nullptr, error};
}

}  // namespace

std::string word_file_path(std::string_view folder, std::string_view name) {
    std::string path;
    if (!folder.empty()) {
        path = folder;
        if (path.back() != '/') path += '/';
    }
    path += name;
    return path;
}

WordFileOpen try_open_word_file(const Category& category, std::string_view folder) {
    const std::string_view name = category.file.view();
    if (name.empty() || name.find('/') != std::string_view::npos) return {nullptr, ENOENT};
    return open_regular_file(word_file_path(folder, name));
}

std::string word_file_open_reason(int error) {
    if (error == EISDIR || error == EINVAL) return "not a regular file";
    return std::strerror(error);
}

std::string word_file_open_failure_text(const Category& category) {
    std::string text = "Can't open input file! ";
    text += category.file.view();
    text += "\n";
    text += " Can't open !  Start over";
    return text;
}

namespace {

// The two messages of a word file that cannot be opened, then the end of the
// program; a file that is there but no regular file is named as such on
// standard error, since the messages would send the user looking for it.
[[noreturn]] void end_on_open_failure(const Category& category, const ConsoleWriter& console,
                                      const std::string& path, int error) {
    const std::string text = word_file_open_failure_text(category);
    // The name is UTF-8: the console shows it in cells, the restored
    // terminal gets it as it is.
    if (console) console(cp437_text_shown(text));
    std::string detail;
    if (error == EISDIR || error == EINVAL)
        detail = "versifier: cannot open word file " + echoed_name(path) + ": " + word_file_open_reason(error) + "\n";
    program_exit(WORD_FILE_FAILURE_STATUS, text, ExitCause::word_file_unopened, detail);
}

}  // namespace

WordFile open_word_file(const Category& category, const ConsoleWriter& console, std::string_view folder) {
    WordFileOpen opened = try_open_word_file(category, folder);
    if (opened.stream) return std::move(opened.stream);
    end_on_open_failure(category, console, word_file_path(folder, category.file.view()), opened.error);
}

const std::array<CategoryId, CATEGORY_COUNT> load_order{
    CategoryId::GENERAL_ARTICLES,
    CategoryId::ADJECTIVES,
    CategoryId::ACTIVE_VERBS,
    CategoryId::OBJ_VERBS,
    CategoryId::SUBJECT_PRONOUNS,
    CategoryId::OBJECT_PRONOUNS,
    CategoryId::ADVERBS,
    CategoryId::PREPOSITIONS,
    CategoryId::CONJUNCTIONS,
    CategoryId::SINGULAR_ARTICLES,
    CategoryId::PASSIVE_VERBS,
    CategoryId::PREP_VERBS,
    CategoryId::THIRD_PERSON_PRONOUNS,
    CategoryId::NOUNS,
};

void load_vocabulary(Vocabulary& vocab, const ConsoleWriter& console) {
    for (const CategoryId id : load_order) {
        Category& cat = category(vocab, id);
        const WordFile file = open_word_file(cat, console, vocab.word_folder);
        cat.word_count = load_word_file(file.get(), cat);
    }
}

std::optional<WordFileFailure> try_load_vocabulary(Vocabulary& vocab) {
    for (const CategoryId id : load_order) {
        Category& cat = category(vocab, id);
        WordFileOpen opened = try_open_word_file(cat, vocab.word_folder);
        if (!opened.stream) return WordFileFailure{id, std::string(cat.file.view()), opened.error};
        cat.word_count = load_word_file(opened.stream.get(), cat);
        opened.stream.reset();
    }
    return std::nullopt;
}
