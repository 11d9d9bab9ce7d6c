// Composition of lines of verse: one clause pattern, filled by random draws.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "generator/inflection.h"
#include "generator/word_choice.h"
#include "generator/word_picks.h"
#include "vocab/vocabulary.h"

inline constexpr int MAX_POEM_LINES = 20;
inline constexpr int SLOT_COUNT = 20;

// A line places each slot but 17 at most once, every word with one blank
// after it; besides the words it holds at most an opening quote, "?", "!", a
// closing quote, and the blank and moved quote of a conjunction put in front.
// The buffer takes all of that for words of the longest length, so a line is
// never cut.
inline constexpr int LINE_SIZE = SLOT_COUNT * SLOT_SIZE + 8;  // counts the terminator
static_assert(LINE_SIZE - 1 >= (SLOT_COUNT - 1) * SLOT_SIZE + 6);

// One line of verse, zero-terminated, with its length.
struct PoemLine {
    std::array<char, LINE_SIZE> text{};
    int16_t length = 0;

    std::string_view view() const { return {text.data(), static_cast<std::size_t>(length)}; }
    void clear() {
        length = 0;
        text[0] = '\0';
    }
    void push_back(char c) {
        if (length >= LINE_SIZE - 1) return;
        text[static_cast<std::size_t>(length++)] = c;
        text[static_cast<std::size_t>(length)] = '\0';
    }
    // Appends as much of `more` as fits.
    void append(std::string_view more) {
        const std::size_t room = static_cast<std::size_t>(LINE_SIZE - 1 - length);
        const std::size_t n = more.size() < room ? more.size() : room;
        if (n > 0) std::memcpy(text.data() + length, more.data(), n);
        length = static_cast<int16_t>(length + static_cast<int16_t>(n));
        text[static_cast<std::size_t>(length)] = '\0';
    }
};

// The phrase slots, by their part in the line's pattern.
enum class Slot : std::size_t {
    CONJUNCTION,
    SUBJECT_ARTICLE,
    SUBJECT_MODIFIER_ADVERB,
    SUBJECT_MODIFIER,
    SUBJECT,
    FIRST_PREPOSITION,
    FIRST_ARTICLE,
    FIRST_ADJECTIVE,
    FIRST_NOUN,
    ADVERB,
    AUXILIARY,
    VERB,
    SECOND_PREPOSITION,
    SECOND_ARTICLE,
    SECOND_ADJECTIVE,
    SECOND_NOUN,
    OBJECT_ARTICLE,
    OBJECT_MODIFIER_ADVERB,  // filled, never placed
    OBJECT_MODIFIER,
    OBJECT,
};
static_assert(static_cast<int>(Slot::OBJECT) == SLOT_COUNT - 1);

// What is decided about one line; reset at the start of every line, left as
// the last line set it.
struct LineState {
    bool was_quoted = false;
    bool question = false;
    bool exclamation = false;
    bool object_verb = false;
    bool object_pronoun = false;
    bool progressive = false;
    bool cut_short = false;
    bool opened_with_conjunction = false;
    bool noun_modifier = false;
    int phrases_after_verb = 0;
    int complements = 0;
};

// What a line leaves in the composition state for the lines after it, the
// random stream apart: how the run picks its words, and how the last line
// ended. A line composed and then undone leaves no trace once this is put
// back as it was before the line.
struct CarriedState {
    // How this run picks its words, settled at its first line (line 0): the
    // run's vocabulary must not change its words between its lines.
    PickPlan picks;
    // 0: the sentence ended; 1: the next line opens with its conjunction;
    // 2: the last line got a comma and a conjunction in front.
    int16_t carry = 0;
    bool quoted = false;
    // The line's length right after its verb; nothing before any line of the
    // run placed a verb (and nothing compares equal to it then).
    std::optional<int16_t> verb_end;
    LineState line;
};

// The whole state of one run of composition, a plain record: a copy taken
// between two lines composes the same next lines as the original. `rng` and
// `carried` pass from line to line; the rest is per line or scratch (the
// slots refer to the vocabulary's words only while their line is built).
struct CompositionState {
    RandomSource rng;
    CarriedState carried;
    Category question_words;
    // The words of the line being composed, by Slot; emptied at the start of
    // every line.
    std::array<PhraseSlot, SLOT_COUNT> slots{};
    PoemLine work;
    std::array<PoemLine, MAX_POEM_LINES> poem_lines{};
};

