// Lines that rhyme and scan, from the same grammar: candidate lines are
// composed as always, and the first that fits what its place in the rhyme
// scheme and the syllable range ask is kept. The composer itself is not
// changed: before each candidate, what passes from line to line in the
// composition state is put back as the last kept line left it, so that only
// the kept line's composition stays in the state.
//
// The random stream goes on through every candidate: a rejected candidate
// consumes its draws, and the next candidate starts where it stopped. All
// else that passes from line to line (the run-on, the quote, the verb's end,
// the line state) is the kept line's, as if the rejected candidates had never
// been composed. (Picking a temporary word may rescale its category's chances
// in place; the rescaled chances draw exactly as the old ones do, and a second
// rescale changes nothing, so a rejected candidate leaves no trace there
// either.)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generator/line_endings.h"
#include "generator/line_patterns.h"
#include "vocab/pronunciation.h"
#include "vocab/vocabulary.h"

// How many candidates a line may take before the last one is kept unfitted.
inline constexpr int MAX_CANDIDATES = 20000;

// The letter of a line that rhymes with no other.
inline constexpr char UNRHYMED_LETTER = 'x';
inline constexpr std::size_t MAX_SCHEME_LETTERS = 64;
inline constexpr int MAX_SYLLABLES = 99;

// A rhyme scheme: one letter a line, "a" to "z", repeated over the lines of a
// run. Lines of the same letter within one repetition end in different words
// that rhyme; lines of different letters, and every "x" line, do not rhyme
// with each other.
struct RhymeScheme {
    std::string letters;

    friend bool operator==(const RhymeScheme&, const RhymeScheme&) = default;
};

// The scheme that `text` writes ("aabb", "abab", "aaxa"): 1 to
// MAX_SCHEME_LETTERS letters a to z. Nothing, with one line saying why in
// `problem`, otherwise.
std::optional<RhymeScheme> parse_rhyme_scheme(std::string_view text, std::string& problem);

// The syllables a line may have, both bounds included.
struct SyllableRange {
    int low = 0;
    int high = 0;

    bool contains(int n) const { return n >= low && n <= high; }
    friend bool operator==(const SyllableRange&, const SyllableRange&) = default;
};

// The range that `text` writes: "8", or "7-9" (low not above high), numbers
// from 1 to MAX_SYLLABLES. Nothing, with one line saying why in `problem`,
// otherwise.
std::optional<SyllableRange> parse_syllable_range(std::string_view text, std::string& problem);

// What a line's rhyme must be.
enum class RhymeRule {
    ANY,               // no scheme
    OPENS_GROUP,       // the first line of a letter's group
    CONTINUES_GROUP,   // a later line of a letter's group
    RHYMES_WITH_NONE,  // an "x" line
};

// What a line must be to be kept.
struct LineDemand {
    RhymeRule rule = RhymeRule::ANY;
    // CONTINUES_GROUP: the group's rhyme key, which the last word must have,
    // and the group's last words so far, which it must not be (nor another
    // form of the same vocabulary word).
    std::string key;
    std::vector<std::string> words_taken;
    // OPENS_GROUP and RHYMES_WITH_NONE: the rhyme keys of the lines of the
    // repetition so far, which the last word must not have.
    std::vector<std::string> keys_taken;
    // OPENS_GROUP: how many other vocabulary words must have a line-ending
    // form with the last word's rhyme key (the group's other lines).
    int partners = 0;
    // OPENS_GROUP: the sample's lines of that key, with another last word and
    // within the syllable range, that each of the group's other lines needs
    // (none when the run took no sample). Points into the VerseRun, valid
    // while it lives.
    const std::unordered_map<std::string, std::vector<std::string>>* sampled = nullptr;
    std::optional<SyllableRange> syllables;
};

// What rhyme and metre see of a line: its last word, that word's rhyme key,
// and the syllables of all its words (nothing when a word is not known).
struct LineSound {
    std::string_view last_word;  // a view into the line
    std::string rhyme_key;
    std::optional<int> syllables;
};

