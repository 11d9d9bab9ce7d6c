#include "shell/batch_mode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "base/program_exit.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

constexpr std::size_t OUTPUT_CHUNK = 1 << 16;

bool write_all(std::FILE* out, std::string_view bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

int batch_main(const BatchOptions& options, std::FILE* out, std::FILE* err) {
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    vocab->word_folder = options.word_folder;
    if (const auto failure = try_load_vocabulary(*vocab)) {
        const std::string reason = failure->error != 0 ? word_file_open_reason(failure->error) : "cannot be opened";
        const std::string path = word_file_path(options.word_folder, failure->file);
        std::fprintf(err, "versifier: cannot open word file %s: %s\n", path.c_str(), reason.c_str());
        return STATUS_FAILED;
    }

    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr)));
    composition_start_run(*state, 0);
    auto line = std::make_unique<PoemLine>();
    LinePieces pieces;
    std::string buffer;
    buffer.reserve(OUTPUT_CHUNK + 4 * LINE_SIZE);
    bool ok = true;
    for (int64_t i = 0; i < options.lines && ok; ++i) {
        compose_line_into(*state, *vocab, *line, i);
        const int count = cut_line(line->view(), pieces);
        append_line_pieces(buffer, pieces, count);
        if (buffer.size() >= OUTPUT_CHUNK) {
            ok = write_all(out, buffer);
            buffer.clear();
        }
    }
    ok = ok && write_all(out, buffer) && std::fflush(out) == 0;
    if (!ok) {
        std::fprintf(err, "versifier: cannot write output: %s\n", std::strerror(errno));
        return STATUS_FAILED;
    }
    return STATUS_OK;
}
