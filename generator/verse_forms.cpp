// The table of forms and the reading of schemes in stanzas, syllable lists
// and a form with what overrides it.
#include "generator/verse_forms.h"

#include <algorithm>
#include <array>

#include "base/echoed_text.h"

namespace {

// Holds a fixed table of verse forms as short texts and turns such texts, from the table or from
// the caller, into conditions for the lines. One parser splits a scheme at its blanks into
// stanzas, another splits a syllable list at its commas. verse_conditions joins the two: it takes
// what was asked, fills the gaps from the form through the same parsers, then checks that the
// number of ranges fits the number of letters. Failures come back as an empty optional with the
// reason in `problem`.
constexpr Metre IAMBIC{Foot::iambic, false};
constexpr Metre LOOSE_ANAPESTIC{Foot::anapestic, true};

// The forms. A scheme's "x" lines rhyme with nothing; the metre, where a
// form has one, is kept as strictly as metre.h tells.
constexpr std::array FORMS = {
    VerseFormRow{"couplets", "aa", "8-10", std::nullopt, "rhymed couplets"},
    VerseFormRow{"quatrain", "abab", "8", IAMBIC, "an iambic tetrameter quatrain"},
    VerseFormRow{"ballad", "abcb", "8,6,8,6", IAMBIC, "the ballad stanza (common metre)"},
    VerseFormRow{"limerick", "aabba", "8-9,8-9,5-6,5-6,8-9", LOOSE_ANAPESTIC, "a limerick"},
    VerseFormRow{"haiku", "xxx", "5,7,5", std::nullopt, "three unrhymed lines of 5, 7 and 5 syllables"},
    VerseFormRow{"tanka", "xxxxx", "5,7,5,7,7", std::nullopt, "five unrhymed lines of 5, 7, 5, 7 and 7 syllables"},
    VerseFormRow{"heroic-couplets", "aa", "10", IAMBIC, "couplets in iambic pentameter"},
    VerseFormRow{"rubai", "aaxa", "10", IAMBIC, "the quatrain of the Rubaiyat, in pentameter"},
    VerseFormRow{"rhyme-royal", "ababbcc", "10", IAMBIC, "seven lines of iambic pentameter"},
    VerseFormRow{"ottava-rima", "abababcc", "10-11", IAMBIC, "eight lines of iambic pentameter"},
    VerseFormRow{"sonnet", "abab cdcd efef gg", "10", IAMBIC, "the English sonnet, in iambic pentameter"},
    VerseFormRow{"terza-rima", "aba bcb cdc ded ee", "10-11", std::nullopt,
                 "tercets, each group's middle sound opening the next, and a couplet"},
};

// Replaces blanks one for one, so "terza rima" finds "terza-rima", but two blanks give two dashes
// and match no row.
std::string with_blanks_as_dashes(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), ' ', '-');
    return text;
}

}  // namespace

std::span<const VerseFormRow> verse_forms() {
    return FORMS;
}

// The match is exact, capitals included. The loop goes by reference because the address handed out
// must be that of the row in the static table, which lives as long as the program.
const VerseFormRow* find_verse_form(std::string_view name) {
    const std::string wanted = with_blanks_as_dashes(name);
    for (const VerseFormRow& row : FORMS) {
        if (row.name == wanted) return &row;
    }
    return nullptr;
}

std::string verse_form_list() {
    std::string text;
    for (const VerseFormRow& row : FORMS) {
        std::string line(row.name);
        // Pads to column 17, or by one blank if the name reaches that far, so that columns never
        // run together; the stops at 37 and 58 work alike.
        line.resize(std::max<std::size_t>(line.size() + 1, 17), ' ');
        line.append(row.scheme);
        line.resize(std::max<std::size_t>(line.size() + 1, 37), ' ');
        line.append(row.syllables);
        line.resize(std::max<std::size_t>(line.size() + 1, 58), ' ');
        line.append(row.metre ? metre_name(*row.metre) : "-");
        text += line + "\n" + std::string(17, ' ') + std::string(row.about) + "\n";
    }
    return text;
}