LineSound line_sound(std::string_view line, Pronouncer& pronouncer);

// Whether a line with this sound meets the demand.
bool sound_fits(const LineSound& sound, const LineDemand& demand, const RhymeIndex& endings);

struct FitOutcome {
    bool fitted = false;  // false: the bound was reached and the last candidate kept
    int candidates = 0;   // candidates composed, the kept one included
};

// Composes the line of index `i` (as compose_line_into) into `line`: the first
// of at most `max_candidates` candidates that meets the demand, or else the
// last one.
FitOutcome compose_fitting_line(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i,
                                const LineDemand& demand, Pronouncer& pronouncer, const RhymeIndex& endings,
                                int max_candidates = MAX_CANDIDATES);

// The lines of the sample taken at the start of a run, and how many of them
// a key must have, with another last word, for each of a group's later
// lines: about one line in 2,000, so that a group is only opened on a rhyme
// that its later lines find well within MAX_CANDIDATES.
inline constexpr int SAMPLE_LINES = 8000;
inline constexpr int SAMPLED_LINES_PER_PARTNER = 4;
inline constexpr uint32_t SAMPLE_SEED = 1;

// What a run is asked to keep; neither set means every line as it comes.
struct VerseConditions {
    std::optional<RhymeScheme> scheme;
    std::optional<SyllableRange> syllables;
};

inline constexpr std::size_t LETTER_COUNT = 26;

// The conditioning of one run of lines: the conditions, the rhyme index of
// the run's vocabulary, the groups of the scheme's current repetition, and
// what the run took so far.
struct VerseRun {
    VerseConditions conditions;
    RhymeIndex endings;
    // By rhyme key, the last word of every sampled line of that key within
    // the syllable range (a line per entry), as the line spells it.
    std::unordered_map<std::string, std::vector<std::string>> sampled;
    int max_candidates = MAX_CANDIDATES;

    // The current repetition of the scheme (its number, from 0): each
    // letter's rhyme key and last words, and the keys of all its lines. A
    // letter whose key is empty (no line yet, or a first line kept unfitted
    // without a key) opens its group with its next line.
    int64_t repetition = -1;
    std::array<std::string, LETTER_COUNT> group_keys{};
    std::array<std::vector<std::string>, LETTER_COUNT> group_words{};
    std::vector<std::string> keys_taken;

    int64_t lines = 0;          // lines composed
    int64_t unfitted_lines = 0; // lines kept after the bound was reached
    int64_t candidates = 0;     // candidates composed for all lines
};

// A run under these conditions over the vocabulary as it is now (its words
// and temporary words). With a scheme, the rhyme index is made here, and
// SAMPLE_LINES lines are composed from a stream of their own (seeded with
// SAMPLE_SEED; the run's stream is not touched) to see how often each rhyme
// ends a line: a group is only opened on a rhyme that ends enough of them.
VerseRun start_verse_run(const VerseConditions& conditions, Vocabulary& vocab, Pronouncer& pronouncer);

// What line `i` of the run must be, from its place in the scheme.
LineDemand line_demand(const VerseRun& run, int64_t i);

// Composes line `i` of the run into `line` under the run's conditions. Lines
// are composed in order, from 0, as the composer's own index counts them.
FitOutcome compose_verse_line(VerseRun& run, CompositionState& state, Vocabulary& vocab, Pronouncer& pronouncer,
                              PoemLine& line, int64_t i);

// Whether the conditions ask anything of a line (a scheme or a range).
bool asks_anything(const VerseConditions& conditions);

// What the run says when some lines could not be fitted: "3 of 400 lines
// could not be made to rhyme" (to scan, with a syllable range only; to rhyme
// and scan, with both). "" when every line fitted.
std::string unfitted_lines_message(const VerseRun& run);
