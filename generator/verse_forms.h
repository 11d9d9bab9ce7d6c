// The forms poets write in: each a rhyme scheme with its stanza breaks, a
// syllable range for each line and often a metre, by name ("sonnet"); and
// the reading of what the command line asks (--form, --rhyme, --syllables,
// --metre) into the conditions of a run.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generator/metre.h"
#include "generator/verse_fit.h"

// One named form. `scheme` writes a blank between stanzas; `syllables` is a
// list as --syllables takes it.
struct VerseFormRow {
    std::string_view name;
    std::string_view scheme;
    std::string_view syllables;
    std::optional<Metre> metre;
    std::string_view about;  // what --form list says of it
};

// Every form, in the order --form list prints them.
std::span<const VerseFormRow> verse_forms();

// The form of that name ("terza rima" may be written "terza-rima"); null
// for none.
const VerseFormRow* find_verse_form(std::string_view name);

// What --form list prints: one line a form, its name, scheme, syllables,
// metre and what it is.
std::string verse_form_list();

// A rhyme scheme with its stanza breaks: "abab cdcd efef gg" is the scheme
// "ababcdcdefefgg" with a stanza ending after places 3, 7 and 11. One blank
// between stanzas; none at either end.
struct StanzaScheme {
    RhymeScheme scheme;
    std::vector<std::size_t> stanza_ends;  // the last place of each stanza but the last
};
std::optional<StanzaScheme> parse_stanza_scheme(std::string_view text, std::string& problem);

// A syllable list: ranges separated by commas ("5,7,5", "8-9,8-9,5-6").
std::optional<std::vector<SyllableRange>> parse_syllable_list(std::string_view text, std::string& problem);

// What the command line asks of the lines, each part as given (none: not
// given); an explicit part overrides the form's own.
struct VerseAsked {
    const VerseFormRow* form = nullptr;
    std::optional<StanzaScheme> scheme;
    std::optional<std::vector<SyllableRange>> syllables;
    std::optional<Metre> metre;
};

// The conditions that ask for all of that: the scheme, a range a line
// (`syllables` alone when the list has one), the metre, the stanza breaks
// (those of the scheme, and one between repetitions of a form or of a
// scheme written in stanzas) and the form's name. Nothing, with one line in
// `problem`, when a syllable list has neither one range nor one for each
// letter of the scheme.
std::optional<VerseConditions> verse_conditions(const VerseAsked& asked, std::string& problem);
