// Checks the bundled word files against the letter rules of the generator's
// endings, which are blind: "s"/"es", "d"/"ed", "ing" with a dropped final e,
// "'s", and nothing else (no doubled consonants, no y to i, no irregular forms).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "vocab/word_file_reader.h"

namespace fs = std::filesystem;

namespace {

// Built from the source directory fixed at compile time, so the tests find the words from whatever
// directory they are run in.
const fs::path words_dir = fs::path(VERSIFIER_SOURCE_DIR) / "words";

// Leaves y out; the callers decide for themselves how to treat it.
bool vowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}
// The length test comes first because the subtraction would wrap around for a tail longer than the
// text.
bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
// Without a space, find_last_of returns npos, and adding 1 wraps to 0, so a single word comes back
// whole. "cup of tea" gives "tea".
std::string last_word(const std::string& phrase) {
    return phrase.substr(phrase.find_last_of(' ') + 1);
}

// Estimates syllables by counting runs of vowels. A y counts as a vowel except as the first
// letter, so "play" has one group (a and y together) and "visit" has two.
int vowel_groups(std::string_view w) {
    int groups = 0;
    bool in = false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const bool v = vowel(w[i]) || (w[i] == 'y' && i > 0);
        if (v && !in) ++groups;
        in = v;
    }
    return groups;
}

// Why a verb's endings would come out wrong, or "" when they come out right.
std::string verb_fault(const std::string& word) {
    static const std::set<std::string> irregular{
        "arise",  "awake",   "be",       "bear",   "beat",       "become", "begin",  "bend",   "bet",
        "bind",   "bite",    "bleed",    "blow",   "break",      "breed",  "bring",  "build",  "burst",
        "buy",    "cast",    "catch",    "choose", "cling",      "come",   "cost",   "creep",  "cut",
        "deal",   "dig",     "dive",     "do",     "draw",       "drink",  "drive",  "dwell",  "eat",
        "fall",   "feed",    "feel",     "fight",  "find",       "flee",   "fling",  "fly",    "forbid",
        "forget", "forgive", "forsake",  "freeze", "get",        "give",   "go",     "grind",  "grow",
        "hang",   "have",    "hear",     "hide",   "hit",        "hold",   "hurt",   "keep",   "kneel",
        "know",   "lay",     "lead",     "leap",   "leave",      "lend",   "let",    "lie",    "light",
        "lose",   "make",    "mean",     "meet",   "overcome",   "pay",    "put",    "quit",   "read",
        "rend",   "ride",    "ring",     "rise",   "run",        "say",    "see",    "seek",   "sell",
        "send",   "set",     "sew",      "shake",  "shed",       "shine",  "shoot",  "show",   "shrink",
        "shut",   "sing",    "sink",     "sit",    "slay",       "sleep",  "slide",  "sling",  "slink",
        "sow",    "speak",   "speed",    "spend",  "spin",       "spit",   "split",  "spread", "spring",
        "stand",  "steal",   "stick",    "sting",  "stink",      "stride", "strike", "string", "strive",
        "swear",  "sweep",   "swell",    "swim",   "swing",      "take",   "teach",  "tear",   "tell",
        "think",  "throw",   "thrust",   "tread",  "understand", "wake",   "wear",   "weave",  "weep",
        "win",    "wind",    "withdraw", "wring",  "write"};
    // Verbs of more than one syllable stressed on the last, which double their consonant
    // ("admitted"). Some end like unstressed verbs, so spelling alone cannot tell them apart and
    // they have to be listed.
    static const std::set<std::string> stressed_last{
        "abet",   "abhor",   "acquit", "admit",  "beget",    "befit",   "commit", "compel", "concur",
        "confer", "control", "debar",  "defer",  "demur",    "deter",   "dispel", "emit",   "enrol",
        "equip",  "excel",   "expel",  "extol",  "impel",    "incur",   "infer",  "inter",  "occur",
        "omit",   "outwit",  "patrol", "permit", "prefer",   "propel",  "rebel",  "recur",  "refer",
        "regret", "remit",   "repel",  "submit", "transfer", "transmit"};
    // Final letter pairs that usually carry no stress, as in "open" or "travel", where the
    // consonant stays single.
    static const std::set<std::string> unstressed_endings{"en", "er", "on", "om", "or",
                                                          "el", "al", "et", "it", "ur"};

    // Turns away phrases such as "look up" because of the space, and empty input, so that back()
    // below has a letter to read.
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return "not one lower-case word";
    // The empty prefix tests the word itself; the others catch compounds, as "re" leaves "write"
    // from "rewrite", which the list need not repeat.
    for (const char* prefix :
         {"", "be", "for", "fore", "mis", "out", "over", "re", "un", "under", "up", "with"}) {
        if (word.starts_with(prefix) && irregular.count(word.substr(std::string_view(prefix).size())))
            return "irregular";
    }
    const char last = word.back();
    if (last == 'y' && !vowel(word[word.size() - 2])) return "consonant and y";
    // Dropping the final e before "ing" would turn "tie" into "tiing".
    if (ends_with(word, "ie") || ends_with(word, "oe") || ends_with(word, "ye")) return "ends in ie/oe/ye";
    // The blind endings do not fit these: "panic" needs "panicked" and "go" needs "goes".
    if (last == 'c' || last == 'x' || last == 'z' || last == 'o' || last == 'j')
        return "needs another ending";
    // "sigh" takes a plain s, while verbs in "sh" or "ch" do take "es" and pass.
    if (last == 'h' && !ends_with(word, "sh") && !ends_with(word, "ch")) return "h that takes s, not es";
    std::string w = word;
    // The u of "qu" is not a vowel sound, so it is removed before the letters are judged. "equip"
    // becomes "eqip", whose last three letters are then consonant, vowel, consonant. Each pass
    // removes a letter, so the loop ends.
    for (std::size_t q = w.find("qu"); q != std::string::npos; q = w.find("qu")) w.erase(q + 1, 1);
    const std::size_t n = w.size();
    // True when the word ends in consonant, vowel, consonant, the pattern that doubles: "stop"
    // fits, but "dream" has two vowels before its m. A final w or y does not double, and x was
    // turned away above. The length test keeps the indexes in range.
    const bool cvc = n >= 3 && !vowel(w[n - 1]) && w[n - 1] != 'w' && w[n - 1] != 'y' && vowel(w[n - 2]) &&
                     !vowel(w[n - 3]);
    if (cvc && vowel_groups(w) == 1) return "would double its last consonant";
    // With more syllables the stress decides. "visit" passes on its "it"; "admit" has the same
    // ending but is listed as stressed; "unwrap" fails because "ap" is not among the unstressed
    // endings. The list is searched with word, not w, which has lost the u of "equip" and
    // "acquit".
    if (cvc && (!unstressed_endings.count(w.substr(n - 2)) || stressed_last.count(word)))
        return "would double its last consonant";
    return {};
}

