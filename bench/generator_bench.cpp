// Throughput of line composition, word choice and vocabulary loading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
        for (const std::string& word : vocab.categories[c].words) file << word << '\n';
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
    std::srand(1);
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

void BM_pick_word(benchmark::State& bench) {
    Vocabulary vocab;
    load_from(word_directory(), vocab);
    RandomSource rng;
    std::srand(1);
    Category& nouns = vocab.categories[static_cast<std::size_t>(CategoryId::NOUNS)];
    for (auto _ : bench) benchmark::DoNotOptimize(pick_word(rng, nouns).data());
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_pick_word);

void BM_load_vocabulary(benchmark::State& bench) {
    const auto dir = word_directory();
    for (auto _ : bench) {
        Vocabulary vocab;
        load_from(dir, vocab);
        benchmark::DoNotOptimize(vocab.categories[0].words.data());
    }
}
BENCHMARK(BM_load_vocabulary)->Unit(benchmark::kMicrosecond);

}  // namespace
