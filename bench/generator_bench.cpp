// Throughput of line composition, word choice and vocabulary loading, and of
// lines kept for their rhyme and syllables (with the mean number of
// candidates composed for each).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "generator/line_patterns.h"
#include "generator/verse_fit.h"
#include "generator/verse_forms.h"
#include "generator/word_choice.h"
#include "vocab/pronunciation.h"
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

// The bundled words and espeak-ng's ear for them, or nothing (the benchmark
// skipped) when espeak-ng cannot be loaded.
struct HeardWords {
    std::unique_ptr<Pronouncer> pronouncer;
    Vocabulary vocab;
};

std::unique_ptr<HeardWords> heard_bundled_words(benchmark::State& bench) {
    PhonemeLoad load = load_espeak_phonemes();
    if (load.problem != PhonemeLoadProblem::NONE) {
        bench.SkipWithError(load.message.empty() ? "no espeak-ng" : load.message.c_str());
        return nullptr;
    }
    auto words = std::make_unique<HeardWords>();
    words->pronouncer = std::make_unique<Pronouncer>(std::move(load.source));
    load_from(word_directory(), words->vocab);
    return words;
}

// A composition state seeded with 1, its run started.
std::unique_ptr<CompositionState> started_state() {
    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, 1);
    composition_start_run(*state, 0);
    return state;
}

// Kept lines per composed candidate, and the lines kept unfitted.
void count_candidates(benchmark::State& bench, const VerseRun& run) {
    bench.counters["candidates"] = static_cast<double>(run.candidates) / static_cast<double>(std::max<int64_t>(run.lines, 1));
    bench.counters["unfitted"] = static_cast<double>(run.unfitted_lines);
}

// Lines of a run under verse conditions, over the bundled words heard by
// espeak-ng: items are kept lines; "candidates" is the mean number of lines
// composed for each. The run's start (its line-ending forms) is outside
// the timing.
void verse_lines(benchmark::State& bench, const char* scheme, const char* syllables) {
    const std::unique_ptr<HeardWords> words = heard_bundled_words(bench);
    if (!words) return;
    VerseConditions conditions;
    std::string problem;
    if (*scheme != '\0') conditions.scheme = parse_rhyme_scheme(scheme, problem);
    if (*syllables != '\0') conditions.syllables = parse_syllable_range(syllables, problem);
    const std::unique_ptr<CompositionState> state = started_state();
    VerseRun run = start_verse_run(conditions, words->vocab, *words->pronouncer);
    PoemLine line;
    int64_t i = 0;
    for (auto _ : bench) {
        compose_verse_line(run, *state, words->vocab, *words->pronouncer, line, i++);
        benchmark::DoNotOptimize(line.text.data());
    }
    bench.SetItemsProcessed(bench.iterations());
    count_candidates(bench, run);
}
BENCHMARK_CAPTURE(verse_lines, rhyme_aabb, "aabb", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(verse_lines, rhyme_aabb_syllables_7_9, "aabb", "7-9")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(verse_lines, rhyme_abab_syllables_7_9, "abab", "7-9")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(verse_lines, syllables_8_10, "", "8-10")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(verse_lines, rhyme_aabb_syllables_8_10, "aabb", "8-10")->Unit(benchmark::kMicrosecond);

// A kept line's cost in plain lines' time, side by side in one run: each
// iteration composes PLAIN_PER_KEPT plain lines over the bundled words and
// one kept line of the scheme and range (by the sampler, or by plain
// rejection of whole candidates), each timed on its own. Counters:
// "plain_ns" and "kept_ns" a line, "plain_lines" (kept / plain), the
// candidates a kept line took, and the largest sound's and the ten most
// common end words' shares of the kept lines' ends (and of plain lines'),
// by the program's own rhyme keys.
constexpr int PLAIN_PER_KEPT = 64;

// Plain and kept lines composed side by side in one run of each, with the
// time each kind took and how many of each were composed.
struct SideBySide {
    std::unique_ptr<CompositionState> plain = started_state();
    std::unique_ptr<CompositionState> verse = started_state();
    VerseRun run;
    PoemLine plain_line;  // the last plain line
    PoemLine kept_line;   // the last kept line
    int64_t plain_lines = 0;
    int64_t kept_lines = 0;
    std::chrono::steady_clock::duration plain_time{};
    std::chrono::steady_clock::duration kept_time{};
};

// PLAIN_PER_KEPT plain lines, then one kept line, each kind timed.
void compose_side_by_side(SideBySide& s, HeardWords& words) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int k = 0; k < PLAIN_PER_KEPT; ++k) {
        compose_line_into(*s.plain, words.vocab, s.plain_line, s.plain_lines++);
        benchmark::DoNotOptimize(s.plain_line.text.data());
    }
    const auto middle = Clock::now();
    compose_verse_line(s.run, *s.verse, words.vocab, *words.pronouncer, s.kept_line, s.kept_lines++);
    benchmark::DoNotOptimize(s.kept_line.text.data());
    const auto end = Clock::now();
    s.plain_time += middle - start;
    s.kept_time += end - middle;
}

