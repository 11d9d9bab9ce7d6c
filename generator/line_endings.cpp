// Which words can end a line, read off the line pattern, and which of them
// rhyme with no other.
#include "generator/line_endings.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <unordered_map>

#include "base/ascii_case.h"
#include "generator/inflection.h"

namespace {

// The last word of a form that may be a phrase, as the line's last word is
// looked up.
std::string_view last_word(std::string_view form) {
    // The returned view points into the text of `form`, so that text must outlive it. A form
    // ending in a blank gives an empty word, which line_endings skips.
    const std::size_t blank = form.find_last_of(' ');
    return word_core(blank == std::string_view::npos ? form : form.substr(blank + 1));
}

// The words a category's picks can give: the valid loaded words, then the
// temporary words.
std::vector<std::string_view> category_words(const Category& category) {
    std::vector<std::string_view> words;
    for (int i = 0; i < loaded_word_count(category); ++i) words.push_back(loaded_word(category, i));
    // A negative count gives no temporary words, and one above MAX_TEMP_WORDS stops there.
    const int temp_count = std::clamp<int>(category.temp_count, 0, MAX_TEMP_WORDS);
    for (int i = 0; i < temp_count; ++i) words.push_back(category.temp_words[static_cast<std::size_t>(i)].view());
    return words;
}

}  // namespace

std::string inflected(std::string_view word, EndingAsked ending) {
    PhraseSlot slot;
    // assign holds the text in the slot without a record, so add_ending appends letters at once
    // instead of storing a code. For "love", S gives "loves", ED "loved", and ING drops the e
    // first and gives "loving".
    slot.assign(word);
    switch (ending) {
        case EndingAsked::BARE: break;
        case EndingAsked::S: add_s(slot); break;
        case EndingAsked::ED: add_ed(slot); break;
        case EndingAsked::ING: add_ing(slot); break;
        case EndingAsked::POSSESSIVE: add_possessive(slot); break;
    }
    return slot.text();
}

std::string_view word_core(std::string_view token) {
    constexpr std::string_view MARKS = " \",?!";
    const std::size_t first = token.find_first_not_of(MARKS);
    // A token made up of marks alone has no core; past this test, find_last_not_of must find a
    // character. For "moon," with its comma, first is 0 and last is 3, so the core has 4
    // characters. Marks inside a word stay.
    if (first == std::string_view::npos) return {};
    const std::size_t last = token.find_last_not_of(MARKS);
    return token.substr(first, last - first + 1);
}

bool same_word(std::string_view a, std::string_view b) {
    return same_text_nocase(a, b);
}

std::vector<LineEnding> line_endings(const Vocabulary& vocab) {
    std::vector<LineEnding> out;
    // The category is part of the key, so a word held by two categories is listed under both,
    // while a word repeated within one adds its forms once.
    std::set<std::tuple<CategoryId, std::string_view, std::string>> seen;
    for (const CategoryEndings& entry : LINE_ENDING_CATEGORIES) {
        const Category& cat = category(vocab, entry.category);
        for (const std::string_view word : category_words(cat)) {
            if (word.empty()) continue;
            // `e` is both the index into `endings` and the EndingAsked value, so the order of the
            // two must agree.
            for (std::size_t e = 0; e < entry.endings.size(); ++e) {
                if (!entry.endings[e]) continue;
                // The copy into a string is made before the temporary that inflected returns is
                // destroyed; keeping the view itself would leave it dangling.
                const std::string form(last_word(inflected(word, static_cast<EndingAsked>(e))));
                if (form.empty() || !seen.emplace(entry.category, word, form).second) continue;
                out.push_back({entry.category, std::string(word), form});
            }
        }
    }
    return out;
}

// Groups all forms by rhyme key, marks the words that meet another word with another onset in some
// group, then counts the unmarked ones by category.
RhymeCheck check_rhymes(const Vocabulary& vocab, Pronouncer& pronouncer) {
    struct Sounding {
        std::string word;
        std::string onset;
    };
    const std::vector<LineEnding> endings = line_endings(vocab);
    std::unordered_map<std::string, std::vector<Sounding>> by_key;
    std::vector<std::string> keys;  // in the order first met
    for (const LineEnding& ending : endings) {
        const Pronunciation& p = pronouncer.word(ending.form);
        // A form without a key joins no group, but its word can still rhyme through another of its
        // forms.
        if (p.rhyme_key.empty()) continue;
        auto [at, added] = by_key.try_emplace(p.rhyme_key);
        if (added) keys.push_back(p.rhyme_key);
        at->second.push_back({ascii_lower_text(ending.word), p.onset});
    }
    // A word rhymes when one of its forms has another word of its key, with
    // another onset, beside it.
    std::set<std::string> rhymed;
    RhymeCheck check;
    for (const std::string& key : keys) {
        const std::vector<Sounding>& words = by_key[key];
        bool any_true = false;
        std::set<std::string> distinct;
        for (const Sounding& a : words) {
            distinct.insert(a.word);
            for (const Sounding& b : words) {
                // Words with onsets b, b and k under one key all count as rhymed, since each b
                // differs from k; with only the two b words, the group is an identical rhyme. Each
                // pair is met in both orders, so marking `a` is enough.
                if (a.word == b.word || a.onset == b.onset) continue;
                rhymed.insert(a.word);
                any_true = true;
            }
        }
        // The std::set gives the words in sorted order, so groups of the same words compare equal
        // whatever order their forms came in.
        std::vector<std::string> set(distinct.begin(), distinct.end());
        if (!any_true && set.size() >= 2 &&
            std::find(check.identical_only.begin(), check.identical_only.end(), set) == check.identical_only.end())
            check.identical_only.push_back(std::move(set));  // once for the forms of the same words
    }
    for (const CategoryEndings& entry : LINE_ENDING_CATEGORIES) {
        RhymeCheck::CategoryCount count;
        count.category = entry.category;
        std::set<std::string> seen;
        for (const LineEnding& ending : endings) {
            // `endings` has an entry for each form, so only the first entry of a word in this
            // category is counted, ignoring case.
            if (ending.category != entry.category || !seen.insert(ascii_lower_text(ending.word)).second)
                continue;
            ++count.words;
            // `rhymed` holds lower-case text without a category: a word that rhymes as a noun is
            // not reported as an unrhymed verb either.
            if (rhymed.count(ascii_lower_text(ending.word)) == 0) count.unrhymed.push_back(ending.word);
        }
        check.categories.push_back(std::move(count));
    }
    return check;
}
