// Rhyme keys and syllable counts: from phoneme strings, for known words with
// the fixed table and with espeak-ng's library, the Pronouncer's memory and
// phrases, and how the library's failures come back.
#include "vocab/pronunciation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/phoneme_table.h"
#include "support/test_support.h"

namespace {

struct PhonemeCase {
    std::string_view phonemes;
    std::string_view key;
    int syllables;
    std::string_view why;
};

TEST(PronunciationFromPhonemes, KeyFromLastStressedVowelAndOneSyllablePerVowel) {
    const PhonemeCase cases[] = {
        {"k 'a t", "a t", 1, "primary stress"},
        {"w 'I l oU", "I l oU", 2, "the stressed vowel, not the last one"},
        {"n 'aI t# I2 N g ,eI l", "eI l", 3, "a secondary stress after the primary one is the last stressed vowel"},
        {"d ,I s a# p 'i@3", "i@3", 3, "primary after secondary"},
        {"I t", "I t", 1, "no stress mark: from the last vowel"},
        {"I n t u:", "u:", 2, "no stress mark, two vowels"},
        {"b 'V ? n-", "V ? n-", 2, "a syllabic n is a syllable"},
        {"'a N k 3 r- I N", "a N k 3 r- I N", 3, "the linking r is none"},
        {"l 'I t# @L", "I t# @L", 2, "a syllabic l (@L) is one"},
        {"f 'aI3", "aI3", 2, "aI3 is one phoneme and two syllables"},
        {"k r i: ; 'eI t", "eI t", 2, "';' is no vowel"},
        {"h m", "", 0, "no vowel: no key"},
        {"", "", 0, "nothing"},
        {"k  'a   t ", "a t", 1, "blanks in a row"},
    };
    for (const PhonemeCase& c : cases) {
        const Pronunciation p = pronunciation_from_phonemes(c.phonemes);
        EXPECT_TRUE(p.known) << c.phonemes;
        EXPECT_EQ(p.rhyme_key, c.key) << c.phonemes << ": " << c.why;
        EXPECT_EQ(p.syllables, c.syllables) << c.phonemes << ": " << c.why;
    }
}

TEST(PronunciationFromPhonemes, VowelNames) {
    for (std::string_view vowel : {"a", "a#", "aa", "A:", "aI3", "@", "@L", "@2", "3", "3:", "0", "V", "E", "i:",
                                   "I#", "O@", "oU", "u:", "U@", "n-", "m-", "l-"}) {
        EXPECT_TRUE(is_vowel_phoneme(vowel)) << vowel;
    }
    for (std::string_view consonant : {"", "k", "t#", "N", "tS", "dZ", "r-", "?", ";", "D", "T", "S", "Z", "j", "w"}) {
        EXPECT_FALSE(is_vowel_phoneme(consonant)) << consonant;
    }
}

// Words whose phonemes (as espeak-ng 1.51 gives them) count otherwise than a
// reader counts, and neighbours the corrections must leave alone.
struct ReaderCount {
    std::string_view word;
    std::string_view phonemes;
    int syllables;
};

TEST(PronunciationFromPhonemes, SyllablesAsAReaderCountsThem) {
    const ReaderCount cases[] = {
        // A diphthong and a schwa in one name are two syllables.
        {"fire", "f 'aI3", 2},
        {"iron", "'aI3 n", 2},
        {"lion", "l 'aI@ n", 2},
        {"quiet", "k w 'aI@ t", 2},
        {"quietly", "k w 'aI@ t l i", 3},
        {"tired", "t 'aI3 d", 2},
        {"violin", "v aI@ l 'I n", 3},
        {"desire", "d I2 z 'aI3", 3},
        {"fiery", "f 'aI3 r i", 3},
        {"bonfire", "b '0 n f aI3", 3},
        {"hour", "'aU@", 2},
        {"flower", "f l 'aU 3", 2},
        {"giant", "dZ 'aI @ n t", 2},
        {"onion", "'V n i@ n", 2},
        {"million", "m 'I l i@ n", 2},
        {"radiant", "r 'eI d i@ n t", 3},
        {"champion", "tS 'a m p i@ n", 3},
        {"idea", "aI d 'i@", 3},
        {"period", "p 'i@ r I2 ; @ d", 3},
        // A possessive after a sibilant has its own vowel.
        {"cage's", "k 'eI dZ z", 2},
        {"page's", "p 'eI dZ z", 2},
        {"village's", "v 'I l I2 dZ z", 3},
        {"horse's", "h 'O@ s I# z", 2},
        {"cat's", "k 'a t s", 1},
        // A syllabic l before -ing joins it.
        {"whistling", "w 'I s @L I2 N", 2},
        {"rustling", "r 'V s @L I2 N", 2},
        {"nestling", "n 'E s @L I2 N", 2},
        {"tangling", "t 'a N g @- l I2 N", 2},
        {"sparkling", "s p 'A@ k l I2 N", 2},
        {"whistle", "w 'I s @L", 2},
        {"travelling", "t r 'a v @ l I2 N", 3},
        // The glide of "canyon", and the schwa of "cruelly".
        {"canyon", "k 'a n I ; @ n", 2},
        {"genial", "dZ 'i: n I2 ; @ l", 3},
        {"cruelly", "k r 'u: @ l i", 2},
        {"cruel", "k r 'u: @ l", 2},
        // Readings a reader gives that the CMU dictionary lacks, kept because
        // they follow from the counts above: "di-a-mond" beside "lion",
        // "tire-less-ly" and "ad-mire" with the two syllables of "fire", and
        // "crump-ling" as "whistling".
        {"diamond", "d 'aI@ m @ n d", 3},
        {"tirelessly", "t 'aI3 l @ s l i", 4},
        {"admire", "a# d m 'aI3", 3},
        {"admiring", "a# d m 'aI3 r I N", 4},
        {"crumpling", "k r 'V m p l I2 N", 2},
    };
    for (const ReaderCount& c : cases) {
        EXPECT_EQ(pronunciation_from_phonemes(c.phonemes).syllables, c.syllables) << c.word << ": " << c.phonemes;
    }
    EXPECT_EQ(pronunciation_from_phonemes("k 'eI dZ z").rhyme_key, "eI dZ I2 z");
}

// Pairs a scheme may and may not rhyme, with espeak-ng 1.51's phonemes: the
// same sound twice (the same onset before the same tail) is no rhyme.
TEST(TrueRhyme, DifferentSoundBeforeTheSameTail) {
    const auto words = std::to_array<PhonemeEntry>({
        {"one", "w 'V n"},        {"everyone", "'E v r I w ,V n"}, {"anyone", "'E n I w ,V n"},
        {"sun", "s 'V n"},        {"son", "s 'V n"},               {"fun", "f 'V n"},
        {"him", "h ,I m"},        {"hymn", "h 'I m"},              {"dim", "d 'I m"},
        {"night", "n 'aI t"},     {"knight", "n 'aI t"},           {"tonight", "t @ n 'aI t"},
        {"light", "l 'aI t"},     {"day", "d 'eI"},                {"today", "t @ d 'eI"},
        {"play", "p l 'eI"},      {"more", "m 'o@"},               {"evermore", ",E v 3 m 'o@"},
        {"shore", "S 'o@"},       {"eye", "'aI"},                  {"I", "'aI"},
        {"sky", "s k 'aI"},       {"cat", "k 'a t"},               {"cut", "k 'V t"},
        {"no", "n 'oU"},
    });
    Pronouncer pronouncer(make_table_phonemes(words));
    const std::pair<std::string_view, std::string_view> rhyme[] = {
        {"one", "sun"}, {"everyone", "fun"}, {"no_one", "son"}, {"him", "dim"}, {"night", "light"},
        {"tonight", "light"}, {"day", "play"}, {"today", "play"}, {"more", "shore"}, {"evermore", "shore"},
        {"eye", "sky"},
    };
    const std::pair<std::string_view, std::string_view> identical[] = {
        {"one", "everyone"}, {"everyone", "anyone"}, {"no_one", "one"}, {"no_one", "everyone"},
        {"sun", "son"}, {"him", "hymn"}, {"night", "knight"}, {"night", "tonight"}, {"knight", "tonight"},
        {"day", "today"}, {"more", "evermore"}, {"eye", "I"}, {"sun", "sun"},
    };
    const std::pair<std::string_view, std::string_view> other_sounds[] = {
        {"cat", "cut"}, {"day", "sky"}, {"one", "him"},
    };
    for (const auto& [a, b] : rhyme) EXPECT_TRUE(true_rhyme(pronouncer.form(a), pronouncer.form(b))) << a << " / " << b;
    for (const auto& [a, b] : identical) {
        EXPECT_EQ(pronouncer.form(a).rhyme_key, pronouncer.form(b).rhyme_key) << a << " / " << b;
        EXPECT_FALSE(true_rhyme(pronouncer.form(a), pronouncer.form(b))) << a << " / " << b;
    }
    for (const auto& [a, b] : other_sounds) EXPECT_FALSE(true_rhyme(pronouncer.form(a), pronouncer.form(b))) << a << " / " << b;
}

// The known words: pairs that rhyme, pairs that do not, and syllable counts
// no dictionary disputes.
const std::pair<std::string_view, std::string_view> RHYMING[] = {
    {"cat", "hat"},       {"willow", "pillow"}, {"fire", "desire"},
    {"stoped", "hoped"}, {"at_last", "past"}, {"fire", "admire"},
};
// "glove" and "nightingale" have the l of "love" and the g of "gale" just
// before the same tail: one sound twice, by the rule of true_rhyme.
const std::pair<std::string_view, std::string_view> NOT_RHYMING[] = {
    {"love", "glove"}, {"nightingale", "gale"}, {"love", "move"}, {"stoped", "stopped"}, {"cat", "cats"}, {"fire", "fires"}, {"willow", "hat"},
};
const std::pair<std::string_view, int> SYLLABLES[] = {
    {"cat", 1},    {"hat", 1},         {"love", 1},    {"glove", 1},   {"move", 1},      {"willow", 2},
    {"pillow", 2}, {"nightingale", 3}, {"desire", 3},  {"stoped", 1},  {"at_last", 2},   {"at last", 2},
};

void expect_known_words(Pronouncer& pronouncer) {
    for (const auto& [a, b] : RHYMING) {
        const Pronunciation& pa = pronouncer.form(a);
        const Pronunciation& pb = pronouncer.form(b);
        EXPECT_FALSE(pa.rhyme_key.empty()) << a;
        EXPECT_TRUE(true_rhyme(pa, pb)) << a << " / " << b;
    }
    for (const auto& [a, b] : NOT_RHYMING) {
        EXPECT_FALSE(true_rhyme(pronouncer.form(a), pronouncer.form(b))) << a << " / " << b;
    }
    for (const auto& [word, n] : SYLLABLES) {
        EXPECT_TRUE(pronouncer.form(word).known) << word;
        EXPECT_EQ(pronouncer.form(word).syllables, n) << word;
    }
    // "nightingale" rhymes on its last stressed vowel, the secondary stress
    // of "-gale", not on "night".
    EXPECT_EQ(pronouncer.form("nightingale").rhyme_key, "eI l");
    // "fire" is one phoneme of espeak-ng (aI3) and two syllables to a reader.
    EXPECT_EQ(pronouncer.form("fire").syllables, 2);
}

TEST(Pronouncer, KnownWordsFromTheFixedTable) {
    Pronouncer pronouncer(test_phonemes());
    expect_known_words(pronouncer);
    EXPECT_EQ(pronouncer.word("fire").syllables, 2);
    EXPECT_EQ(pronouncer.word("cat").rhyme_key, "a t");
    EXPECT_EQ(pronouncer.word("love").rhyme_key, "V v");
    EXPECT_EQ(pronouncer.word("willow").rhyme_key, "I l oU");
}

// A table source that counts how often it is asked.
class CountingSource final : public PhonemeSource {
  public:
    explicit CountingSource(int& asked) : asked_(asked) {}
    std::optional<std::string> phonemes(std::string_view word) override {
        ++asked_;
        return table_->phonemes(word);
    }