// Starts a run: no carry, no quote, no verb end, the question words set up,
// and the first `n` (at most MAX_POEM_LINES) of poem_lines emptied. The
// random source is left as it is.
void composition_start_run(CompositionState& state, int n);

// Composes line `i` of the run into poem_lines[i] (0 <= i < MAX_POEM_LINES).
void compose_line(CompositionState& state, Vocabulary& vocab, int i);

// Composes the line of index `i` of the run into `line`, which is emptied
// first. The index only tells the first line of a run (0) from the others, so
// a run may have any number of lines.
void compose_line_into(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i);

// The same, into `out`, not terminated; returns the line's length. Bytes of
// `out` past the line may be overwritten.
int16_t compose_line_text(CompositionState& state, Vocabulary& vocab, std::span<char, LINE_SIZE> out, int64_t i);

// Where a line composed by compose_traced_line ends.
struct LineEndTrace {
    int last_slot = -1;           // the Slot placed last with a word in it; -1: none
    int16_t length_at_comma = 0;  // the line's length when its comma was decided
    uint32_t placed = 0;          // bit s: Slot s was placed with a word in it
    std::array<CategoryId, SLOT_COUNT> category{};  // what each filled slot was picked from
    const Word* question = nullptr;                 // the question word placed, if any
    bool conjunction_in_front = false;              // the conjunction was put in front
};

// What compose_traced_line forces: the pick of slot `slot` makes its draws as
// always and then holds `word` (none when `word` is null); a comma of the line
// takes `carry` (1 or 2) without its draw (0: drawn as always).
struct ForcedEnd {
    int slot = -1;
    const Word* word = nullptr;
    int16_t carry = 0;
};

// compose_line_into, telling where the line ends, and with a forced last
// word and carry when asked: the same line from the same stream as
// compose_line_into when nothing is forced. Only for a plain plan and a
// source neither scripted nor recording; false (and nothing composed)
// otherwise. The line's draws are taken from the generator's words made
// ahead, which stay in place after the line: a caller that noted the
// generator's position before (after random_reserve of MAX_LINE_DRAWS) can
// compose the same line again from there.
bool compose_traced_line(CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i, LineEndTrace& trace,
                         const ForcedEnd& forced = {});

// The line being built, in a buffer of LINE_SIZE characters (a PoemLine's,
// or the batch mode's output buffer); not terminated while it is built.
struct LineText {
    std::span<char, LINE_SIZE> text;
    int16_t length = 0;

    std::string_view view() const { return {text.data(), static_cast<std::size_t>(length)}; }
    void push_back(char c) {
        if (length >= LINE_SIZE - 1) return;
        text[static_cast<std::size_t>(length++)] = c;
    }
    void append(std::string_view more) {
        for (char c : more) push_back(c);
    }
};

// append_word for text of the slot's own, or a line near its end (never for
// a line of slots): character by character, as much as fits. Kept out of
// line so that the common case inlines.
void append_slot_text(const PhraseSlot& slot, LineText& line);

// Appends the slot's text and one blank (as much of them as fits); an empty
// slot adds nothing. Bytes of the buffer past the new end may be overwritten.
// A word held by reference is placed as its whole record, then its ending
// with the blank as four bytes: two moves of fixed size whatever the lengths,
// and no test whether the slot is empty (an empty slot's ending adds nothing).
inline void append_word(const PhraseSlot& slot, LineText& line) {
    const auto at = static_cast<std::size_t>(line.length);
    const Word* word = slot.word;
    if (word == nullptr || at + sizeof(Word) + 4 > line.text.size()) [[unlikely]] {
        append_slot_text(slot, line);
        return;
    }
    const EndingText& ending = ending_text(slot.ending);
    const std::size_t word_end = at + word->length - ending.drop;
    std::memcpy(line.text.data() + at, word, sizeof(Word));
    std::memcpy(line.text.data() + word_end, ending.text.data(), ending.text.size());
    line.length = static_cast<int16_t>(word_end + ending.length);
}
