// Lines that rhyme and scan, from the same grammar: a kept line is
// distributed as the composer's lines are, given that they fit what the
// line's place in the rhyme scheme, the syllable range and the poem ask
// (which plain rejection of whole candidates gives), and it is found cheaply.
//
// The method. A candidate line is composed with the stream as always, and
// it is told where the line ends: in which slot, with a word of which
// category and which ending. All the line's draws but the pick of that last
// word (call them D) decide the rest of the line; the last word is one of
// the category's n words, each equally likely. Of those, k(D) make the line
// fit (its form's rhyme, and its syllables with the rest's). Plain rejection
// keeps (D, w) with probability p(D) / n for each fitting w, so the kept D is
// distributed as p(D) k(D), and w, given D, uniformly over the k(D). Here D
// is kept with probability S k(D) / n, for one S a line (the largest whole
// number with S k <= n for every category and ending that can end a line),
// and then w is drawn among the k(D) and the line composed again from the
// same draws with w in its slot. That is the same distribution, at S times
// fewer candidates; the words' forms are worked out once a run, so a
// candidate costs a composed line and a few look-ups. One line's comma can
// depend on the last word's length (a line cut short, compared with the last
// verb's end): there the carry the comma draws is chosen with the word.
// Runs whose picks are not plain (temporary words, scripted sources) keep
// whole candidates by plain rejection.
//
// Before each candidate, what passes from line to line in the composition
// state (CarriedState) is put back as the last kept line left it, so only the
// kept line's composition stays in the state. (Picking a temporary word may
// rescale its category's chances in place; the rescaled chances draw exactly
// as the old ones do, and a second rescale changes nothing, so a rejected
// candidate leaves no trace there either.)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generator/inflection.h"
#include "generator/line_endings.h"
#include "generator/line_patterns.h"
#include "generator/metre.h"
#include "vocab/pronunciation.h"
#include "vocab/vocabulary.h"

// How many candidates a line may take before the best one seen is kept
// unfitted.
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

// What rhyme and metre see of a line: its last word, that word's rhyme key,
// and the syllables of all its words (nothing when a word is not known).
struct LineSound {
    std::string_view last_word;  // a view into the line
    std::string rhyme_key;
    std::optional<int> syllables;
};

LineSound line_sound(std::string_view line, Pronouncer& pronouncer);

// What a line must be to be kept.
struct LineDemand {
    RhymeRule rule = RhymeRule::ANY;
    // CONTINUES_GROUP: the group's rhyme key, which the last word must have,
    // and the onsets of the group's words, none of which it may have (it
    // must rhyme with each of them, see true_rhyme).
    std::string key;
    std::vector<std::string> onsets_taken;
    // With a scheme: last words the line must not end in (nor another form of
    // the same vocabulary word): the group's, and the poem's.
    std::vector<std::string> words_taken;
    // OPENS_GROUP and RHYMES_WITH_NONE: rhyme keys the last word must not
    // have: those of the repetition's lines so far and, opening a group,
    // the sounds the poem's groups opened on.
    std::vector<std::string> keys_taken;
    // OPENS_GROUP: how many other vocabulary words, each with another onset,
    // must have a line-ending form of the last word's rhyme key that fits the
    // syllable range (the group's other lines).
    int partners = 0;
    std::optional<SyllableRange> syllables;
    // The metre the line's words must fit (see metre.h); none for any.
    std::optional<Metre> metre;
};

struct FitOutcome {
    bool fitted = false;  // false: nothing fitted within the bound, and the best candidate was kept
    int candidates = 0;   // candidates composed, the kept one included
};

struct VerseRun;

// Composes the line of index `i` (as compose_line_into) into `line`: a line
// that meets the demand, distributed as the composer's lines that meet it,
// from at most `max_candidates` candidates; or else the best candidate seen
// (one that rhymes if any did, else the nearest in syllables).
FitOutcome compose_fitting_line(VerseRun& run, CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i,
                                const LineDemand& demand, Pronouncer& pronouncer, int max_candidates = MAX_CANDIDATES);

