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
        {"f 'aI3", "aI3", 1, "aI3 is one phoneme, one syllable"},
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

// The known words: pairs that rhyme, pairs that do not, and syllable counts
// no dictionary disputes.
const std::pair<std::string_view, std::string_view> RHYMING[] = {
    {"cat", "hat"},       {"love", "glove"}, {"willow", "pillow"}, {"fire", "desire"},
    {"nightingale", "gale"}, {"stoped", "hoped"}, {"at_last", "past"}, {"fire", "admire"},
};
const std::pair<std::string_view, std::string_view> NOT_RHYMING[] = {
    {"love", "move"}, {"stoped", "stopped"}, {"cat", "cats"}, {"fire", "fires"}, {"willow", "hat"},
};
const std::pair<std::string_view, int> SYLLABLES[] = {
    {"cat", 1},    {"hat", 1},         {"love", 1},    {"glove", 1},   {"move", 1},      {"willow", 2},
    {"pillow", 2}, {"nightingale", 3}, {"desire", 2},  {"stoped", 1},  {"at_last", 2},   {"at last", 2},
};

void expect_known_words(Pronouncer& pronouncer) {
    for (const auto& [a, b] : RHYMING) {
        const Pronunciation& pa = pronouncer.form(a);
        const Pronunciation& pb = pronouncer.form(b);
        EXPECT_FALSE(pa.rhyme_key.empty()) << a;
        EXPECT_EQ(pa.rhyme_key, pb.rhyme_key) << a << " / " << b;
    }
    for (const auto& [a, b] : NOT_RHYMING) {
        EXPECT_NE(pronouncer.form(a).rhyme_key, pronouncer.form(b).rhyme_key) << a << " / " << b;
    }
    for (const auto& [word, n] : SYLLABLES) {
        EXPECT_TRUE(pronouncer.form(word).known) << word;
        EXPECT_EQ(pronouncer.form(word).syllables, n) << word;
    }
    // "nightingale" rhymes on its last stressed vowel, the secondary stress
    // of "-gale", so it rhymes with "gale" and not with "night".
    EXPECT_EQ(pronouncer.form("nightingale").rhyme_key, "eI l");
    // "fire" is one syllable or two by dictionary; espeak-ng 1.51 makes it
    // one phoneme (aI3) and so one syllable. Either way it is not three.
    EXPECT_GE(pronouncer.form("fire").syllables, 1);
    EXPECT_LE(pronouncer.form("fire").syllables, 2);
}

TEST(Pronouncer, KnownWordsFromTheFixedTable) {
    Pronouncer pronouncer(test_phonemes());
    expect_known_words(pronouncer);
    EXPECT_EQ(pronouncer.word("fire").syllables, 1);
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
