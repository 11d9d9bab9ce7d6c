// Rhyme keys and syllable counts from phonemes, the fixed-table phoneme
// source, and the Pronouncer's memory of forms.
#include "vocab/pronunciation.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char PRIMARY_STRESS = '\'';
constexpr char SECONDARY_STRESS = ',';
// A syllable's stress in Pronunciation::stresses.
constexpr char PRIMARY = '1';
constexpr char SECONDARY = '2';
constexpr char UNSTRESSED = '0';

bool is_stress_mark(char c) {
    return c == PRIMARY_STRESS || c == SECONDARY_STRESS;
}

// The first character of every vowel name of espeak-ng's English: a, e, i,
// o, u and their capitals, V (the vowel of "love"), 0 (of "lot"), 3 (of
// "bird" and of unstressed "-er"), @ (schwa, and @L, a syllabic l). No
// consonant name starts with one of them.
constexpr std::string_view VOWEL_STARTS = "aeiouAEIOUV03@";

// One phoneme name of a phoneme string, with the stress the marks in front
// of it give (UNSTRESSED without one).
struct Phoneme {
    std::string_view name;
    char stress = UNSTRESSED;
};

std::vector<Phoneme> split_phonemes(std::string_view phonemes) {
    std::vector<Phoneme> out;
    std::size_t at = 0;
    while (at < phonemes.size()) {
        const std::size_t end = std::min(phonemes.find(' ', at), phonemes.size());
        std::string_view name = phonemes.substr(at, end - at);
        at = end + 1;
        char stress = UNSTRESSED;
        while (!name.empty() && is_stress_mark(name.front())) {
            if (stress != PRIMARY) stress = name.front() == PRIMARY_STRESS ? PRIMARY : SECONDARY;
            name.remove_prefix(1);
        }
        if (!name.empty()) out.push_back({name, stress});
    }
    return out;
}

// The phonemes from `from` to the end, names only, one blank between.
std::string join_names(const std::vector<Phoneme>& phonemes, std::size_t from) {
    std::string key;
    for (std::size_t k = from; k < phonemes.size(); ++k) {
        if (!key.empty()) key += ' ';
        key += phonemes[k].name;
    }
    return key;
}