std::optional<StanzaScheme> parse_stanza_scheme(std::string_view text, std::string& problem) {
    StanzaScheme stanzas;
    std::string letters;
    const std::string quoted = "'" + echoed_value(text) + "'";
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != ' ') {
            letters.push_back(text[k]);
            continue;
        }
        // Catches a leading blank, a trailing one and a double one. The end test must come before
        // text[k + 1] is read.
        if (letters.empty() || k + 1 == text.size() || text[k + 1] == ' ') {
            problem = "bad rhyme scheme " + quoted + ": one blank between stanzas, none at either end";
            return std::nullopt;
        }
        // Places count letters only, from 0: in "abab cdcd" four letters are gathered at the
        // blank, so 3 is stored.
        stanzas.stanza_ends.push_back(letters.size() - 1);
    }
    std::optional<RhymeScheme> scheme = parse_rhyme_scheme(letters, problem);
    if (!scheme) {
        // The letter parser saw the text with its blanks taken out, so for a scheme in stanzas the
        // message is written anew to quote what was typed.
        if (!stanzas.stanza_ends.empty()) problem = "bad rhyme scheme " + quoted + ": letters a to z and blanks only";
        return std::nullopt;
    }
    stanzas.scheme = std::move(*scheme);
    return stanzas;
}

std::optional<std::vector<SyllableRange>> parse_syllable_list(std::string_view text, std::string& problem) {
    std::vector<SyllableRange> list;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string_view part = text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
        const std::optional<SyllableRange> range = parse_syllable_range(part, problem);
        if (!range) {
            // The whole list is quoted only when the bad range is just a part of it.
            if (comma != std::string_view::npos || at > 0) problem += " in '" + echoed_value(text) + "'";
            return std::nullopt;
        }
        list.push_back(*range);
        if (list.size() > MAX_SCHEME_LETTERS) {
            problem = "bad syllable list '" + echoed_value(text) + "': at most " + std::to_string(MAX_SCHEME_LETTERS) +
                      " ranges";
            return std::nullopt;
        }
        if (comma == std::string_view::npos) return list;
        // A comma at the very end leaves `at` equal to the text's size, which substr allows: the
        // last part is then empty and still goes to the range parser.
        at = comma + 1;
    }
}

std::optional<VerseConditions> verse_conditions(const VerseAsked& asked, std::string& problem) {
    const VerseFormRow* form = asked.form;
    std::optional<StanzaScheme> scheme = asked.scheme;
    const std::vector<SyllableRange>* syllables = asked.syllables ? &*asked.syllables : nullptr;
    // Declared out here because `syllables` may point into it until the end of the function.
    std::optional<std::vector<SyllableRange>> form_syllables;
    std::optional<Metre> metre = asked.metre;
    if (form != nullptr) {
        // The table's own parts are well formed (a test reads every row).
        if (!scheme) scheme = parse_stanza_scheme(form->scheme, problem);
        if (!syllables) {
            form_syllables = parse_syllable_list(form->syllables, problem);
            if (form_syllables) syllables = &*form_syllables;
        }
        if (!metre) metre = form->metre;
    }
    VerseConditions conditions;
    if (scheme) {
        conditions.scheme = scheme->scheme;
        conditions.stanza_ends = scheme->stanza_ends;
        const std::size_t places = scheme->scheme.letters.size();
        // A form, or a scheme in stanzas, is followed by an empty line too,
        // and each pass through it is one poem.
        if (form != nullptr || !scheme->stanza_ends.empty()) {
            // The sonnet's breaks 3, 7 and 11 gain 13, and its poem is 14 lines long. A plain
            // "abab" without a form gets neither.
            conditions.stanza_ends.push_back(places - 1);
            conditions.poem_lines = static_cast<int64_t>(places);
        }
        // A form's own list can clash with a scheme given in its place: the limerick's five ranges
        // with "abab" are refused, while the single range of "couplets" goes with any scheme.
        if (syllables && syllables->size() != 1 && syllables->size() != places) {
            problem = "the syllable list has " + std::to_string(syllables->size()) + " ranges and the rhyme scheme " +
                      std::to_string(places) + " letters: give one range, or one for each letter";
            return std::nullopt;
        }
    }
    if (syllables) {
        // The range that covers all the others: the limerick's 8-9 and 5-6 give 5-9. front() needs
        // a list that is not empty, and parse_syllable_list never returns an empty one.
        SyllableRange widest = syllables->front();
        for (const SyllableRange& range : *syllables) {
            widest.low = std::min(widest.low, range.low);
            widest.high = std::max(widest.high, range.high);
        }
        conditions.syllables = widest;
        if (syllables->size() > 1) conditions.line_syllables = *syllables;
    }
    conditions.metre = metre;
    if (form != nullptr) conditions.form = form->name;
    // Success leaves `problem` empty, whatever the caller's string held before.
    problem.clear();
    return conditions;
}