// "plain_ns" and "kept_ns" a line, "plain_lines" (kept / plain), and the
// candidates a kept line took.
void count_side_by_side(benchmark::State& bench, const SideBySide& s) {
    const double plain_ns = std::chrono::duration<double, std::nano>(s.plain_time).count() / static_cast<double>(std::max<int64_t>(s.plain_lines, 1));
    const double kept_ns = std::chrono::duration<double, std::nano>(s.kept_time).count() / static_cast<double>(std::max<int64_t>(s.kept_lines, 1));
    bench.counters["plain_ns"] = plain_ns;
    bench.counters["kept_ns"] = kept_ns;
    bench.counters["plain_lines"] = kept_ns / plain_ns;
    count_candidates(bench, s.run);
}

void verse_cost(benchmark::State& bench, const char* scheme, const char* syllables, bool by_rejection) {
    const std::unique_ptr<HeardWords> words = heard_bundled_words(bench);
    if (!words) return;
    VerseConditions conditions;
    std::string problem;
    conditions.scheme = parse_rhyme_scheme(scheme, problem);
    conditions.syllables = parse_syllable_range(syllables, problem);
    SideBySide s;
    s.run = start_verse_run(conditions, words->vocab, *words->pronouncer);
    s.run.by_rejection = by_rejection;
    // The line ends, counted outside the timing: every kept line's, and the
    // last plain line's of each iteration.
    std::map<std::string, int> kept_sounds, kept_words, plain_sounds, plain_words;
    const auto count_end = [&](std::string_view text, std::map<std::string, int>& sounds, std::map<std::string, int>& words_at_end) {
        const LineSound sound = line_sound(text, *words->pronouncer);
        ++sounds[sound.rhyme_key];
        ++words_at_end[std::string(sound.last_word)];
    };
    for (auto _ : bench) {
        compose_side_by_side(s, *words);
        count_end(s.kept_line.view(), kept_sounds, kept_words);
        count_end(s.plain_line.view(), plain_sounds, plain_words);
    }
    // The largest share of one entry, and of the ten largest, in percent.
    const auto shares = [](const std::map<std::string, int>& counts, std::size_t top) {
        std::vector<int> n;
        int total = 0;
        for (const auto& [key, count] : counts) {
            n.push_back(count);
            total += count;
        }
        std::sort(n.rbegin(), n.rend());
        int sum = 0;
        for (std::size_t k = 0; k < n.size() && k < top; ++k) sum += n[k];
        return total == 0 ? 0.0 : 100.0 * sum / total;
    };
    bench.counters["largest_sound_pct"] = shares(kept_sounds, 1);
    bench.counters["ten_end_words_pct"] = shares(kept_words, 10);
    bench.counters["plain_largest_sound_pct"] = shares(plain_sounds, 1);
    bench.counters["plain_ten_end_words_pct"] = shares(plain_words, 10);
    count_side_by_side(bench, s);
}
BENCHMARK_CAPTURE(verse_cost, aabb_7_9_sampler, "aabb", "7-9", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(verse_cost, aabb_7_9_rejection, "aabb", "7-9", true)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK_CAPTURE(verse_cost, abab_7_9_sampler, "abab", "7-9", false)->Unit(benchmark::kMicrosecond);

// A form's kept line in plain lines' time, as --print 140 --form NAME
// --seed 1 composes them (140 iterations, one run), side by side with plain
// lines as verse_cost does; by plain rejection of whole candidates for
// comparison (14 lines: its bound is reached on most of them). Counters as
// verse_cost's, without the shares.
void form_cost(benchmark::State& bench, const char* form, bool by_rejection) {
    const std::unique_ptr<HeardWords> words = heard_bundled_words(bench);
    if (!words) return;
    VerseAsked asked;
    asked.form = find_verse_form(form);
    std::string problem;
    const std::optional<VerseConditions> conditions = verse_conditions(asked, problem);
    if (!conditions) {
        bench.SkipWithError(problem.c_str());
        return;
    }
    SideBySide s;
    s.run = start_verse_run(*conditions, words->vocab, *words->pronouncer);
    s.run.by_rejection = by_rejection;
    for (auto _ : bench) compose_side_by_side(s, *words);
    count_side_by_side(bench, s);
}
BENCHMARK_CAPTURE(form_cost, print_140_sonnet, "sonnet", false)->Unit(benchmark::kMicrosecond)->Iterations(140);
BENCHMARK_CAPTURE(form_cost, print_140_limerick, "limerick", false)->Unit(benchmark::kMicrosecond)->Iterations(140);
BENCHMARK_CAPTURE(form_cost, sonnet_rejection, "sonnet", true)->Unit(benchmark::kMicrosecond)->Iterations(14);
BENCHMARK_CAPTURE(form_cost, limerick_rejection, "limerick", true)->Unit(benchmark::kMicrosecond)->Iterations(15);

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
