#include "shell/batch_mode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "shell/program_options.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

constexpr std::string_view USAGE = "usage: versifier --print N [--seed S] [--words DIR]  (N from 1 to 10000000)";
constexpr std::size_t OUTPUT_CHUNK = 1 << 16;

// A decimal number of digits only, at most `max`.
std::optional<uint64_t> parse_decimal(std::string_view text, uint64_t max) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > max) return std::nullopt;
    }
    return value;
}

bool write_all(std::FILE* out, std::string_view bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

bool is_batch_invocation(std::span<const std::string_view> args) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        if (arg == "--print" || arg.starts_with("--print=")) return true;
        if (arg == "--words" || arg == "--seed") ++k;  // its value follows
    }
    return false;
}

std::optional<BatchOptions> parse_batch_options(std::span<const std::string_view> args,
                                                std::string& problem) {
    BatchOptions options;
    bool have_lines = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string_view arg = args[k];
        if (!arg.starts_with("--")) {
            problem = "unexpected argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
        const LongOption option = split_long_option(arg);
        const std::string_view name = option.name;
        if (name != "--print" && name != "--seed" && name != "--words") {
            problem = "unknown option '" + std::string(name) + "'";
            return std::nullopt;
        }
        const std::optional<std::string_view> value = long_option_value(option, args, k);
        if (!value) {
            problem = std::string(name) + " needs a value";
            return std::nullopt;
        }
        if (name == "--print") {
            if (have_lines) {
                problem = "--print given twice";
                return std::nullopt;
            }
            const auto n = parse_decimal(*value, static_cast<uint64_t>(MAX_BATCH_LINES));
            if (!n || *n < 1) {
                problem = "bad line count '" + std::string(*value) + "'";
                return std::nullopt;
            }
            options.lines = static_cast<int64_t>(*n);
            have_lines = true;
        } else if (name == "--words") {
            if (options.word_folder) {
                problem = "--words given twice";
                return std::nullopt;
            }
            options.word_folder = std::string(*value);
        } else {
            if (options.seed) {
                problem = "--seed given twice";
                return std::nullopt;
            }
            const auto s = parse_decimal(*value, std::numeric_limits<unsigned>::max());
            if (!s) {
                problem = "bad seed '" + std::string(*value) + "'";
                return std::nullopt;
            }
            options.seed = static_cast<unsigned>(*s);
        }
    }
    if (!have_lines) {
        problem = "--print N is required";
        return std::nullopt;
    }
    return options;
}

int batch_main(std::span<const std::string_view> args, std::FILE* out, std::FILE* err) {
    std::string problem;
    const std::optional<BatchOptions> options = parse_batch_options(args, problem);
    if (!options) {
        write_usage_problem(err, problem, USAGE);
        return BATCH_USAGE;
    }
    if (options->word_folder && !word_folder_usable(*options->word_folder, err)) return BATCH_USAGE;
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    if (options->word_folder) vocab->word_folder = *options->word_folder;
    if (const auto failure = try_load_vocabulary(*vocab)) {
        const std::string reason = failure->error != 0 ? word_file_open_reason(failure->error) : "cannot be opened";
        std::fprintf(err, "versifier: cannot open word file %s: %s\n", failure->file.c_str(), reason.c_str());
        return BATCH_FAILED;
    }

    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, options->seed ? *options->seed : static_cast<uint32_t>(std::time(nullptr)));
    composition_start_run(*state, 0);
    auto line = std::make_unique<PoemLine>();
    LinePieces pieces;
    std::string buffer;
    buffer.reserve(OUTPUT_CHUNK + 4 * LINE_SIZE);
    bool ok = true;
    for (int64_t i = 0; i < options->lines && ok; ++i) {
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
        return BATCH_FAILED;
    }
    return BATCH_OK;
}
