#include "vocab/word_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstddef>

#include "base/program_exit.h"

namespace {

constexpr int CARRIAGE_RETURN = 13;
constexpr int END_OF_FILE_MARK = 26;

}  // namespace

int word_stream_get(WordStream& stream) {
    if (stream.ended || stream.file == nullptr) {
        stream.ended = true;
        return EOF;
    }
    int c = std::fgetc(stream.file);
    bool dropped = false;
    while (c == CARRIAGE_RETURN) {
        dropped = true;
        c = std::fgetc(stream.file);
    }
    // The end of the file, a read error and the end mark all end the stream.
    if (c == EOF || c == END_OF_FILE_MARK) {
        if (c == END_OF_FILE_MARK) {
            stream.end_mark = true;
            stream.end_mark_line = stream.line;
        }
        stream.ended = true;
        return EOF;
    }
    if (dropped && stream.previous != EOF && !is_word_space(stream.previous) && !is_word_space(c)) ++stream.joins;
    stream.previous = c;
    if (c == '\n') ++stream.line;
    return c;
}

void word_stream_unget(WordStream& stream, int c) {
    if (c != EOF && stream.file != nullptr) {
        std::ungetc(c, stream.file);
        if (c == '\n') --stream.line;
    }
}

bool is_word_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void read_token(std::span<char> buffer, WordStream& stream) {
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

int16_t load_words(WordStream& stream, Category& category, std::vector<StoredWordPlace>* places) {
    category.words.clear();
    if (places != nullptr) places->clear();
    int16_t count = 0;
    std::array<char, WORD_SIZE> token{};
    bool after_word_run = false;  // the last token was a run of word characters
    while (!stream.ended && count < MAX_LOADED_WORDS) {
        const int line = stream.line;
        const int joins = stream.joins;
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
        if (places != nullptr) places->push_back({line, continues_run, stream.joins != joins});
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
    if (console) console(text);
    std::string detail;
    if (error == EISDIR || error == EINVAL)
        detail = "versifier: cannot open word file " + path + ": " + word_file_open_reason(error) + "\n";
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
    const std::optional<WordFileFailure> failure = try_load_vocabulary(vocab);
    if (failure) {
        end_on_open_failure(category(vocab, failure->id), console,
                            word_file_path(vocab.word_folder, failure->file), failure->error);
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
