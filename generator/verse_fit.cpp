// Rhyme schemes and syllable ranges, and the composition of lines that fit
// them from candidates of the unchanged composer.
#include "generator/verse_fit.h"

#include <algorithm>
#include <memory>

#include "base/echoed_text.h"

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A number of 1 to MAX_SYLLABLES written with digits only.
std::optional<int> syllable_count(std::string_view text) {
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
    int n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    if (n < 1 || n > MAX_SYLLABLES) return std::nullopt;
    return n;
}

// Calls `each` with the core of every word of the line, in order.
template <typename Each>
void for_each_word(std::string_view line, Each each) {
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view core = word_core(line.substr(at, end - at));
        if (!core.empty()) each(core);
        at = end + 1;
    }
}

std::string_view last_word_of(std::string_view line) {
    std::string_view last;
    const std::size_t end = line.find_last_not_of(" \",?!");
    if (end == std::string_view::npos) return last;
    const std::size_t blank = line.find_last_of(' ', end);
    const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
    return word_core(line.substr(start, end + 1 - start));
}

std::optional<int> line_syllables(std::string_view line, Pronouncer& pronouncer) {
    int total = 0;
    bool known = true;
    for_each_word(line, [&](std::string_view word) {
        const Pronunciation& p = pronouncer.form(word);
        known = known && p.known;
        total += p.syllables;
    });
    if (!known) return std::nullopt;
    return total;
}

bool contains_key(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Whether enough sampled lines end in the key with another word for the
// group's later lines; true without a sample.
bool sampled_often_enough(const LineDemand& demand, const RhymeIndex& endings, const std::string& key,
                          std::string_view word) {
    if (demand.sampled == nullptr || demand.partners == 0) return true;
    const auto found = demand.sampled->find(key);
    if (found == demand.sampled->end()) return false;
    const auto others = std::count_if(found->second.begin(), found->second.end(),
                                      [&](const std::string& last) { return !same_word(endings, last, word); });
    return others >= static_cast<std::ptrdiff_t>(demand.partners) * SAMPLED_LINES_PER_PARTNER;
}

bool rhyme_fits(std::string_view word, const std::string& key, const LineDemand& demand, const RhymeIndex& endings) {
    switch (demand.rule) {
        case RhymeRule::ANY: return true;
        case RhymeRule::OPENS_GROUP:
            return !key.empty() && !contains_key(demand.keys_taken, key) &&
                   rhyme_partners(endings, key, word) >= demand.partners &&
                   sampled_often_enough(demand, endings, key, word);
        case RhymeRule::CONTINUES_GROUP:
            return !key.empty() && key == demand.key &&
                   std::none_of(demand.words_taken.begin(), demand.words_taken.end(),
                                [&](const std::string& taken) { return same_word(endings, taken, word); });
        case RhymeRule::RHYMES_WITH_NONE: return key.empty() || !contains_key(demand.keys_taken, key);
    }
    return false;
}

// sound_fits on the line itself, looking up the syllables only when the
// rhyme fits: most candidates are turned away by their last word.
bool line_fits(std::string_view line, const LineDemand& demand, Pronouncer& pronouncer, const RhymeIndex& endings) {
    if (demand.rule != RhymeRule::ANY) {
        const std::string_view word = last_word_of(line);
        if (!rhyme_fits(word, pronouncer.form(word).rhyme_key, demand, endings)) return false;
    }
    if (!demand.syllables) return true;
    const std::optional<int> syllables = line_syllables(line, pronouncer);
    return syllables && demand.syllables->contains(*syllables);
}

bool asks_nothing(const LineDemand& demand) {
    return demand.rule == RhymeRule::ANY && !demand.syllables;
}

std::size_t letter_slot(char letter) {
    return static_cast<std::size_t>(letter - 'a');
}

// Which repetition of the scheme line `i` is in, and its place there.
int64_t repetition_of(const RhymeScheme& scheme, int64_t i) {
    return i / static_cast<int64_t>(scheme.letters.size());
}
std::size_t place_of(const RhymeScheme& scheme, int64_t i) {
    return static_cast<std::size_t>(i % static_cast<int64_t>(scheme.letters.size()));
}

// Notes the kept line in its letter's group and among the repetition's keys.
void note_kept_line(VerseRun& run, std::string_view line, Pronouncer& pronouncer, int64_t i) {
    const RhymeScheme& scheme = *run.conditions.scheme;
    const char letter = scheme.letters[place_of(scheme, i)];
    const std::string_view word = last_word_of(line);
    const std::string& key = pronouncer.form(word).rhyme_key;
    if (letter != UNRHYMED_LETTER) {
        std::string& group_key = run.group_keys[letter_slot(letter)];
        if (group_key.empty()) group_key = key;
        run.group_words[letter_slot(letter)].emplace_back(word);
    }
    if (!key.empty() && !contains_key(run.keys_taken, key)) run.keys_taken.push_back(key);
}

// Forgets the groups when line `i` starts a new repetition of the scheme.
void start_repetition_if_new(VerseRun& run, int64_t i) {
    const int64_t repetition = repetition_of(*run.conditions.scheme, i);
    if (repetition == run.repetition) return;
    run.repetition = repetition;
    run.group_keys = {};
    run.group_words = {};
    run.keys_taken.clear();
}

}  // namespace