// The same by plain rejection of whole candidates: the first candidate that
// meets the demand. The measure the sampler above is held to.
FitOutcome compose_fitting_line_by_rejection(VerseRun& run, CompositionState& state, Vocabulary& vocab, PoemLine& line,
                                             int64_t i, const LineDemand& demand, Pronouncer& pronouncer,
                                             int max_candidates = MAX_CANDIDATES);

// What a run is asked to keep; neither set means every line as it comes.
struct VerseConditions {
    std::optional<RhymeScheme> scheme;
    std::optional<SyllableRange> syllables;
    // How many lines make one poem, within which a sound opens at most one
    // group and no word ends two lines: 0 for a run of any length, where the
    // poem is the current repetition of the scheme when it has
    // POEM_GROUPS groups or more, else the last POEM_GROUPS groups.
    int64_t poem_lines = 0;
    // The run's seed, for the sample of lines that tells which words end
    // lines often enough to be a group's partners.
    uint32_t seed = 1;
    // A range for each line, repeated over the lines as the scheme is
    // ("5,7,5"); `syllables` is then the range from their lowest to their
    // highest. Empty: every line has `syllables`.
    std::vector<SyllableRange> line_syllables;
    // The metre every line fits; none for any.
    std::optional<Metre> metre;
    // Where a batch run writes an empty line: after the places of one
    // repetition of the scheme listed here, counted
    // from 0 (the last place: between repetitions). And the form's name, as
    // the review names it; empty when no form was named.
    std::vector<std::size_t> stanza_ends;
    std::string form;
};

inline constexpr std::size_t LETTER_COUNT = 26;
inline constexpr std::size_t POEM_GROUPS = 8;
// The fewest syllables the rest of a line has (a subject and a verb): a
// word longer than the range less these ends no line of the range.
inline constexpr int MIN_REST_SYLLABLES = 2;
// The sample of lines taken at a run's start, and how many lines at most a
// partner word may take, on average, to end one of them.
inline constexpr int SAMPLE_LINES = 4000;
inline constexpr double FORM_REACH = 20000;

// One way a loaded word ends a line: the last word a line has when the word
// is picked for its last slot with one ending, and how that sounds.
struct EndForm {
    std::string last_word;  // lower case
    int syllables = -1;     // of the whole form; -1: not known
    // With a metre: the places of the foot, as bits, the form's syllables can
    // start on (fitting_places).
    unsigned metre_places = 0;
    int length = 0;         // of the whole form's text
    int key = -1;           // the rhyme key, as an index into EndForms::keys; -1: none
    int onset = -1;         // the onset, as an index into EndForms::onsets
    int word = -1;          // the vocabulary word (lower case), as an index into EndForms::words
    // Vocabulary words other than its own, each with an onset of its own
    // other than this form's, with a form of this key that fits the range
    // and ends lines often enough (`reachable`).
    int partners = 0;
    bool reachable = true;
    int table = 0;  // the index of its table in EndForms::tables
};

// The forms of one category's loaded words with one ending, by word index.
struct EndTable {
    CategoryId category = CategoryId::NOUNS;
    EndingAsked request = EndingAsked::BARE;  // bare, "s", "ed", "ing", "'s"
    std::size_t first = 0;  // index of word 0's form in EndForms::forms
    int count = 0;
};

