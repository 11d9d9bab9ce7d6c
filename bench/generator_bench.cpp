// Throughput of line composition, word choice and vocabulary loading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "generator/line_patterns.h"
#include "generator/word_choice.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

// A vocabulary of the bundled files' shape: hundreds of nouns and adjectives,
// a hundred or more verbs and adverbs, small closed classes.
Vocabulary generated_vocabulary() {
    static constexpr std::array<int, CATEGORY_COUNT> counts = {150, 100, 12, 100, 300, 120, 400,
                                                               15,  30,  6,  4,   7,   6,   7};
    Vocabulary vocab;
    for (std::size_t c = 0; c < vocab.categories.size(); ++c) {
        Category& cat = vocab.categories[c];
        for (int k = 0; k < counts[c]; ++k) {
            std::string word;
            const int length = 3 + (k * 7 + static_cast<int>(c)) % 8;
            for (int n = 0; n < length; ++n)
                word.push_back(static_cast<char>('a' + (k * 31 + n * 17 + c) % 26));
            cat.words.push_back(word);
        }
        cat.word_count = static_cast<int16_t>(cat.words.size());
    }
    return vocab;
}

// The directory of the bundled word files, or, when they are missing, of
// generated files of the same shape.
std::filesystem::path word_directory() {
    const std::filesystem::path bundled = std::filesystem::path(VERSIFIER_SOURCE_DIR) / "words";
    Vocabulary names;
    vocabulary_init(names);
    bool complete = true;
    for (const Category& cat : names.categories)
        complete = complete && std::filesystem::exists(bundled / cat.file.view());
    if (complete) return bundled;
    const std::filesystem::path generated = std::filesystem::temp_directory_path() / "versifier-bench-words";
    std::filesystem::create_directories(generated);
    const Vocabulary vocab = generated_vocabulary();
    for (std::size_t c = 0; c < vocab.categories.size(); ++c) {
        std::ofstream file(generated / names.categories[c].file.view(), std::ios::binary | std::ios::trunc);
        for (const std::string& word : vocab.categories[c].words.to_vector()) file << word << '\n';
    }
    return generated;
}

// Loads the fourteen files of `dir` as the program does.
void load_from(const std::filesystem::path& dir, Vocabulary& vocab) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    vocabulary_init(vocab);
    const bool failed = try_load_vocabulary(vocab).has_value();
    std::filesystem::current_path(previous);
    if (failed) std::abort();
}

void BM_compose_line(benchmark::State& bench) {
    Vocabulary vocab;
    load_from(word_directory(), vocab);
    CompositionState state;
    random_seed(state.rng, 1);
    composition_start_run(state, 0);
    PoemLine line;
    int64_t i = 0;
    for (auto _ : bench) {
        compose_line_into(state, vocab, line, i++);
        benchmark::DoNotOptimize(line.text.data());
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_compose_line);

// The draws alone: those a run makes over the bundled vocabulary (their
// ranges recorded from real lines, then replayed through random_between, one
// generator value each), without composing anything. The ranges come from the
// recording, so every remainder is a division; in compose_line only the index
// of a pick is.
void BM_line_draws_only(benchmark::State& bench) {
    Vocabulary vocab;
    load_from(word_directory(), vocab);
    CompositionState state;
    random_seed(state.rng, 1);
    composition_start_run(state, 0);
    state.rng.record = true;
    PoemLine line;
    constexpr int LINES = 4096;
    std::vector<std::pair<int16_t, int16_t>> ranges;
    std::vector<std::size_t> line_ends;
    for (int i = 0; i < LINES; ++i) {
        state.rng.log.clear();
        compose_line_into(state, vocab, line, i);
        for (const auto& draw : state.rng.log) ranges.emplace_back(draw.low, draw.high);
        line_ends.push_back(ranges.size());
    }
    RandomSource rng;
    std::size_t next = 0;
    std::size_t l = 0;
    int sum = 0;
    for (auto _ : bench) {
        for (const std::size_t end = line_ends[l]; next < end; ++next)
            sum += random_between(rng, ranges[next].first, ranges[next].second);
        if (++l == line_ends.size()) l = next = 0;
        benchmark::DoNotOptimize(sum);
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.counters["draws_per_line"] = static_cast<double>(ranges.size()) / LINES;
}
BENCHMARK(BM_line_draws_only);

void BM_pick_word(benchmark::State& bench) {
    Vocabulary vocab;
    load_from(word_directory(), vocab);
    RandomSource rng;
    random_seed(rng, 1);
    Category& nouns = vocab.categories[static_cast<std::size_t>(CategoryId::NOUNS)];
    for (auto _ : bench) benchmark::DoNotOptimize(pick_word(rng, nouns));
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_pick_word);

void BM_load_vocabulary(benchmark::State& bench) {
    const auto dir = word_directory();
    for (auto _ : bench) {
        Vocabulary vocab;
        load_from(dir, vocab);
        benchmark::DoNotOptimize(vocab.categories[0].words.size());
    }
}
BENCHMARK(BM_load_vocabulary)->Unit(benchmark::kMicrosecond);

}  // namespace