std::optional<RhymeScheme> parse_rhyme_scheme(std::string_view text, std::string& problem) {
    std::string quoted = "'";
    quoted.append(echoed_value(text)).push_back('\'');
    if (text.empty()) {
        problem = "empty rhyme scheme";
        return std::nullopt;
    }
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        problem = "bad rhyme scheme " + quoted + ": letters a to z only";
        return std::nullopt;
    }
    if (text.size() > MAX_SCHEME_LETTERS) {
        problem = "bad rhyme scheme " + quoted + ": at most " + std::to_string(MAX_SCHEME_LETTERS) + " letters";
        return std::nullopt;
    }
    return RhymeScheme{std::string(text)};
}

std::optional<SyllableRange> parse_syllable_range(std::string_view text, std::string& problem) {
    const std::size_t dash = text.find('-');
    const std::optional<int> low = syllable_count(text.substr(0, dash));
    const std::optional<int> high = dash == std::string_view::npos ? low : syllable_count(text.substr(dash + 1));
    if (!low || !high) {
        problem = "bad syllable range '" + echoed_value(text) + "': N or LOW-HIGH, from 1 to " +
                  std::to_string(MAX_SYLLABLES);
        return std::nullopt;
    }
    if (*low > *high) {
        problem = "bad syllable range '" + echoed_value(text) + "': " + std::to_string(*low) + " is above " +
                  std::to_string(*high);
        return std::nullopt;
    }
    return SyllableRange{*low, *high};
}

LineSound line_sound(std::string_view line, Pronouncer& pronouncer) {
    LineSound sound;
    sound.last_word = last_word_of(line);
    sound.rhyme_key = pronouncer.form(sound.last_word).rhyme_key;
    sound.syllables = line_syllables(line, pronouncer);
    return sound;
}

bool sound_fits(const LineSound& sound, const LineDemand& demand, const RhymeIndex& endings) {
    if (!rhyme_fits(sound.last_word, sound.rhyme_key, demand, endings)) return false;
    return !demand.syllables || (sound.syllables && demand.syllables->contains(*sound.syllables));
}

namespace {

// What a line leaves in the composition state for the lines after it, the
// stream apart: all that a rejected candidate must not leave behind. The rest
// of the state is the poem's lines, which a candidate does not touch, and the
// scratch of the line being built, which every line sets afresh. Keeping
// only this, in place of a copy of the whole state for every candidate, made
// the lines of a rhyming run markedly faster (bench/generator_bench.cpp,
// verse_lines).
struct CarriedState {
    PickPlan picks;
    int16_t carry = 0;
    bool quoted = false;
    std::optional<int16_t> verb_end;
    LineState line;
};

CarriedState carried_of(const CompositionState& state) {
    return {state.picks, state.carry, state.quoted, state.verb_end, state.line};
}

void restore_carried(CompositionState& state, const CarriedState& carried) {
    state.picks = carried.picks;
    state.carry = carried.carry;
    state.quoted = carried.quoted;
    state.verb_end = carried.verb_end;
    state.line = carried.line;
}

}  // namespace

FitOutcome compose_fitting_line(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i,
                                const LineDemand& demand, Pronouncer& pronouncer, const RhymeIndex& endings,
                                int max_candidates) {
    if (asks_nothing(demand)) {  // the first candidate is kept: compose it in place
        compose_line_into(state, vocab, line, i);
        return {true, 1};
    }
    const CarriedState before = carried_of(state);
    PoemLine candidate;
    for (int k = 1;; ++k) {
        // Each candidate starts from the state the last kept line left, with
        // the stream where the rejected candidate before it stopped.
        if (k > 1) restore_carried(state, before);
        compose_line_into(state, vocab, candidate, i);
        const bool fits = line_fits(candidate.view(), demand, pronouncer, endings);
        if (fits || k >= max_candidates) {
            line = candidate;  // `line` may be one of the state's poem_lines
            return {fits, k};
        }
    }
}