// The words of a form: blanks and underscores separate them.
std::vector<std::string_view> form_words(std::string_view form) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at <= form.size()) {
        const std::size_t end = std::min(form.find_first_of(" _", at), form.size());
        if (end > at) words.push_back(form.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// --- Syllables as a reader counts them ------------------------------------------
//
// espeak-ng's phonemes are made for speech, and a few of its names and
// sequences count otherwise than a reader hears the word. Each correction
// below names the words it is for.

bool is_name(const std::vector<Phoneme>& names, std::size_t k, std::string_view name) {
    return k < names.size() && names[k].name == name;
}

bool is_sibilant(std::string_view name) {
    return name == "s" || name == "z" || name == "S" || name == "Z" || name == "tS" || name == "dZ";
}

// "cage's", "village's": the library joins the "'s" of a possessive to a
// final sibilant without the vowel between ("dZ z"); a reader says it
// ("dZ I2 z"), so it is put in, for the count and the rhyme key alike.
void separate_final_sibilants(std::vector<Phoneme>& names) {
    const std::size_t n = names.size();
    if (n >= 2 && is_sibilant(names[n - 1].name) && is_sibilant(names[n - 2].name)) {
        names.insert(names.end() - 1, Phoneme{"I2", UNSTRESSED});
    }
}

// How many syllables a reader hears in the vowel names[k].
int syllables_heard(const std::vector<Phoneme>& names, std::size_t k) {
    const std::string_view name = names[k].name;
    // A diphthong and a schwa in one name: "fire" (aI3), "lion", "quiet"
    // (aI@), "hour" (aU@) are two syllables.
    if (name == "aI@" || name == "aI3" || name == "aU@") return 2;
    // A syllabic l before "-ing" joins it: "whistling" (s @L I2 N),
    // "tangling" (g @- l I2 N) are two syllables, as "sparkling" is.
    const bool ing_follows = [&] {
        const std::size_t at = name == "@-" && is_name(names, k + 1, "l") ? k + 2 : k + 1;
        return (is_name(names, at, "I2") || is_name(names, at, "I")) && is_name(names, at + 1, "N");
    }();
    if ((name == "@L" || (name == "@-" && is_name(names, k + 1, "l"))) && ing_follows) return 0;
    // "radiant", "furious", "champion" (d i@ n t): an unstressed i@ after a
    // consonant is two syllables, and so is a final one ("idea"); after n or
    // l it is the glide of "onion" and "million".
    if (name == "i@") {
        const bool last = k + 1 == names.size();
        const bool glide = k > 0 && (names[k - 1].name == "n" || names[k - 1].name == "l");
        const bool after_consonant = k > 0 && !is_vowel_phoneme(names[k - 1].name);
        if (last || (names[k].stress == UNSTRESSED && after_consonant && !glide)) return 2;
    }
    // "canyon" (n I ; @ n): the I before the palatal mark is the glide y.
    if (name == "I" && is_name(names, k + 1, ";")) return 0;
    // "cruelly" (u: @ l i): the schwa between the long u and "-ly" is not
    // heard; "cruel" keeps it.
    if (name == "@" && k > 0 && names[k - 1].name == "u:" && is_name(names, k + 1, "l") && is_name(names, k + 2, "i") &&
        k + 3 == names.size()) {
        return 0;
    }
    return 1;
}

class TablePhonemes final : public PhonemeSource {
  public:
    explicit TablePhonemes(std::span<const PhonemeEntry> table) {
        for (const auto& [word, phonemes] : table) table_.emplace(std::string(word), std::string(phonemes));
    }
    std::optional<std::string> phonemes(std::string_view word) override {
        const auto found = table_.find(std::string(word));
        if (found == table_.end()) return std::nullopt;
        return found->second;
    }

  private:
    std::unordered_map<std::string, std::string> table_;
};

}  // namespace

bool is_vowel_phoneme(std::string_view name) {
    if (name.empty()) return false;
    if (VOWEL_STARTS.find(name.front()) != std::string_view::npos) return true;
    // A syllabic n, m or l ("button": b 'V ? n-); "r-" is the linking r of
    // "anchoring", no syllable.
    return name.size() == 2 && name[1] == '-' && (name[0] == 'n' || name[0] == 'm' || name[0] == 'l');
}

Pronunciation pronunciation_from_phonemes(std::string_view phonemes) {
    std::vector<Phoneme> names = split_phonemes(phonemes);
    separate_final_sibilants(names);
    Pronunciation p;
    p.known = true;
    std::optional<std::size_t> last_vowel;
    std::optional<std::size_t> last_stressed;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (!is_vowel_phoneme(names[k].name)) continue;
        const int heard = syllables_heard(names, k);
        p.syllables += heard;
        // The vowel's stress is on its first syllable; a second one heard is
        // the unstressed schwa after it.
        if (heard > 0) p.stresses.push_back(names[k].stress);
        if (heard > 1) p.stresses.append(static_cast<std::size_t>(heard - 1), UNSTRESSED);
        last_vowel = k;
        if (names[k].stress != UNSTRESSED) last_stressed = k;
    }
    // An unstressed word ("it", "her") rhymes from its last vowel.
    const std::optional<std::size_t> from = last_stressed ? last_stressed : last_vowel;
    if (from) {
        p.rhyme_key = join_names(names, *from);
        if (*from > 0) p.onset = std::string(names[*from - 1].name);
    }
    return p;
}

bool true_rhyme(const Pronunciation& a, const Pronunciation& b) {
    return !a.rhyme_key.empty() && a.rhyme_key == b.rhyme_key && a.onset != b.onset;
}

std::unique_ptr<PhonemeSource> make_table_phonemes(std::span<const PhonemeEntry> table) {
    return std::make_unique<TablePhonemes>(table);
}

Pronouncer::Pronouncer(std::unique_ptr<PhonemeSource> source) : source_(std::move(source)) {}

const Pronunciation& Pronouncer::word(std::string_view word) {
    if (const auto found = words_.find(word); found != words_.end()) return found->second;
    Pronunciation p;
    if (source_ && !word.empty()) {
        if (const std::optional<std::string> phonemes = source_->phonemes(word)) {
            p = pronunciation_from_phonemes(*phonemes);
        }
    }
    return words_.emplace(std::string(word), std::move(p)).first->second;
}

const Pronunciation& Pronouncer::form(std::string_view form) {
    if (form.find_first_of(" _") == std::string_view::npos) return word(form);
    if (const auto found = forms_.find(form); found != forms_.end()) return found->second;
    const std::vector<std::string_view> words = form_words(form);
    Pronunciation p;
    p.known = !words.empty();
    for (const std::string_view w : words) {
        const Pronunciation& each = word(w);
        p.known = p.known && each.known;
        p.syllables += each.syllables;
        p.stresses += each.stresses;
    }
    if (p.known) {
        p.rhyme_key = word(words.back()).rhyme_key;
        p.onset = word(words.back()).onset;
    } else {
        p = Pronunciation{};
    }
    return forms_.emplace(std::string(form), std::move(p)).first->second;
}
