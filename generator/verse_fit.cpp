// Rhyme schemes and syllable ranges, the line-ending forms of a run, and the
// composition of lines that fit them (the method is told in verse_fit.h).
#include "generator/verse_fit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "base/ascii_case.h"
#include "base/counted.h"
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

std::string_view last_word_of(std::string_view line) {
    std::string_view last;
    const std::size_t end = line.find_last_not_of(" \",?!");
    if (end == std::string_view::npos) return last;
    const std::size_t blank = line.find_last_of(' ', end);
    const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
    return word_core(line.substr(start, end + 1 - start));
}

// The syllables of the line's words; nothing when one of them is not known.
std::optional<int> line_syllables(std::string_view line, Pronouncer& pronouncer) {
    int total = 0;
    bool known = true;
    for_each_word_core(line, [&](std::string_view word) {
        const Pronunciation& p = pronouncer.form(word);
        known = known && p.known;
        total += p.syllables;
        return true;
    });
    if (!known) return std::nullopt;
    return total;
}

int id_of(const std::unordered_map<std::string, int>& ids, const std::string& name) {
    const auto found = ids.find(name);
    return found == ids.end() ? -1 : found->second;
}

int intern(std::vector<std::string>& names, std::unordered_map<std::string, int>& ids, const std::string& name) {
    const auto [at, added] = ids.emplace(name, static_cast<int>(names.size()));
    if (added) names.push_back(name);
    return at->second;
}

