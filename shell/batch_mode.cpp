#include "shell/batch_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "base/cp437.h"
#include "base/echoed_text.h"

#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "base/program_exit.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

// The output goes to the file descriptor in blocks of this size or a little
// more, each with one write(2): stdio would split every block into writes
// of its own buffer's size.
constexpr std::size_t OUTPUT_BLOCK = 1 << 17;
// The most one line takes in the output: every byte three in UTF-8, and the
// line ends of its pieces.
constexpr std::size_t LINE_OUTPUT_MAX = 3 * LINE_SIZE + MAX_PIECES + 1;  // and the empty line after a stanza

// The batch mode's output: lines are composed straight into `bytes`, which
// goes out a block at a time.
struct BatchOutput {
    std::FILE* stream;
    int fd;  // the stream's descriptor, or -1 for a stream without one
    std::vector<char> bytes;
    std::size_t used = 0;
    int error = 0;  // errno of the write that failed
    // Every byte of every loaded word is printable ASCII, and so is every
    // line: the composer adds only such bytes. Known once a run, not tested
    // every line.
    bool plain_words = false;
};

// Writes out what the buffer holds; false (and `error` set) on a failure.
bool flush_output(BatchOutput& out) {
    std::size_t done = 0;
    while (done < out.used) {
        if (out.fd < 0) {
            const std::size_t n = std::fwrite(out.bytes.data() + done, 1, out.used - done, out.stream);
            if (n == 0) {
                out.error = errno != 0 ? errno : EIO;
                return false;
            }
            done += n;
            continue;
        }
        const ssize_t n = ::write(out.fd, out.bytes.data() + done, out.used - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            out.error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    out.used = 0;
    return true;
}

// True when every loaded word of the vocabulary is printable ASCII.
bool words_are_plain(const Vocabulary& vocab) {
    for (const Category& category : vocab.categories) {
        for (std::size_t k = 0; k < category.words.size(); ++k) {
            if (cp437_needs_glyphs(category.words[k].view())) return false;
        }
    }
    return true;
}

// Rewrites the `length` bytes at `at` in place as the screen shows them, in
// UTF-8 (cp437_text_as_shown: a control byte of a word as its picture);
// returns the new length. Lines of printable ASCII are left as they are.
std::size_t to_utf8(BatchOutput& out, std::size_t at, std::size_t length) {
    if (out.plain_words) return length;
    const std::string_view line(out.bytes.data() + at, length);
    if (!cp437_needs_glyphs(line)) return length;
    const std::string utf8 = cp437_text_as_shown(line);
    std::memcpy(out.bytes.data() + at, utf8.data(), utf8.size());
    return utf8.size();
}

// Ends the line of `length` bytes at the end of the output: the whole line
// without the blank that ends it, or, as saved, each piece on a text line of
// its own (the blanks at the cuts become the line ends).
void end_line(BatchOutput& out, std::size_t length, BatchFormat format) {
    const std::size_t at = out.used;
    char* text = out.bytes.data() + at;
    if (format == BatchFormat::as_saved) {
        LinePieces pieces;
        const int count = cut_line({text, length}, pieces);
        for (int p = 0; p + 1 < count; ++p) {
            const std::string_view piece = pieces[static_cast<std::size_t>(p)];
            text[static_cast<std::size_t>(piece.data() - text) + piece.size()] = '\n';  // the cut's blank
        }
    } else if (length > 0 && text[length - 1] == ' ') {
        --length;
    }
    length = to_utf8(out, at, length);
    out.bytes[at + length] = '\n';
    out.used = at + length + 1;
}

// Composes line i straight into the output and ends it.
void put_line(BatchOutput& out, CompositionState& state, Vocabulary& vocab, int64_t i, BatchFormat format) {
    char* text = out.bytes.data() + out.used;
    const auto length = static_cast<std::size_t>(
        compose_line_text(state, vocab, std::span<char, LINE_SIZE>(text, LINE_SIZE), i));
    end_line(out, length, format);
}

// A run that keeps lines for their rhyme and syllables: line i is composed
// through the conditioning and the kept line copied into the output.
struct VerseBatch {
    VerseRun run;
    Pronouncer& pronouncer;
    PoemLine line;
};

void put_verse_line(BatchOutput& out, VerseBatch& verse, CompositionState& state, Vocabulary& vocab, int64_t i,
                    BatchFormat format) {
    compose_verse_line(verse.run, state, vocab, verse.pronouncer, verse.line, i);
    const std::string_view kept = verse.line.view();
    std::memcpy(out.bytes.data() + out.used, kept.data(), kept.size());
    end_line(out, kept.size(), format);
}

// Whether an empty line follows line i, which is not the last: where a
// stanza ends (whole lines only; saving keeps one piece after another).
// Stanzas come with a poem's length: the places of one pass through the scheme.
bool stanza_ends_after(const VerseConditions& verse, int64_t i, BatchFormat format) {
    if (format != BatchFormat::whole_lines || verse.stanza_ends.empty() || verse.poem_lines == 0) return false;
    const auto place = static_cast<std::size_t>(i % verse.poem_lines);
    return std::find(verse.stanza_ends.begin(), verse.stanza_ends.end(), place) != verse.stanza_ends.end();
}

// Composes the lines as one run and writes them; false on a write failure.
// With verse conditions, `unfitted` is set to what the run says about the
// lines it could not fit ("" when all fitted).
bool write_lines(const BatchOptions& options, Vocabulary& vocab, std::FILE* stream, std::string& unfitted) {
    auto state = std::make_unique<CompositionState>();
    const uint32_t seed = options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr));
    random_seed(state->rng, seed);
    composition_start_run(*state, 0);
    auto out = std::make_unique<BatchOutput>(BatchOutput{stream, -1, {}});
    if (std::fflush(stream) == 0) out->fd = ::fileno(stream);
    out->bytes.resize(OUTPUT_BLOCK + LINE_OUTPUT_MAX);
    out->plain_words = words_are_plain(vocab);
    // No conditions: no verse run at all, so that the lines are composed
    // exactly as always.
    std::unique_ptr<VerseBatch> verse;
    if (options.pronouncer != nullptr && asks_anything(options.verse)) {
        VerseConditions conditions = options.verse;
        conditions.seed = seed;  // the run's sample of lines comes from its own seed
        verse = std::make_unique<VerseBatch>(
            VerseBatch{start_verse_run(conditions, vocab, *options.pronouncer), *options.pronouncer, {}});
    }
    errno = 0;
    for (int64_t i = 0; i < options.lines; ++i) {
        if (verse) {
            put_verse_line(*out, *verse, *state, vocab, i, options.format);
            if (i + 1 < options.lines && stanza_ends_after(options.verse, i, options.format)) {
                out->bytes[out->used++] = '\n';
            }
        } else {
            put_line(*out, *state, vocab, i, options.format);
        }
        if (out->used >= OUTPUT_BLOCK && !flush_output(*out)) break;
    }
    if (verse) unfitted = unfitted_lines_message(verse->run);
    if (out->error == 0 && flush_output(*out) && std::fflush(stream) == 0) return true;
    errno = out->error != 0 ? out->error : errno;
    return false;
}

}  // namespace

int batch_main(const BatchOptions& options, std::FILE* out, std::FILE* err) {
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    vocab->word_folder = options.word_folder;
    if (const auto failure = try_load_vocabulary(*vocab)) {
        const std::string reason = failure->error != 0 ? word_file_open_reason(failure->error) : "cannot be opened";
        const std::string path = echoed_name(word_file_path(options.word_folder, failure->file));
        std::fprintf(err, "versifier: cannot open word file %s: %s\n", path.c_str(), reason.c_str());
        return STATUS_FAILED;
    }

    std::string unfitted;
    if (!write_lines(options, *vocab, out, unfitted)) {
        std::fprintf(err, "versifier: cannot write output: %s\n", std::strerror(errno));
        return STATUS_FAILED;
    }
    if (!unfitted.empty()) std::fprintf(err, "versifier: %s\n", unfitted.c_str());
    return STATUS_OK;
}
