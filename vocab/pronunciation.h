// How word forms sound, as far as rhyme and metre need it: the rhyme key (the
// phonemes from the last stressed vowel to the end) and the number of
// syllables. Both come from a word's phonemes, which a PhonemeSource gives:
// espeak-ng's library when the build has it, or a fixed table (the tests use
// one). A Pronouncer keeps what it has worked out per form, so that asking
// again about a form is a hash look-up, not a call into the library.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// What rhyme and metre need of a word form.
struct Pronunciation {
    // False when the source has no phonemes for the form (or one of its
    // words); the form then rhymes with nothing and has no syllable count.
    bool known = false;
    // The phoneme names from the last stressed vowel (primary or secondary
    // stress; the last vowel when none is stressed) to the end, without stress
    // marks, one blank between names: "eI l" for "nightingale". Empty when the
    // form has no vowel. Two forms rhyme when their keys are equal and not
    // empty.
    std::string rhyme_key;
    // The phoneme name just before that vowel ("" when the vowel opens the
    // form): "d" for "day" and "today", "l" for "play". Forms whose keys are
    // equal and whose onsets are equal are one sound twice (an identical
    // rhyme), not a rhyme.
    std::string onset;
    // The syllables as a reader counts them: the vowels of the phonemes
    // (syllabic consonants included), with the corrections of
    // syllables_heard.
    int syllables = 0;
    // The stress of each of those syllables, in order: '1' primary, '2'
    // secondary, '0' none ("100" for "beautiful", "01" for "beneath").
    // A reader's extra syllable (the schwa of "fire") is unstressed; a
    // phrase has its words' stresses one after another.
    std::string stresses;

    friend bool operator==(const Pronunciation&, const Pronunciation&) = default;
};

// Where phonemes come from. Phonemes are written in espeak-ng's ASCII phoneme
// names, one blank between names, a stress mark (' primary, , secondary) in
// front of its vowel: "n 'aI t# I2 N g ,eI l".
class PhonemeSource {
  public:
    virtual ~PhonemeSource() = default;
    // The phonemes of one word (no blanks or underscores in it), spelt as the
    // program spells it, in code page 437; nothing when the source does not
    // know the word.
    virtual std::optional<std::string> phonemes(std::string_view word) = 0;
};

// The rhyme key, onset and syllable count of a word whose phonemes these are.
Pronunciation pronunciation_from_phonemes(std::string_view phonemes);

// Whether two forms rhyme: the same sounds from the last stressed vowel on,
// and a different sound just before it. "day" and "play" rhyme; "day" and
// "today", "sun" and "son", "one" and "everyone" are one sound twice.
bool true_rhyme(const Pronunciation& a, const Pronunciation& b);

// Whether one phoneme name (its stress mark taken off) is a vowel: a vowel or
// diphthong of espeak-ng's English ("a", "aI3", "@L", "3:"), or a syllabic
// consonant ("n-").
bool is_vowel_phoneme(std::string_view name);

// A source that knows exactly the words of a fixed table, each with its
// phonemes, and no others. It stands in for the library where the same
// answers are needed whatever the library's version.
using PhonemeEntry = std::pair<std::string_view, std::string_view>;
std::unique_ptr<PhonemeSource> make_table_phonemes(std::span<const PhonemeEntry> table);

// Why espeak-ng's library could not be used.
enum class PhonemeLoadProblem {
    NONE,
    NOT_BUILT_IN,    // the build has no espeak-ng
    IN_USE,          // another source of the library is alive (the library is one per process)
    OTHER_DATA,      // the library was started on another data folder, and starts only once
    LIBRARY_FAILED,  // the library did not start: its data could not be read
    NO_VOICE,        // the library started but has no American English voice
};

struct PhonemeLoad {
    std::unique_ptr<PhonemeSource> source;  // set when problem is NONE
    PhonemeLoadProblem problem = PhonemeLoadProblem::NONE;
    std::string message;  // one line saying what went wrong; empty when nothing did
};

// Whether this build has espeak-ng's library.
bool espeak_built_in();

// The library's version ("1.51"), or "" when it is not built in.
std::string espeak_version();

// A source of espeak-ng's library, for phonemes only (no sound is made or
// played), with its American English voice, its data read from `data_folder`
// (the folder that holds "espeak-ng-data", or that folder itself; empty, or a
// folder that does not exist, for the library's own). The library is one per
// process and is never stopped: it is started when a source is first asked
// for (and again at the next load while it has not started), and later
// sources use it as it is, on the data folder it started on. Only one source
// lives at a time. The library writes nothing to the
// standard streams; every failure comes back as a problem and a message.
PhonemeLoad load_espeak_phonemes(std::string_view data_folder = {});

// The pronunciation of word forms from a source, each form worked out once.
class Pronouncer {
  public:
    explicit Pronouncer(std::unique_ptr<PhonemeSource> source);

    // A word of the program's own spelling. The reference stays valid for the
    // Pronouncer's life.
    const Pronunciation& word(std::string_view word);

    // A form that may be a phrase: its words are separated by blanks or
    // underscores ("at_last"). The last word gives the rhyme key; the
    // syllables of all words count. A form without words is not known.
    const Pronunciation& form(std::string_view form);

    // How many forms and words are remembered.
    std::size_t remembered() const { return words_.size() + forms_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Table = std::unordered_map<std::string, Pronunciation, Hash, std::equal_to<>>;

    std::unique_ptr<PhonemeSource> source_;
    Table words_;
    Table forms_;
};