  private:
    int& asked_;
    std::unique_ptr<PhonemeSource> table_ = test_phonemes();
};

TEST(Pronouncer, AsksTheSourceOncePerWordAndPhrasesByTheirWords) {
    int asked = 0;
    Pronouncer pronouncer(std::make_unique<CountingSource>(asked));
    const Pronunciation& first = pronouncer.word("willow");
    const Pronunciation& again = pronouncer.word("willow");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(asked, 1);

    // A phrase asks about each word once, whichever separator it uses, and
    // takes the rhyme of its last word and the syllables of all.
    const Pronunciation& phrase = pronouncer.form("at_last");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(phrase.rhyme_key, pronouncer.word("last").rhyme_key);
    EXPECT_EQ(phrase.syllables, 2);
    EXPECT_EQ(pronouncer.form("at last"), phrase);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(pronouncer.form("at__last_"), phrase);  // empty words between separators count for nothing

    // A phrase with a word the source does not know is not known as a whole.
    EXPECT_FALSE(pronouncer.form("at_nowhere").known);
    EXPECT_TRUE(pronouncer.form("at_nowhere").rhyme_key.empty());
    EXPECT_FALSE(pronouncer.form("").known);
    EXPECT_FALSE(pronouncer.form("_ _").known);
    EXPECT_FALSE(pronouncer.word("zzyzx").known);
    EXPECT_EQ(pronouncer.word("zzyzx").syllables, 0);

    // The code page 437 spelling is the key: "café".
    EXPECT_EQ(pronouncer.word("caf\x82").rhyme_key, "eI");
}

// --- espeak-ng ---------------------------------------------------------------

// The library's data folder on this machine, or nothing.
std::optional<std::filesystem::path> installed_espeak_data() {
    std::error_code ec;
    for (const auto& dir : std::filesystem::directory_iterator("/usr/lib", ec)) {
        const auto data = dir.path() / "espeak-ng-data";
        if (std::filesystem::exists(data / "phontab", ec)) return data;
    }
    if (std::filesystem::exists("/usr/share/espeak-ng-data/phontab", ec)) return "/usr/share/espeak-ng-data";
    return std::nullopt;
}

// First of the library's tests, so that the library has not started when
// the whole program runs (ctest runs each test in a process of its own).
TEST(EspeakPhonemes, FailuresComeBackAsProblemsAndPrintNothing) {
    if (!espeak_built_in()) GTEST_SKIP() << "built without espeak-ng";
    TempDir empty;
    std::filesystem::create_directory(empty.path / "espeak-ng-data");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const PhonemeLoad no_data = load_espeak_phonemes(empty.path.string());
    std::string printed = testing::internal::GetCapturedStdout();
    printed += testing::internal::GetCapturedStderr();
    EXPECT_EQ(no_data.problem, PhonemeLoadProblem::LIBRARY_FAILED);
    EXPECT_FALSE(no_data.source);
    EXPECT_EQ(no_data.message, "cannot start espeak-ng: No such file or directory");
    EXPECT_EQ(printed, "");

    // The phoneme tables without the voices: the library starts, the voice
    // is missing.
    if (const auto data = installed_espeak_data()) {
        TempDir partial;
        const auto folder = partial.path / "espeak-ng-data";
        std::filesystem::create_directory(folder);
        for (const char* file : {"phontab", "phonindex", "phondata", "intonations"}) {
            std::filesystem::copy_file(*data / file, folder / file);
        }
        testing::internal::CaptureStderr();
        const PhonemeLoad no_voice = load_espeak_phonemes(partial.path.string());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(no_voice.problem, PhonemeLoadProblem::NO_VOICE) << no_voice.message;
        EXPECT_FALSE(no_voice.source);
        EXPECT_TRUE(no_voice.message.starts_with("espeak-ng has no voice en-us: ")) << no_voice.message;
    }

    // None of that stops the library from starting on its own data later;
    // once started, it stays on that data.
    {
        PhonemeLoad load = load_espeak_phonemes();
        ASSERT_TRUE(load.source) << load.message;
        EXPECT_EQ(load.source->phonemes("hat"), "h 'a t");
    }
    testing::internal::CaptureStderr();
    const PhonemeLoad other = load_espeak_phonemes(empty.path.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(other.problem, PhonemeLoadProblem::OTHER_DATA);
    EXPECT_FALSE(other.source);
    EXPECT_EQ(other.message, "espeak-ng was started on other data");
    PhonemeLoad load = load_espeak_phonemes();
    ASSERT_TRUE(load.source) << load.message;
}

TEST(EspeakPhonemes, KnownWords) {
    PhonemeLoad load = load_espeak_phonemes();
    if (!espeak_built_in()) {
        EXPECT_EQ(load.problem, PhonemeLoadProblem::NOT_BUILT_IN);
        EXPECT_FALSE(load.source);
        EXPECT_FALSE(load.message.empty());
        EXPECT_EQ(espeak_version(), "");
        GTEST_SKIP() << "built without espeak-ng";
    }
    ASSERT_EQ(load.problem, PhonemeLoadProblem::NONE) << load.message;
    ASSERT_TRUE(load.source);
    EXPECT_FALSE(espeak_version().empty());
    Pronouncer pronouncer(std::move(load.source));
    expect_known_words(pronouncer);
    // The form is spelt in code page 437 and reaches the library as text:
    // "café" ends in the vowel of "day".
    EXPECT_EQ(pronouncer.word("caf\x82").rhyme_key, pronouncer.word("day").rhyme_key);
    EXPECT_EQ(pronouncer.word("caf\x82").syllables, 2);
    // Punctuation makes pauses, not phonemes.
    EXPECT_EQ(pronouncer.word("\"cat\"").rhyme_key, pronouncer.word("cat").rhyme_key);
    EXPECT_EQ(pronouncer.word("\"cat\"").syllables, 1);
}

// The phonemes of every word of the fixed table as this library gives them:
// where the versions agree, the table is what the library says. Only on the
// version the table was taken from.
TEST(EspeakPhonemes, TheFixedTableIsWhatVersion151Says) {
    if (!espeak_built_in() || espeak_version() != "1.51") GTEST_SKIP() << "espeak-ng " << espeak_version();
    PhonemeLoad load = load_espeak_phonemes();
    ASSERT_TRUE(load.source) << load.message;
    for (const auto& [word, phonemes] : TEST_PHONEMES) {
        EXPECT_EQ(load.source->phonemes(word), std::string(phonemes)) << word;
    }
}

TEST(EspeakPhonemes, OneSourceAtATimeAndTheLibraryStartsAgain) {
    if (!espeak_built_in()) GTEST_SKIP() << "built without espeak-ng";
    {
        PhonemeLoad first = load_espeak_phonemes();
        ASSERT_TRUE(first.source) << first.message;
        const PhonemeLoad second = load_espeak_phonemes();
        EXPECT_EQ(second.problem, PhonemeLoadProblem::IN_USE);
        EXPECT_FALSE(second.source);
        EXPECT_EQ(second.message, "espeak-ng is already in use");
        EXPECT_EQ(first.source->phonemes("cat"), "k 'a t");
    }
    PhonemeLoad again = load_espeak_phonemes();
    ASSERT_TRUE(again.source) << again.message;
    EXPECT_FALSE(again.source->phonemes("cat")->empty());
}

}  // namespace