// The line-ending forms of a run's vocabulary, worked out once a run.
struct EndForms {
    std::vector<EndForm> forms;
    std::vector<EndTable> tables;
    std::vector<std::string> keys, onsets, words;
    std::unordered_map<std::string, int> key_ids, onset_ids, word_ids;
    std::unordered_map<std::string, std::vector<std::size_t>> forms_of_text;  // by last word
    std::vector<std::vector<std::size_t>> forms_of_key;                       // by key
    std::vector<std::vector<std::size_t>> forms_of_word;                      // by word
    // By category, word and ending code, the syllables of each word as the
    // composer places it, worked out when first asked for (-2 before; -1:
    // not known).
    std::array<std::vector<std::array<int8_t, ENDING_TEXTS.size()>>, CATEGORY_COUNT> word_syllables;
    // By base and table, the counts of the table's forms by syllables (the
    // last entry: not known): base 0 holds every form, base p + 1 the forms
    // that can open a group with p partners.
    std::vector<std::vector<std::vector<int>>> base_counts;
};

// The conditioning of one run of lines: the conditions, the line-ending
// forms of the run's vocabulary, the groups of the scheme's current
// repetition and of the poem, and what the run took so far.
struct VerseRun {
    VerseConditions conditions;
    EndForms ends;
    int max_candidates = MAX_CANDIDATES;
    // Keep whole candidates by plain rejection (compose_fitting_line_by_rejection):
    // the measure the sampler is compared with, in the tests and the benchmark.
    bool by_rejection = false;

    // The current repetition of the scheme (its number, from 0): each
    // letter's rhyme key, onsets and last words, and the keys of all its
    // lines. A letter whose key is empty (no line yet, or a first line kept
    // unfitted without a key) opens its group with its next line.
    int64_t repetition = -1;
    std::array<std::string, LETTER_COUNT> group_keys{};
    std::array<std::vector<std::string>, LETTER_COUNT> group_onsets{};
    std::array<std::vector<std::string>, LETTER_COUNT> group_words{};
    std::vector<std::string> keys_taken;
    // The poem's groups so far, oldest first: the key each opened on, and the
    // last words of all its lines.
    struct Group {
        std::string key;
        std::vector<std::string> words;
    };
    std::vector<Group> poem;
    int64_t poem_number = -1;

    int64_t lines = 0;           // lines composed
    int64_t unfitted_lines = 0;  // lines kept unfitted
    int64_t candidates = 0;      // candidates composed for all lines
    int64_t off_table_ends = 0;  // candidates ending in a form of no table (none expected)
};

// A run under these conditions over the vocabulary as it is now (its words
// and temporary words): with a scheme or a range, the line-ending forms of
// its loaded words are worked out here.
VerseRun start_verse_run(const VerseConditions& conditions, Vocabulary& vocab, Pronouncer& pronouncer);

// The form of a line's last word as the run knows it (lower case), or one
// made for it from the pronouncer when no loaded word ends in it.
EndForm end_form_of_text(VerseRun& run, std::string_view last_word, Pronouncer& pronouncer);

// Whether a line whose last word has this form and whose words have these
// syllables meets the demand (the metre of the whole line apart).
bool form_fits(VerseRun& run, const EndForm& form, std::optional<int> syllables, const LineDemand& demand);

// What line `i` of the run must be, from its place in the scheme.
LineDemand line_demand(const VerseRun& run, int64_t i);

// Composes line `i` of the run into `line` under the run's conditions. Lines
// are composed in order, from 0, as the composer's own index counts them.
FitOutcome compose_verse_line(VerseRun& run, CompositionState& state, Vocabulary& vocab, Pronouncer& pronouncer,
                              PoemLine& line, int64_t i);

// Whether the conditions ask anything of a line (a scheme, a range or a
// metre).
bool asks_anything(const VerseConditions& conditions);

// What the conditions are, in words for a window's border: "abab, 8-10
// syllables", "aabb", "8 syllables", the form first and the scheme in its
// stanzas ("sonnet: abab cdcd efef gg, 10 syllables, iambic"); "" when they
// ask nothing.
std::string conditions_title(const VerseConditions& conditions);

// What the run says when some lines could not be fitted: "3 of 400 lines
// could not be made to rhyme" (to scan, with a syllable range or a metre
// only; to rhyme and scan, with a scheme too). "" when every line fitted.
std::string unfitted_lines_message(const VerseRun& run);