// Says why adding a plain plural ending would give a wrong word, or returns "" when it would not.
// The ending lands on the last word, so mostly that word is judged: "ice cream" passes because of
// "cream".
std::string noun_fault(const std::string& phrase) {
    static const std::set<std::string> irregular{
        "man",    "woman", "child", "foot",  "tooth",    "goose",   "mouse",  "louse", "ox",    "sheep",
        "deer",   "fish",  "moose", "die",   "person",   "cactus",  "fungus", "index", "thief", "hoof",
        "salmon", "trout", "swine", "bison", "aircraft", "species", "series", "datum", "medium"};
    const std::string word = last_word(phrase);
    // Unlike verbs, nouns may contain a hyphen.
    if (word.empty() ||
        !std::all_of(word.begin(), word.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
        return "last word not lower case";
    if (irregular.count(word)) return "irregular plural";
    // Catches compounds such as "fisherman" without listing them; "human" is the exception, with
    // the plural "humans".
    if (ends_with(word, "man") && word != "human") return "irregular plural (-men)";
    // Looks at the whole phrase, because "tea" alone would pass and "cup of tea" would become "cup
    // of teas".
    if (phrase.find(" of ") != std::string::npos) return "plural would land after 'of'";
    const char last = word.back();
    if (last == 'y' && !vowel(word[word.size() - 2])) return "consonant and y";
    if (last == 'x' || last == 'z') return "takes es";
    // Nouns in consonant and o that take a plain s all the same; others, such as "hero", are
    // refused.
    static const std::set<std::string> plain_o{"piano", "solo", "cello", "photo", "memo", "kilo", "halo"};
    if (last == 'o' && !vowel(word[word.size() - 2]) && !plain_o.count(word))
        return "consonant and o takes es";
    if (last == 'h' && !ends_with(word, "sh") && !ends_with(word, "ch")) return "h that takes s, not es";
    // "leaf" and "knife" change to -ves, while "cliff", "roof" and "grief" do not. "thief" and
    // "hoof" share the allowed endings, so they depend on the irregular list above.
    if (ends_with(word, "fe") ||
        (last == 'f' && !ends_with(word, "ff") && !ends_with(word, "oof") && !ends_with(word, "ief")))
        return "f or fe plural";
    if (ends_with(word, "sis")) return "plural in -ses";
    return {};
}

// The file name travels with the words so that a failed check can say which file to mend.
struct Loaded {
    std::string name;
    std::vector<std::string> words;
};

// Reads one category's bundled file through the program's own reader. EXPECT is used because
// ASSERT cannot appear in a function that returns a value; a file that does not open records a
// failure and yields an empty list.
Loaded load(CategoryId id) {
    Category cat;
    cat.file.assign(category_default_file(id));
    // The default file names are relative, so the current directory has to be the words directory
    // before the file is opened.
    ScopedCurrentDir cwd(words_dir);
    WordFileOpen opened = try_open_word_file(cat);
    EXPECT_NE(opened.stream, nullptr) << cat.file.view();
    if (!opened.stream) return {};
    load_word_file(opened.stream.get(), cat);
    return {std::string(cat.file.view()), cat.words.to_vector()};
}

TEST(BundledWords, EveryFileLoadsWholeWithCleanWords) {
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        const auto id = static_cast<CategoryId>(i);
        const std::string file(category_default_file(id));
        // Split the raw bytes independently of the reader: nothing may be cut.
        const std::string bytes = read_file_bytes(words_dir / file);
        std::vector<std::string> raw;
        std::string current;
        // The added newline ends the last word even when the file does not finish with one.
        for (char c : bytes + "\n") {
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
                if (!current.empty()) raw.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        ASSERT_GE(raw.size(), 4u) << file;
        EXPECT_LE(raw.size(), static_cast<std::size_t>(MAX_LOADED_WORDS)) << file;
        const Loaded loaded = load(id);
        // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(loaded.words.size(), raw.size()) << file;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            const std::string& w = raw[k];
            EXPECT_LE(w.size(), 29u) << file << ": " << w;
            EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return c >= 0x21 && c <= 0x7e; }))
                << file << ": " << w;
            // Underscores stand for spaces, so one at either end or two in a row would leave stray
            // blanks in the loaded word.
            EXPECT_NE(w.front(), '_') << file << ": " << w;
            EXPECT_NE(w.back(), '_') << file << ": " << w;
            EXPECT_EQ(w.find("__"), std::string::npos) << file << ": " << w;
            // The reader is expected to hand "ice_cream" over as "ice cream", in the same position
            // as in the file.
            std::string spaced = w;
            std::replace(spaced.begin(), spaced.end(), '_', ' ');
            EXPECT_EQ(loaded.words[k], spaced);
        }
    }
}