namespace {

// The last words of SAMPLE_LINES lines of the vocabulary by rhyme key, those
// within the syllable range only, from a stream of their own.
std::unordered_map<std::string, std::vector<std::string>> sample_line_ends(const VerseConditions& conditions,
                                                                          Vocabulary& vocab, Pronouncer& pronouncer) {
    std::unordered_map<std::string, std::vector<std::string>> sampled;
    auto sample = std::make_unique<CompositionState>();
    random_seed(sample->rng, SAMPLE_SEED);
    composition_start_run(*sample, 0);
    PoemLine line;
    for (int64_t i = 0; i < SAMPLE_LINES; ++i) {
        compose_line_into(*sample, vocab, line, i);
        const LineSound sound = line_sound(line.view(), pronouncer);
        if (sound.rhyme_key.empty()) continue;
        if (conditions.syllables && !(sound.syllables && conditions.syllables->contains(*sound.syllables))) continue;
        sampled[sound.rhyme_key].emplace_back(sound.last_word);
    }
    return sampled;
}

}  // namespace

VerseRun start_verse_run(const VerseConditions& conditions, Vocabulary& vocab, Pronouncer& pronouncer) {
    VerseRun run;
    run.conditions = conditions;
    if (conditions.scheme) {
        run.endings = make_rhyme_index(vocab, pronouncer);
        run.sampled = sample_line_ends(conditions, vocab, pronouncer);
    }
    return run;
}

LineDemand line_demand(const VerseRun& run, int64_t i) {
    LineDemand demand;
    demand.syllables = run.conditions.syllables;
    if (!run.conditions.scheme || run.conditions.scheme->letters.empty()) return demand;
    const RhymeScheme& scheme = *run.conditions.scheme;
    const bool same_repetition = repetition_of(scheme, i) == run.repetition;
    const std::size_t place = place_of(scheme, i);
    const char letter = scheme.letters[place];
    if (same_repetition) demand.keys_taken = run.keys_taken;
    if (letter == UNRHYMED_LETTER) {
        demand.rule = RhymeRule::RHYMES_WITH_NONE;
        return demand;
    }
    const std::size_t slot = letter_slot(letter);
    if (same_repetition && !run.group_keys[slot].empty()) {
        demand.rule = RhymeRule::CONTINUES_GROUP;
        demand.key = run.group_keys[slot];
        demand.words_taken = run.group_words[slot];
        demand.keys_taken.clear();
        return demand;
    }
    demand.rule = RhymeRule::OPENS_GROUP;
    demand.sampled = run.sampled.empty() ? nullptr : &run.sampled;  // no sample: no check
    demand.partners = static_cast<int>(std::count(scheme.letters.begin() + static_cast<std::ptrdiff_t>(place) + 1,
                                                  scheme.letters.end(), letter));
    return demand;
}

FitOutcome compose_verse_line(VerseRun& run, CompositionState& state, Vocabulary& vocab, Pronouncer& pronouncer,
                              PoemLine& line, int64_t i) {
    const bool rhymes = run.conditions.scheme && !run.conditions.scheme->letters.empty();
    if (rhymes) start_repetition_if_new(run, i);
    const LineDemand demand = line_demand(run, i);
    const FitOutcome outcome =
        compose_fitting_line(state, vocab, line, i, demand, pronouncer, run.endings, run.max_candidates);
    if (rhymes) note_kept_line(run, line.view(), pronouncer, i);
    ++run.lines;
    run.candidates += outcome.candidates;
    if (!outcome.fitted) ++run.unfitted_lines;
    return outcome;
}

bool asks_anything(const VerseConditions& conditions) {
    return conditions.scheme.has_value() || conditions.syllables.has_value();
}

std::string unfitted_lines_message(const VerseRun& run) {
    if (run.unfitted_lines == 0) return {};
    const bool rhyme = run.conditions.scheme.has_value();
    const bool scan = run.conditions.syllables.has_value();
    const std::string_view made = rhyme && scan ? "rhyme and scan" : rhyme ? "rhyme" : "scan";
    return std::to_string(run.unfitted_lines) + " of " + std::to_string(run.lines) +
           (run.lines == 1 ? " line" : " lines") + " could not be made to " + std::string(made);
}