bool contains(const std::vector<int>& list, int item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool contains_text(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

EndingAsked ending_asked(Ending ending) {
    switch (ending) {
        case Ending::S:
        case Ending::ES: return EndingAsked::S;
        case Ending::D:
        case Ending::ED: return EndingAsked::ED;
        case Ending::ING:
        case Ending::E_ING: return EndingAsked::ING;
        case Ending::POSSESSIVE: return EndingAsked::POSSESSIVE;
        case Ending::NOTHING:
        case Ending::NONE: break;
    }
    return EndingAsked::BARE;
}

// How many candidates a line takes for the best one when no form can fit.
constexpr int HOPELESS_CANDIDATES = 1000;

// Where the counts by syllables keep the forms whose syllables are not known.
constexpr std::size_t UNKNOWN_SYLLABLES = MAX_SYLLABLES + 1;

std::size_t syllable_bucket(int syllables) {
    return syllables < 0 || syllables > MAX_SYLLABLES ? UNKNOWN_SYLLABLES : static_cast<std::size_t>(syllables);
}

// Whether a form of this many syllables can end a line of the range.
bool can_end_in_range(const std::optional<SyllableRange>& range, int syllables) {
    if (!range) return true;
    return syllables >= 0 && syllables + MIN_REST_SYLLABLES <= range->high;
}

// The partners of a form with a key: other vocabulary words with a form of
// its key that ends lines often enough and fits the range, counted by their
// onsets, each other than its own; forms `left_out` tells are not counted.
template <typename LeftOut>
int partners_of(const EndForms& ends, const EndForm& form, const std::optional<SyllableRange>& range, LeftOut left_out) {
    std::vector<int> onsets;
    for (const std::size_t g : ends.forms_of_key[static_cast<std::size_t>(form.key)]) {
        const EndForm& other = ends.forms[g];
        if (other.word == form.word || other.last_word == form.last_word || other.onset == form.onset) continue;
        if (!other.reachable || !can_end_in_range(range, other.syllables) || contains(onsets, other.onset) ||
            left_out(other))
            continue;
        onsets.push_back(other.onset);
    }
    return static_cast<int>(onsets.size());
}

// The partners of every form.
void count_partners(EndForms& ends, const std::optional<SyllableRange>& range) {
    for (EndForm& form : ends.forms) {
        if (form.key >= 0) form.partners = partners_of(ends, form, range, [](const EndForm&) { return false; });
    }
}

// The most partners a line of the scheme asks for: its largest group less
// one.
int most_partners(const std::optional<RhymeScheme>& scheme) {
    if (!scheme) return 0;
    int most = 0;
    for (char letter : scheme->letters) {
        if (letter == UNRHYMED_LETTER) continue;
        most = std::max(most, static_cast<int>(std::count(scheme->letters.begin(), scheme->letters.end(), letter)) - 1);
    }
    return most;
}

bool in_base(const EndForm& form, std::size_t base) {
    return base == 0 || (form.key >= 0 && form.partners >= static_cast<int>(base) - 1);
}

void count_bases(EndForms& ends, int partners) {
    const std::size_t bases = static_cast<std::size_t>(partners) + 2;
    ends.base_counts.assign(bases, std::vector<std::vector<int>>(ends.tables.size(), std::vector<int>(UNKNOWN_SYLLABLES + 1)));
    for (std::size_t t = 0; t < ends.tables.size(); ++t) {
        const EndTable& table = ends.tables[t];
        for (std::size_t f = table.first; f < table.first + static_cast<std::size_t>(table.count); ++f) {
            for (std::size_t base = 0; base < bases; ++base) {
                if (in_base(ends.forms[f], base)) ++ends.base_counts[base][t][syllable_bucket(ends.forms[f].syllables)];
            }
        }
    }
}

// The table whose forms the slot's word and ending are, and the word's
// index there; nothing for a word of no table.
struct TablePlace {
    std::size_t table = 0;
    std::size_t word = 0;
};

std::optional<TablePlace> table_of(const EndForms& ends, const Vocabulary& vocab, const PhraseSlot& slot) {
    if (slot.word == nullptr) return std::nullopt;
    const EndingAsked asked = ending_asked(slot.ending);
    for (std::size_t t = 0; t < ends.tables.size(); ++t) {
        const EndTable& table = ends.tables[t];
        if (table.request != asked || table.count == 0) continue;
        const Word* first = &category(vocab, table.category).words[0];
        if (slot.word >= first && slot.word < first + table.count)
            return TablePlace{t, static_cast<std::size_t>(slot.word - first)};
    }
    return std::nullopt;
}

// Which forms end lines often enough to be a group's partners: a form whose
// table ends a share r of the lines, among n forms, ends one line in n / r;
// it is a partner when that is at most FORM_REACH lines. The shares come
// from SAMPLE_LINES lines of the run's own seed, composed on a state of
// their own (the run's stream is not touched).
void mark_reachable(EndForms& ends, const VerseConditions& conditions, const Vocabulary& vocab) {
    auto sample = std::make_unique<CompositionState>();
    random_seed(sample->rng, conditions.seed);
    composition_start_run(*sample, 0);
    Vocabulary copy = vocab;  // picks may rescale a category's chances
    std::vector<int> ends_in(ends.tables.size(), 0);
    PoemLine line;
    for (int64_t i = 0; i < SAMPLE_LINES; ++i) {
        LineEndTrace trace;
        if (!compose_traced_line(*sample, copy, line, i, trace)) return;  // picks not plain: every form counts
        if (trace.last_slot < 0) continue;
        const std::optional<TablePlace> place = table_of(ends, copy, sample->slots[static_cast<std::size_t>(trace.last_slot)]);
        if (place) ++ends_in[place->table];
    }
    for (std::size_t t = 0; t < ends.tables.size(); ++t) {
        const EndTable& table = ends.tables[t];
        const bool often = static_cast<double>(ends_in[t]) / SAMPLE_LINES * FORM_REACH >= table.count;
        for (std::size_t f = table.first; f < table.first + static_cast<std::size_t>(table.count); ++f) ends.forms[f].reachable = often;
    }
}

// The places of the foot a line-ending text's syllables can start on.
unsigned end_places(std::string_view text, const Metre& metre, Pronouncer& pronouncer) {
    const std::optional<std::string> demand = line_demand_of_words(text, pronouncer);
    return demand ? fitting_places(*demand, metre.foot) : 0;
}

// Whether a form can end a line of the range that fits the metre, the
// words before it fitting too (their `syllables - form.syllables` syllables
// from one of the metre's starts).
bool ends_metred_line(const EndForm& form, const std::optional<SyllableRange>& range, const Metre& metre) {
    if (form.syllables < 0 || !range) return form.metre_places != 0;
    for (int total = std::max(range->low, form.syllables + MIN_REST_SYLLABLES); total <= range->high; ++total) {
        const unsigned places = places_after(static_cast<unsigned>(total - form.syllables), metre.foot, metre_starts(metre));
        if ((places & form.metre_places) != 0) return true;
    }
    return false;
}

EndForms make_end_forms(const VerseConditions& conditions, const Vocabulary& vocab, Pronouncer& pronouncer) {
    EndForms ends;
    for (const CategoryEndings& entry : LINE_ENDING_CATEGORIES) {
        const Category& cat = category(vocab, entry.category);
        for (std::size_t e = 0; e < ENDINGS_ASKED; ++e) {
            if (!entry.endings[e]) continue;
            const auto asked = static_cast<EndingAsked>(e);
            EndTable table{entry.category, asked, ends.forms.size(), loaded_word_count(cat)};
            for (int j = 0; j < table.count; ++j) {
                const std::string text = inflected(loaded_word(cat, j), asked);
                EndForm form;
                form.last_word = ascii_lower_text(last_word_of(text));
                form.length = static_cast<int>(text.size());
                form.syllables = line_syllables(text, pronouncer).value_or(-1);
                if (conditions.metre) form.metre_places = end_places(text, *conditions.metre, pronouncer);
                const Pronunciation& sound = pronouncer.form(form.last_word);
                if (!sound.rhyme_key.empty()) {
                    form.key = intern(ends.keys, ends.key_ids, sound.rhyme_key);
                    form.onset = intern(ends.onsets, ends.onset_ids, sound.onset);
                }
                form.word = intern(ends.words, ends.word_ids, ascii_lower_text(loaded_word(cat, j)));
                form.table = static_cast<int>(ends.tables.size());
                const std::size_t f = ends.forms.size();
                ends.forms_of_text[form.last_word].push_back(f);
                ends.forms.push_back(std::move(form));
            }
            ends.tables.push_back(table);
        }
    }
    ends.forms_of_key.resize(ends.keys.size());
    ends.forms_of_word.resize(ends.words.size());
    for (std::size_t f = 0; f < ends.forms.size(); ++f) {
        if (ends.forms[f].key >= 0) ends.forms_of_key[static_cast<std::size_t>(ends.forms[f].key)].push_back(f);
        ends.forms_of_word[static_cast<std::size_t>(ends.forms[f].word)].push_back(f);
    }
    for (std::size_t c = 0; c < CATEGORY_COUNT; ++c) {
        std::array<int8_t, ENDING_TEXTS.size()> unknown;
        unknown.fill(-2);
        ends.word_syllables[c].assign(static_cast<std::size_t>(std::max(loaded_word_count(vocab.categories[c]), 0)), unknown);
    }
    mark_reachable(ends, conditions, vocab);
    // With a metre, a word that can end no line that scans is no partner.
    if (conditions.metre) {
        for (EndForm& form : ends.forms) form.reachable = form.reachable && ends_metred_line(form, conditions.syllables, *conditions.metre);
    }
    count_partners(ends, conditions.syllables);
    count_bases(ends, most_partners(conditions.scheme));
    return ends;
}

// The rule of one line's demand in the run's own numbers.
struct LineRule {
    RhymeRule rule = RhymeRule::ANY;
    int key = -1;
    std::vector<int> onsets_taken;
    std::vector<int> keys_taken;
    std::vector<int> words_taken;
    std::vector<std::string> texts_taken;
    int partners = 0;
    std::optional<SyllableRange> syllables;
    // Keys of which a taken word has a form: their forms' partners are
    // counted again without the taken words.
    std::vector<int> keys_of_taken;
};

LineRule line_rule(const EndForms& ends, const LineDemand& demand) {
    LineRule rule;
    rule.rule = demand.rule;
    rule.syllables = demand.syllables;
    rule.partners = demand.partners;
    rule.key = demand.key.empty() ? -1 : id_of(ends.key_ids, demand.key);
    for (const std::string& onset : demand.onsets_taken) rule.onsets_taken.push_back(id_of(ends.onset_ids, onset));
    for (const std::string& key : demand.keys_taken) {
        const int id = id_of(ends.key_ids, key);
        if (id >= 0) rule.keys_taken.push_back(id);
    }
    for (const std::string& taken : demand.words_taken) {
        // A last word the tables know is taken by its vocabulary words (each
        // of its forms has one); another by its text.
        std::string text = ascii_lower_text(taken);
        if (const auto found = ends.forms_of_text.find(text); found != ends.forms_of_text.end()) {
            for (const std::size_t f : found->second) {
                if (!contains(rule.words_taken, ends.forms[f].word)) rule.words_taken.push_back(ends.forms[f].word);
            }
        } else {
            rule.texts_taken.push_back(std::move(text));
        }
    }
    for (const int word : rule.words_taken) {
        for (const std::size_t f : ends.forms_of_word[static_cast<std::size_t>(word)]) {
            const int key = ends.forms[f].key;
            if (key >= 0 && !contains(rule.keys_of_taken, key)) rule.keys_of_taken.push_back(key);
        }
    }
    return rule;
}

bool is_taken(const LineRule& rule, const EndForm& form) {
    return (form.word >= 0 && contains(rule.words_taken, form.word)) || contains_text(rule.texts_taken, form.last_word);
}

// The form's partners without the words taken.
int partners_left(const EndForms& ends, const LineRule& rule, const EndForm& form) {
    if (!contains(rule.keys_of_taken, form.key)) return form.partners;
    return partners_of(ends, form, rule.syllables, [&](const EndForm& other) { return is_taken(rule, other); });
}

// Whether a form may be the last word under the rule, its syllables apart.
bool rule_allows(const EndForms& ends, const LineRule& rule, const EndForm& form) {
    if (rule.rule == RhymeRule::ANY) return true;
    if (is_taken(rule, form)) return false;
    switch (rule.rule) {
        case RhymeRule::ANY: return true;
        case RhymeRule::OPENS_GROUP:
            return form.key >= 0 && !contains(rule.keys_taken, form.key) && form.partners >= rule.partners &&
                   partners_left(ends, rule, form) >= rule.partners;
        case RhymeRule::CONTINUES_GROUP:
            return form.key >= 0 && form.key == rule.key && !contains(rule.onsets_taken, form.onset);
        case RhymeRule::RHYMES_WITH_NONE: return form.key < 0 || !contains(rule.keys_taken, form.key);
    }
    return false;
}

bool syllables_fit(const LineRule& rule, std::optional<int> syllables) {
    return !rule.syllables || (syllables && rule.syllables->contains(*syllables));
}

// What the tables say of one line's demand: for every table, how many of its
// forms the rule allows (their syllables apart), and, when a candidate first
// ends in it, how many by syllables; and the scale S of the method.
struct LineFit {
    LineRule rule;
    std::size_t base = 0;              // the forms counted before exclusions (no list)
    bool listed = false;               // the allowed forms are `forms` (a group's later line)
    std::vector<std::size_t> forms;    // listed: the allowed forms; else the base's forms excluded
    std::vector<uint8_t> excluded;     // not listed: by form, 1 for the base's forms excluded
    std::vector<int> totals;           // by table
    std::vector<std::vector<int>> by_syllables;  // by table, once asked for; empty before
    int scale = 0;                     // 0: no form is allowed
};

LineFit line_fit(const EndForms& ends, const LineDemand& demand) {
    LineFit fit;
    fit.rule = line_rule(ends, demand);
    const LineRule& rule = fit.rule;
    fit.totals.assign(ends.tables.size(), 0);
    fit.by_syllables.assign(ends.tables.size(), {});
    if (rule.rule == RhymeRule::CONTINUES_GROUP) {
        fit.listed = true;
        if (rule.key >= 0) {
            for (const std::size_t f : ends.forms_of_key[static_cast<std::size_t>(rule.key)]) {
                if (!rule_allows(ends, rule, ends.forms[f])) continue;
                fit.forms.push_back(f);
                ++fit.totals[static_cast<std::size_t>(ends.forms[f].table)];
            }
        }
    } else {
        fit.base = rule.rule == RhymeRule::OPENS_GROUP ? static_cast<std::size_t>(rule.partners) + 1 : 0;
        fit.base = std::min(fit.base, ends.base_counts.size() - 1);  // a demand made by hand may ask for more
        for (std::size_t t = 0; t < ends.tables.size(); ++t) {
            for (const int n : ends.base_counts[fit.base][t]) fit.totals[t] += n;
        }
        // The base's forms the rule excludes: those of a taken key or word,
        // and those whose partners a taken word was.
        fit.excluded.assign(ends.forms.size(), 0);
        const auto exclude_if_not_allowed = [&](const std::vector<std::size_t>& forms) {
            for (const std::size_t f : forms) {
                if (fit.excluded[f] != 0 || !in_base(ends.forms[f], fit.base) || rule_allows(ends, rule, ends.forms[f])) continue;
                fit.excluded[f] = 1;
                fit.forms.push_back(f);
                --fit.totals[static_cast<std::size_t>(ends.forms[f].table)];
            }
        };
        for (const int key : rule.keys_taken) exclude_if_not_allowed(ends.forms_of_key[static_cast<std::size_t>(key)]);
        for (const int word : rule.words_taken) exclude_if_not_allowed(ends.forms_of_word[static_cast<std::size_t>(word)]);
        for (const std::string& text : rule.texts_taken) {
            if (const auto found = ends.forms_of_text.find(text); found != ends.forms_of_text.end())
                exclude_if_not_allowed(found->second);
        }
        if (rule.rule == RhymeRule::OPENS_GROUP) {
            for (const int key : rule.keys_of_taken) exclude_if_not_allowed(ends.forms_of_key[static_cast<std::size_t>(key)]);
        }
    }
    // S: the largest whole number with S k <= n in every table.
    fit.scale = std::numeric_limits<int>::max();
    for (std::size_t t = 0; t < ends.tables.size(); ++t) {
        if (fit.totals[t] > 0) fit.scale = std::min(fit.scale, ends.tables[t].count / fit.totals[t]);
    }
    if (fit.scale == std::numeric_limits<int>::max()) fit.scale = 0;
    return fit;
}

const std::vector<int>& counts_by_syllables(const EndForms& ends, LineFit& fit, std::size_t t) {
    std::vector<int>& counts = fit.by_syllables[t];
    if (!counts.empty()) return counts;
    const EndTable& table = ends.tables[t];
    const auto in_table = [&](std::size_t f) { return f >= table.first && f < table.first + static_cast<std::size_t>(table.count); };
    if (fit.listed) {
        counts.assign(UNKNOWN_SYLLABLES + 1, 0);
        for (const std::size_t f : fit.forms) {
            if (in_table(f)) ++counts[syllable_bucket(ends.forms[f].syllables)];
        }
    } else {
        counts = ends.base_counts[fit.base][t];
        for (const std::size_t f : fit.forms) {
            if (in_table(f)) --counts[syllable_bucket(ends.forms[f].syllables)];
        }
    }
    return counts;
}

// How many of the table's allowed forms fit after `rest` syllables.
int allowed_after(const EndForms& ends, LineFit& fit, std::size_t t, std::optional<int> rest) {
    if (!fit.rule.syllables) return fit.totals[t];
    if (!rest) return 0;
    const std::vector<int>& counts = counts_by_syllables(ends, fit, t);
    int n = 0;
    for (int s = std::max(0, fit.rule.syllables->low - *rest); s <= fit.rule.syllables->high - *rest && s <= MAX_SYLLABLES; ++s)
        n += counts[static_cast<std::size_t>(s)];
    return n;
}

bool form_allowed(const EndForms& ends, const LineFit& fit, std::size_t f) {
    if (fit.listed) return rule_allows(ends, fit.rule, ends.forms[f]);
    return in_base(ends.forms[f], fit.base) && fit.excluded[f] == 0;
}

// Calls `each(f)` for every form of table t the rule allows, in the table's
// order.
template <typename Each>
void for_each_allowed(const EndForms& ends, const LineFit& fit, std::size_t t, Each each) {
    const EndTable& table = ends.tables[t];
    const std::size_t end = table.first + static_cast<std::size_t>(table.count);
    if (fit.listed) {  // the allowed forms themselves, in order
        for (const std::size_t f : fit.forms) {
            if (f >= table.first && f < end) each(f);
        }
        return;
    }
    for (std::size_t f = table.first; f < end; ++f) {
        if (form_allowed(ends, fit, f)) each(f);
    }
}

// How near a candidate came: one that the rhyme rule allows before one it
// does not, then the nearer in syllables.
struct Nearness {
    bool rhymes = false;
    int off = std::numeric_limits<int>::max();

    bool better_than(const Nearness& other) const {
        if (rhymes != other.rhymes) return rhymes;
        return off < other.off;
    }
};

int syllables_off(const std::optional<SyllableRange>& range, std::optional<int> syllables) {
    if (!range) return 0;
    if (!syllables) return std::numeric_limits<int>::max() - 1;
    if (range->contains(*syllables)) return 0;
    return *syllables < range->low ? range->low - *syllables : *syllables - range->high;
}

// The best candidate seen, to keep when none fits.
struct BestCandidate {
    Nearness nearness;
    PoemLine line;
    CarriedState carried;
    bool any = false;

    void offer(const Nearness& n, const PoemLine& candidate, const CarriedState& after) {
        if (any && !n.better_than(nearness)) return;
        nearness = n;
        line = candidate;
        carried = after;
        any = true;
    }
};

bool metre_fits(const LineDemand& demand, std::string_view line, Pronouncer& pronouncer) {
    return !demand.metre || line_fits_metre(line, *demand.metre, pronouncer);
}

// The places of the foot the candidate's last word may start on for the line
// to fit the metre, as bits, from the words before it (all places when the
// words before it are not what the syllables counted: a superset is safe,
// as the whole line is tried on the metre before it is kept).
unsigned wanted_places(const Metre& metre, std::string_view candidate, const PhraseSlot& last, std::optional<int> rest,
                       Pronouncer& pronouncer) {
    const unsigned every = (1u << foot_places(metre.foot).size()) - 1;
    const std::optional<std::string> before = line_demand_of_words(candidate, pronouncer, words_of_line(last.text()));
    if (!before || !rest || static_cast<int>(before->size()) != *rest) return every;
    const unsigned starts = fitting_starts(*before, metre.foot, metre_starts(metre));
    return places_after(static_cast<unsigned>(before->size()), metre.foot, starts);
}

// The rest of the candidate's syllables (its last word apart) and, when its
// comma depends on the last word, what that takes.
struct CandidateEnd {
    std::optional<int> rest;      // without a conjunction put in front by a comma the last word decides
    bool comma_by_length = false; // a line cut short, compared with an earlier verb's end
    int prefix_length = 0;        // the line's length before the last word, when the comma is decided
    int conjunction = 0;          // syllables of a conjunction the comma may put in front; -1: not known
};

// The syllables of a placed slot's word, from the run's memory.
int placed_syllables(EndForms& ends, const Vocabulary& vocab, const PhraseSlot& slot, CategoryId id,
                     Pronouncer& pronouncer) {
    const auto c = static_cast<std::size_t>(id);
    const Category& cat = category(vocab, id);
    const std::size_t code = static_cast<std::size_t>(slot.ending);
    if (slot.word != nullptr && cat.words.size() > 0 && code < ENDING_TEXTS.size()) {
        const Word* first = &cat.words[0];
        const std::ptrdiff_t j = slot.word - first;
        auto& memory = ends.word_syllables[c];
        if (j >= 0 && j < static_cast<std::ptrdiff_t>(memory.size())) {
            int8_t& n = memory[static_cast<std::size_t>(j)][code];
            if (n == -2) n = static_cast<int8_t>(std::min(line_syllables(slot.text(), pronouncer).value_or(-1), 127));
            return n;
        }
    }
    return line_syllables(slot.text(), pronouncer).value_or(-1);
}

// The syllables of the traced line's words but its last one, with or without
// a conjunction put in front.
std::optional<int> rest_syllables(EndForms& ends, const Vocabulary& vocab, const CompositionState& state,
                                  const LineEndTrace& trace, Pronouncer& pronouncer, bool with_front) {
    int total = 0;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        if ((trace.placed & (1u << static_cast<unsigned>(s))) == 0 || s == trace.last_slot) continue;
        const int n = placed_syllables(ends, vocab, state.slots[static_cast<std::size_t>(s)],
                                       trace.category[static_cast<std::size_t>(s)], pronouncer);
        if (n < 0) return std::nullopt;
        total += n;
    }
    if (trace.question != nullptr) {
        const std::optional<int> n = line_syllables(trace.question->view(), pronouncer);
        if (!n) return std::nullopt;
        total += *n;
    }
    if (with_front && trace.conjunction_in_front) {
        const int n = placed_syllables(ends, vocab, state.slots[static_cast<std::size_t>(Slot::CONJUNCTION)],
                                       trace.category[static_cast<std::size_t>(Slot::CONJUNCTION)], pronouncer);
        if (n < 0) return std::nullopt;
        total += n;
    }
    return total;
}

CandidateEnd candidate_end(EndForms& ends, const Vocabulary& vocab, const CompositionState& state,
                           const CarriedState& before, const LineEndTrace& trace, const PhraseSlot& last,
                           Pronouncer& pronouncer) {
    CandidateEnd end;
    const LineState& decided = state.carried.line;
    end.comma_by_length = decided.cut_short && before.verb_end.has_value() && !decided.question && !decided.exclamation;
    end.rest = rest_syllables(ends, vocab, state, trace, pronouncer, !end.comma_by_length);
    if (!end.comma_by_length) return end;
    end.prefix_length = trace.length_at_comma - static_cast<int>(last.size()) - 1;
    end.conjunction = decided.opened_with_conjunction
                          ? 0
                          : placed_syllables(ends, vocab, state.slots[static_cast<std::size_t>(Slot::CONJUNCTION)],
                                             CategoryId::CONJUNCTIONS, pronouncer);
    return end;
}

// One choice of the last word (and of the carry its comma draws).
struct EndChoice {
    std::size_t form = 0;
    int16_t carry = 0;
};

// The weight of each fitting (word, carry) of a table when the comma depends
// on the word's length: 2 for a word without the comma, 1 for each carry
// that fits with it. Calls `each(form, carry, weight)`.
template <typename Each>
void weigh_by_length(const EndForms& ends, const LineFit& fit, std::size_t t, const CandidateEnd& end, int16_t verb_end,
                     Each each) {
    for_each_allowed(ends, fit, t, [&](std::size_t f) {
        const EndForm& form = ends.forms[f];
        const auto with = [&](int more) -> std::optional<int> {
            if (!end.rest || form.syllables < 0 || more < 0) return std::nullopt;
            return *end.rest + form.syllables + more;
        };
        const bool no_rest_needed = !fit.rule.syllables;
        if (end.prefix_length + form.length + 1 != verb_end) {
            if (no_rest_needed || syllables_fit(fit.rule, with(0))) each(f, int16_t{0}, 2);
            return;
        }
        if (no_rest_needed || syllables_fit(fit.rule, with(0))) each(f, int16_t{1}, 1);
        if (no_rest_needed || syllables_fit(fit.rule, with(end.conjunction))) each(f, int16_t{2}, 1);
    });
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

EndForm end_form_of_text(VerseRun& run, std::string_view last_word, Pronouncer& pronouncer) {
    EndForms& ends = run.ends;
    const std::string text = ascii_lower_text(last_word);
    if (const auto found = ends.forms_of_text.find(text); found != ends.forms_of_text.end()) {
        return ends.forms[found->second.front()];
    }
    EndForm form;
    form.last_word = text;
    form.length = static_cast<int>(text.size());
    const Pronunciation& sound = pronouncer.form(text);
    form.syllables = sound.known ? sound.syllables : -1;
    if (!sound.rhyme_key.empty()) {
        form.key = intern(ends.keys, ends.key_ids, sound.rhyme_key);
        form.onset = intern(ends.onsets, ends.onset_ids, sound.onset);
        if (static_cast<std::size_t>(form.key) >= ends.forms_of_key.size()) ends.forms_of_key.resize(ends.keys.size());
        // No loaded word ends in this text: its word and last word are no other form's.
        form.partners = partners_of(ends, form, run.conditions.syllables, [](const EndForm&) { return false; });
    }
    return form;
}

bool form_fits(VerseRun& run, const EndForm& form, std::optional<int> syllables, const LineDemand& demand) {
    const LineRule rule = line_rule(run.ends, demand);
    return rule_allows(run.ends, rule, form) && syllables_fit(rule, syllables);
}

namespace {

bool asks_nothing(const LineDemand& demand) {
    return demand.rule == RhymeRule::ANY && !demand.syllables && !demand.metre;
}

// The candidate's last word's form and the line's syllables, from the
// tables when the line was traced, else from its text.
struct CandidateSound {
    EndForm form;
    std::optional<int> syllables;
};

CandidateSound candidate_sound(VerseRun& run, const Vocabulary& vocab, const CompositionState& state,
                               const PoemLine& line, const LineEndTrace* trace, Pronouncer& pronouncer) {
    CandidateSound sound;
    sound.syllables = line_syllables(line.view(), pronouncer);
    if (trace != nullptr && trace->last_slot >= 0) {
        const PhraseSlot& last = state.slots[static_cast<std::size_t>(trace->last_slot)];
        if (const std::optional<TablePlace> place = table_of(run.ends, vocab, last)) {
            sound.form = run.ends.forms[run.ends.tables[place->table].first + place->word];
            return sound;
        }
        ++run.off_table_ends;
    }
    sound.form = end_form_of_text(run, last_word_of(line.view()), pronouncer);
    return sound;
}

}  // namespace

FitOutcome compose_fitting_line_by_rejection(VerseRun& run, CompositionState& state, Vocabulary& vocab, PoemLine& line,
                                             int64_t i, const LineDemand& demand, Pronouncer& pronouncer,
                                             int max_candidates) {
    if (asks_nothing(demand)) {
        compose_line_into(state, vocab, line, i);
        return {true, 1};
    }
    const CarriedState before = state.carried;
    const LineRule rule = line_rule(run.ends, demand);
    BestCandidate best;
    PoemLine candidate;
    for (int k = 1; k <= max_candidates; ++k) {
        // Each candidate starts from the state the last kept line left, with
        // the stream where the rejected candidate before it stopped.
        if (k > 1) state.carried = before;
        LineEndTrace trace;
        const bool traced = compose_traced_line(state, vocab, candidate, i, trace);
        if (!traced) compose_line_into(state, vocab, candidate, i);
        const CandidateSound sound = candidate_sound(run, vocab, state, candidate, traced ? &trace : nullptr, pronouncer);
        const bool rhymes = rule_allows(run.ends, rule, sound.form);
        if (rhymes && syllables_fit(rule, sound.syllables) && metre_fits(demand, candidate.view(), pronouncer)) {
            line = candidate;  // `line` may be one of the state's poem_lines
            return {true, k};
        }
        best.offer({rhymes, syllables_off(rule.syllables, sound.syllables)}, candidate, state.carried);
    }
    line = best.line;
    state.carried = best.carried;
    return {false, max_candidates};
}

FitOutcome compose_fitting_line(VerseRun& run, CompositionState& state, Vocabulary& vocab, PoemLine& line, int64_t i,
                                const LineDemand& demand, Pronouncer& pronouncer, int max_candidates) {
    if (asks_nothing(demand)) {  // the first candidate is kept: compose it in place
        compose_line_into(state, vocab, line, i);
        return {true, 1};
    }
    // The sampler needs plain picks from the generator; the plan is settled
    // at line 0, so look at it as the composer will.
    if (i == 0) state.carried.picks = plan_picks(vocab, state.question_words);
    if (!state.carried.picks.plain || state.rng.scripted || state.rng.record || run.ends.tables.empty()) {
        return compose_fitting_line_by_rejection(run, state, vocab, line, i, demand, pronouncer, max_candidates);
    }
    const CarriedState before = state.carried;
    LineFit fit = line_fit(run.ends, demand);
    // Each candidate here stands for S of plain rejection: the bound is
    // S times smaller for the same chance of fitting. A metre makes a line
    // some ten times rarer than its syllables alone, and groups of three
    // lines or more and a range for each line ("5,7,5") are rarer too: with
    // any of them the bound is the candidates themselves. Nothing the tables
    // hold can fit: a few candidates for the best one.
    if (fit.scale == 0) {
        max_candidates = std::min(max_candidates, HOPELESS_CANDIDATES);
    } else if (!demand.metre && run.conditions.line_syllables.empty() && most_partners(run.conditions.scheme) < 2) {
        max_candidates = std::max(std::min(max_candidates, HOPELESS_CANDIDATES), max_candidates / fit.scale);
    }
    RandomState& generator = state.rng.generator;
    BestCandidate best;
    PoemLine candidate;
    for (int k = 1; k <= max_candidates; ++k) {
        if (k > 1) state.carried = before;
        // The line's draws and the two below stay in the generator's words
        // made ahead, so the line can be composed again from `start`.
        random_reserve(generator, MAX_LINE_DRAWS + 2);
        const std::size_t start = generator.next;
        LineEndTrace trace;
        compose_traced_line(state, vocab, candidate, i, trace);
        if (trace.last_slot < 0) continue;
        const PhraseSlot& last = state.slots[static_cast<std::size_t>(trace.last_slot)];
        const std::optional<TablePlace> place = table_of(run.ends, vocab, last);
        if (!place) {
            ++run.off_table_ends;
            continue;
        }
        const std::size_t t = place->table;
        const EndTable& table = run.ends.tables[t];
        const std::size_t own_form = table.first + place->word;
        // A candidate that does not fit may be the best seen: worked out
        // only while it can beat the best.
        const bool rhymes = fit.totals[t] > 0 && rule_allows(run.ends, fit.rule, run.ends.forms[own_form]);
        const auto offer_as_best = [&](std::optional<int> rest) {
            if (best.any && !Nearness{rhymes, 0}.better_than(best.nearness)) return;
            if (!rest) rest = rest_syllables(run.ends, vocab, state, trace, pronouncer, true);
            std::optional<int> syllables;
            if (rest && run.ends.forms[own_form].syllables >= 0) syllables = *rest + run.ends.forms[own_form].syllables;
            best.offer({rhymes, syllables_off(fit.rule.syllables, syllables)}, candidate, state.carried);
        };
        if (fit.totals[t] == 0) {
            offer_as_best(std::nullopt);
            continue;
        }
        const CandidateEnd end = candidate_end(run.ends, vocab, state, before, trace, last, pronouncer);
        // Keep D with probability S k(D) / n; then draw the word among the k.
        std::optional<EndChoice> choice;
        if (!end.comma_by_length) {
            int k_fit = allowed_after(run.ends, fit, t, end.rest);
            // With a metre, only the words whose stresses fit after the
            // words before them.
            // (The forms know their places for the run's metre only.)
            const bool by_metre = demand.metre && demand.metre == run.conditions.metre;
            const unsigned places = by_metre && k_fit > 0
                                        ? wanted_places(*demand.metre, candidate.view(), last, end.rest, pronouncer)
                                        : ~0u;
            const auto fits_here = [&](std::size_t f) {
                const int syllables = run.ends.forms[f].syllables;
                if (fit.rule.syllables && !(syllables >= 0 && fit.rule.syllables->contains(*end.rest + syllables))) return false;
                return !by_metre || (run.ends.forms[f].metre_places & places) != 0;
            };
            if (by_metre && k_fit > 0) {
                k_fit = 0;
                if (places != 0) for_each_allowed(run.ends, fit, t, [&](std::size_t f) { k_fit += fits_here(f) ? 1 : 0; });
            }
            if (k_fit > 0 && random_between(state.rng, 0, static_cast<int16_t>(table.count - 1)) < fit.scale * k_fit) {
                int nth = random_between(state.rng, 0, static_cast<int16_t>(k_fit - 1));
                for_each_allowed(run.ends, fit, t, [&](std::size_t f) {
                    if (choice || !fits_here(f)) return;
                    if (nth-- == 0) choice = EndChoice{f, 0};
                });
            }
        } else {
            int weight = 0;
            weigh_by_length(run.ends, fit, t, end, *before.verb_end, [&](std::size_t, int16_t, int w) { weight += w; });
            if (weight > 0 && random_between(state.rng, 0, static_cast<int16_t>(2 * table.count - 1)) < fit.scale * weight) {
                int nth = random_between(state.rng, 0, static_cast<int16_t>(weight - 1));
                weigh_by_length(run.ends, fit, t, end, *before.verb_end, [&](std::size_t f, int16_t carry, int w) {
                    if (nth >= 0 && nth < w) choice = EndChoice{f, carry};
                    nth -= w;
                });
            }
        }
        if (!choice) {
            offer_as_best(end.comma_by_length ? std::nullopt : end.rest);
            continue;
        }
        // The kept line: the same draws, the chosen word in the last slot.
        const std::size_t after = generator.next;
        state.carried = before;
        generator.next = start;
        const ForcedEnd forced{trace.last_slot, &category(vocab, table.category).words[choice->form - table.first],
                               choice->carry};
        compose_traced_line(state, vocab, candidate, i, trace, forced);
        generator.next = after;
        if (!metre_fits(demand, candidate.view(), pronouncer)) {
            best.offer({true, 0}, candidate, state.carried);
            continue;
        }
        line = candidate;  // `line` may be one of the state's poem_lines
        return {true, k};
    }
    line = best.line;
    state.carried = best.carried;
    if (!best.any) compose_line_into(state, vocab, line, i);
    return {false, max_candidates};
}

namespace {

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

std::size_t group_count(const RhymeScheme& scheme) {
    std::string letters;
    for (char c : scheme.letters) {
        if (c != UNRHYMED_LETTER && letters.find(c) == std::string::npos) letters.push_back(c);
    }
    return letters.size();
}

// Which poem line `i` is in: a Poem run's lines, else one repetition of a
// scheme of POEM_GROUPS groups or more; -1 for a window of groups.
int64_t poem_of(const VerseRun& run, int64_t i) {
    if (run.conditions.poem_lines > 0) return i / run.conditions.poem_lines;
    if (group_count(*run.conditions.scheme) >= POEM_GROUPS) return repetition_of(*run.conditions.scheme, i);
    return -1;
}

// The group a kept line's letter opened in this repetition, newest first.
VerseRun::Group* current_group(VerseRun& run, char letter) {
    if (run.group_keys[letter_slot(letter)].empty()) return nullptr;
    for (auto group = run.poem.rbegin(); group != run.poem.rend(); ++group) {
        if (group->key == run.group_keys[letter_slot(letter)]) return &*group;
    }
    return nullptr;
}

// Notes the kept line in its letter's group, among the repetition's keys and
// in the poem.
void note_kept_line(VerseRun& run, std::string_view line, Pronouncer& pronouncer, int64_t i) {
    const RhymeScheme& scheme = *run.conditions.scheme;
    const char letter = scheme.letters[place_of(scheme, i)];
    const std::string word = ascii_lower_text(last_word_of(line));
    const Pronunciation& sound = pronouncer.form(word);
    const std::string& key = sound.rhyme_key;
    if (letter != UNRHYMED_LETTER) {
        const std::size_t slot = letter_slot(letter);
        VerseRun::Group* group = current_group(run, letter);
        if (run.group_keys[slot].empty() && !key.empty()) {
            run.group_keys[slot] = key;
            run.poem.push_back({key, {}});
            group = &run.poem.back();
        }
        run.group_onsets[slot].push_back(sound.onset);
        run.group_words[slot].push_back(word);
        if (group != nullptr) group->words.push_back(word);
    } else {
        run.poem.push_back({{}, {word}});
    }
    // A window of the last POEM_GROUPS groups (with the "x" lines among them).
    const auto groups = [&] {
        return std::count_if(run.poem.begin(), run.poem.end(), [](const VerseRun::Group& g) { return !g.key.empty(); });
    };
    while (poem_of(run, i) < 0 && groups() > static_cast<std::ptrdiff_t>(POEM_GROUPS)) run.poem.erase(run.poem.begin());
    if (!key.empty() && std::find(run.keys_taken.begin(), run.keys_taken.end(), key) == run.keys_taken.end())
        run.keys_taken.push_back(key);
}

// Forgets the groups when line `i` starts a new repetition of the scheme, and
// the poem when it starts a new poem.
void start_repetition_if_new(VerseRun& run, int64_t i) {
    const int64_t poem = poem_of(run, i);
    if (poem >= 0 && poem != run.poem_number) run.poem.clear();
    run.poem_number = poem;
    const int64_t repetition = repetition_of(*run.conditions.scheme, i);
    if (repetition == run.repetition) return;
    run.repetition = repetition;
    run.group_keys = {};
    run.group_onsets = {};
    run.group_words = {};
    run.keys_taken.clear();
}

// The demand of a group's later line given up: open the group again on a
// sound of its own, with partners for the letter's lines after it.
LineDemand opening_instead(const VerseRun& run, const LineDemand& demand, int64_t i) {
    LineDemand opening = demand;
    const RhymeScheme& scheme = *run.conditions.scheme;
    const std::size_t place = place_of(scheme, i);
    const char letter = scheme.letters[place];
    opening.rule = RhymeRule::OPENS_GROUP;
    opening.key.clear();
    opening.onsets_taken.clear();
    opening.keys_taken = run.keys_taken;
    for (const VerseRun::Group& group : run.poem) {
        if (!group.key.empty()) opening.keys_taken.push_back(group.key);
    }
    opening.partners = static_cast<int>(std::count(scheme.letters.begin() + static_cast<std::ptrdiff_t>(place) + 1,
                                                   scheme.letters.end(), letter));
    return opening;
}

}  // namespace

VerseRun start_verse_run(const VerseConditions& conditions, Vocabulary& vocab, Pronouncer& pronouncer) {
    VerseRun run;
    run.conditions = conditions;
    if (asks_anything(conditions)) run.ends = make_end_forms(conditions, vocab, pronouncer);
    return run;
}

LineDemand line_demand(const VerseRun& run, int64_t i) {
    LineDemand demand;
    demand.syllables = run.conditions.syllables;
    const std::vector<SyllableRange>& by_line = run.conditions.line_syllables;
    if (!by_line.empty()) demand.syllables = by_line[static_cast<std::size_t>(i % static_cast<int64_t>(by_line.size()))];
    demand.metre = run.conditions.metre;
    if (!run.conditions.scheme || run.conditions.scheme->letters.empty()) return demand;
    const RhymeScheme& scheme = *run.conditions.scheme;
    const bool same_repetition = repetition_of(scheme, i) == run.repetition;
    const bool same_poem = poem_of(run, i) < 0 || poem_of(run, i) == run.poem_number;
    const std::size_t place = place_of(scheme, i);
    const char letter = scheme.letters[place];
    // No word ends two lines of a poem.
    if (same_poem) {
        for (const VerseRun::Group& group : run.poem) {
            demand.words_taken.insert(demand.words_taken.end(), group.words.begin(), group.words.end());
        }
    }
    if (same_repetition) demand.keys_taken = run.keys_taken;
    if (letter == UNRHYMED_LETTER) {
        demand.rule = RhymeRule::RHYMES_WITH_NONE;
        return demand;
    }
    const std::size_t slot = letter_slot(letter);
    if (same_repetition && !run.group_keys[slot].empty()) {
        demand.rule = RhymeRule::CONTINUES_GROUP;
        demand.key = run.group_keys[slot];
        demand.onsets_taken = run.group_onsets[slot];
        for (const std::string& word : run.group_words[slot]) {
            if (!contains_text(demand.words_taken, word)) demand.words_taken.push_back(word);
        }
        demand.keys_taken.clear();
        return demand;
    }
    // A sound opens at most one group of a poem.
    demand.rule = RhymeRule::OPENS_GROUP;
    if (same_poem) {
        for (const VerseRun::Group& group : run.poem) {
            if (!group.key.empty()) demand.keys_taken.push_back(group.key);
        }
    }
    demand.partners = static_cast<int>(std::count(scheme.letters.begin() + static_cast<std::ptrdiff_t>(place) + 1,
                                                  scheme.letters.end(), letter));
    return demand;
}

FitOutcome compose_verse_line(VerseRun& run, CompositionState& state, Vocabulary& vocab, Pronouncer& pronouncer,
                              PoemLine& line, int64_t i) {
    const bool rhymes = run.conditions.scheme && !run.conditions.scheme->letters.empty();
    if (rhymes) start_repetition_if_new(run, i);
    const LineDemand demand = line_demand(run, i);
    const CarriedState before = state.carried;
    const auto compose = [&](const LineDemand& asked) {
        return run.by_rejection
                   ? compose_fitting_line_by_rejection(run, state, vocab, line, i, asked, pronouncer, run.max_candidates)
                   : compose_fitting_line(run, state, vocab, line, i, asked, pronouncer, run.max_candidates);
    };
    FitOutcome outcome = compose(demand);
    if (!outcome.fitted && demand.rule == RhymeRule::CONTINUES_GROUP) {
        // The group gives up its sound and opens a new one with this line.
        state.carried = before;
        const FitOutcome again = compose(opening_instead(run, demand, i));
        outcome.candidates += again.candidates;
        if (again.fitted) {
            const std::size_t slot = letter_slot(run.conditions.scheme->letters[place_of(*run.conditions.scheme, i)]);
            run.group_keys[slot].clear();
            run.group_onsets[slot].clear();
            run.group_words[slot].clear();
        }
    }
    if (rhymes) note_kept_line(run, line.view(), pronouncer, i);
    ++run.lines;
    run.candidates += outcome.candidates;
    if (!outcome.fitted) ++run.unfitted_lines;
    return outcome;
}

bool asks_anything(const VerseConditions& conditions) {
    return conditions.scheme.has_value() || conditions.syllables.has_value() || conditions.metre.has_value();
}

std::string unfitted_lines_message(const VerseRun& run) {
    if (run.unfitted_lines == 0) return {};
    const bool rhyme = run.conditions.scheme.has_value();
    const bool scan = run.conditions.syllables.has_value() || run.conditions.metre.has_value();
    const std::string_view made = rhyme && scan ? "rhyme and scan" : rhyme ? "rhyme" : "scan";
    return std::to_string(run.unfitted_lines) + " of " + counted(run.lines, "line", "lines") + " could not be made to " +
           std::string(made);
}

std::string conditions_title(const VerseConditions& conditions) {
    std::string title = conditions.form.empty() ? "" : conditions.form + ": ";
    const auto range_text = [](const SyllableRange& range) {
        return std::to_string(range.low) + (range.high != range.low ? "-" + std::to_string(range.high) : "");
    };
    if (conditions.scheme) {
        const std::string& letters = conditions.scheme->letters;
        const std::vector<std::size_t>& ends = conditions.stanza_ends;
        for (std::size_t k = 0; k < letters.size(); ++k) {
            title.push_back(letters[k]);
            if (k + 1 < letters.size() && std::find(ends.begin(), ends.end(), k) != ends.end()) title.push_back(' ');
        }
    }
    if (conditions.syllables) {
        if (conditions.scheme) title += ", ";
        const SyllableRange& range = *conditions.syllables;
        if (conditions.line_syllables.empty()) {
            title += range_text(range);
        } else {
            for (std::size_t k = 0; k < conditions.line_syllables.size(); ++k)
                title += (k > 0 ? "," : "") + range_text(conditions.line_syllables[k]);
        }
        title += range.high == 1 ? " syllable" : " syllables";
    }
    if (conditions.metre) {
        if (conditions.scheme || conditions.syllables) title += ", ";
        title += metre_name(*conditions.metre);
    }
    return title;
}