TEST(BundledWords, OpenClassesHaveNoDuplicatesAndRichLists) {
    const struct {
        CategoryId id;
        std::size_t at_least;
    } open_classes[] = {{CategoryId::NOUNS, 250},        {CategoryId::ADJECTIVES, 200},
                        {CategoryId::ACTIVE_VERBS, 100}, {CategoryId::OBJ_VERBS, 100},
                        {CategoryId::PREP_VERBS, 100},   {CategoryId::ADVERBS, 100}};
    for (const auto& c : open_classes) {
        const Loaded loaded = load(c.id);
        EXPECT_GE(loaded.words.size(), c.at_least) << loaded.name;
        // insert reports false in second when the word is already there, which names the exact
        // duplicate.
        std::set<std::string> seen;
        for (const std::string& w : loaded.words)
            EXPECT_TRUE(seen.insert(w).second) << loaded.name << ": " << w;
    }
}

TEST(BundledWords, VerbsComeOutRightUnderTheEndings) {
    for (CategoryId id : {CategoryId::ACTIVE_VERBS, CategoryId::OBJ_VERBS, CategoryId::PREP_VERBS}) {
        const Loaded loaded = load(id);
        for (const std::string& w : loaded.words) EXPECT_EQ(verb_fault(w), "") << loaded.name << ": " << w;
    }
}

TEST(BundledWords, NounsTakeAPlainPlural) {
    const Loaded loaded = load(CategoryId::NOUNS);
    for (const std::string& w : loaded.words) EXPECT_EQ(noun_fault(w), "") << w;
}

// The checks catch the words they are meant to catch.
TEST(BundledWords, TheChecksRejectWrongWords) {
    // Between them these reach the different refusals: "hum" is a single syllable, "admit" is
    // listed as stressed, "unwrap" has an ending not known as unstressed, and "look up" is two
    // words.
    for (const char* bad : {"cry", "stop", "hum", "tie", "go", "box", "panic", "sigh", "begin", "run",
                            "admit", "occur", "unwrap", "understand", "look up", "quit", "wrap"})
        EXPECT_NE(verb_fault(bad), "") << bad;
    // "open", "wander", "visit", "whisper", "travel" and "murmur" all end in consonant, vowel,
    // consonant and pass only through their unstressed endings.
    for (const char* good : {"walk", "love", "kiss", "church", "play", "open", "wander", "visit", "free",
                             "whisper", "travel", "murmur", "rescue", "quench", "dream"})
        EXPECT_EQ(verb_fault(good), "") << good;
    for (const char* bad : {"city", "fox", "leaf", "knife", "child", "fisherman", "hero", "path", "crisis",
                            "cup of tea", "mouse", "thief"})
        EXPECT_NE(noun_fault(bad), "") << bad;
    for (const char* good :
         {"river", "day", "church", "glass", "roof", "cliff", "piano", "human", "ice cream", "grief", "plum"})
        EXPECT_EQ(noun_fault(good), "") << good;
}

TEST(BundledWords, ClosedClassesFitEveryNeighbour) {
    // Articles stand before any modifier or noun: "a" and "an" fit only some.
    for (CategoryId id : {CategoryId::GENERAL_ARTICLES, CategoryId::SINGULAR_ARTICLES}) {
        // Binding to a member of the returned temporary keeps the whole Loaded alive for the
        // length of the loop.
        for (const std::string& w : load(id).words) {
            EXPECT_NE(w, "a");
            EXPECT_NE(w, "an");
        }
    }
    // The auxiliary stands before an "-ing" verb, or, in a line cut short,
    // before a modifier or an object pronoun, with subjects of every person.
    for (const std::string& w : load(CategoryId::PASSIVE_VERBS).words) {
        // Only the last word matters, so a longer auxiliary such as "will have been" would pass.
        const std::string last = last_word(w);
        EXPECT_TRUE(last == "be" || last == "been") << w;
    }
}

const std::set<std::string> reflexive_pronouns{"myself",     "yourself", "himself",    "herself", "itself",
                                                "ourselves",  "yourselves", "themselves", "oneself"};

// The words of a text: its runs of letters, in lower case.
std::vector<std::string> letter_runs(std::string_view text) {
    std::vector<std::string> runs;
    std::string current;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Setting bit 0x20 lowers an ASCII capital, 'H' (0x48) becoming 'h' (0x68), and leaves
            // small letters alone. It is right only for letters, which the condition ensures.
            current += static_cast<char>(c | 0x20);
        } else if (!current.empty()) {
            runs.push_back(current);
            current.clear();
        }
    }
    // A text that ends in a letter has no separator to close its last run.
    if (!current.empty()) runs.push_back(current);
    return runs;
}

// A reflexive pronoun agrees with its subject, which the generator never
// arranges ("she wrestles myself").
TEST(BundledWords, NoWordIsAReflexivePronoun) {
    // Tests the splitter first: capitals and quotation marks must not hide a pronoun, and an
    // apostrophe divides a word.
    EXPECT_EQ(letter_runs("Him, \"THEMSELVES\" it's"), (std::vector<std::string>{"him", "themselves", "it", "s"}));
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        const Loaded loaded = load(static_cast<CategoryId>(i));
        for (const std::string& w : loaded.words) {
            // Entries can be phrases, so each part is looked up separately.
            for (const std::string& part : letter_runs(w)) {
                EXPECT_EQ(reflexive_pronouns.count(part), 0u) << loaded.name << ": " << w;
            }
        }
    }
}

TEST(BundledWords, AHundredThousandPrintedLinesHoldNoReflexivePronoun) {
    TempDir out;
    const fs::path lines = out.path / "lines.txt";
    // Runs the real program from the words directory, where it can find the files by their
    // relative names. The quotes keep paths with spaces in one piece, and the seed is fixed so
    // that a failure can be repeated.
    const std::string command = "cd '" + words_dir.string() + "' && '" + VERSIFIER_BINARY +
                                "' --print 100000 --seed 15 > '" + lines.string() + "'";
    // system returns a wait status, not the exit code, so WIFEXITED has to be checked before
    // WEXITSTATUS means anything.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    const std::string text = read_file_bytes(lines);
    // Guards against an empty or shortened output, in which finding no pronoun would prove
    // nothing.
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 100000);
    std::set<std::string> found;
    for (const std::string& word : letter_runs(text)) {
        if (reflexive_pronouns.count(word)) found.insert(word);
    }
    // The message is built only when the check fails, so begin() is not dereferenced on an empty
    // set.
    EXPECT_TRUE(found.empty()) << *found.begin() << " and " << found.size() - 1 << " more";
}

}  // namespace
