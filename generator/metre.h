// Metre from stress: which places of a line a foot makes strong, what each
// word's stresses ask of the places its syllables stand on, and whether a
// line's words fit a metre.
//
// The rule. A line's syllables are numbered from the first; the foot,
// repeated from the line's start, makes each place strong or weak (iambic:
// weak, strong, weak, strong, ...). A line fits when every primary-stressed
// syllable of a word of two or more syllables stands on a strong place and
// every unstressed syllable of such a word on a weak one. A syllable with
// secondary stress, and a word of one syllable, may stand on either. So
// "the river flows beneath the silent moon" is iambic, and "beautiful"
// cannot open an iambic line. A word of two or more syllables without a
// primary stress (espeak-ng gives "into" and "upon" none) is free as a whole,
// as a reader stresses such a word where the line wants it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vocab/pronunciation.h"

enum class Foot { iambic, trochaic, anapestic, dactylic, amphibrachic };

// A metre: the foot, and whether the line's first foot may lack its first
// weak syllable (a loose anapestic line starts "weak, strong").
struct Metre {
    Foot foot = Foot::iambic;
    bool headless_start = false;

    friend bool operator==(const Metre&, const Metre&) = default;
};

// The foot's places from its first: 'w' weak, 's' strong ("ws" for iambic,
// "wws" for anapestic).
std::string_view foot_places(Foot foot);

// The foot's name as the command line writes it ("iambic").
std::string_view foot_name(Foot foot);

// The foot that `text` names; nothing, with one line in `problem`, otherwise.
std::optional<Foot> parse_foot(std::string_view text, std::string& problem);

// The metre as the review and messages name it: "iambic", "anapestic,
// loosely".
std::string metre_name(const Metre& metre);

// What a word's syllables ask of their places, one character a syllable:
// 's' strong, 'w' weak, '-' either. From the word's stresses: "100" gives
// "sww", a single syllable "-", a word without primary stress all '-'.
std::string metrical_demand(std::string_view stresses);

// The ways to start a line under the metre, as bits: bit p means the first
// syllable stands on place p of the foot. Place 0 always; a headless start
// adds place 1.
unsigned metre_starts(const Metre& metre);

// Whether syllables asking `demand` fit when the first stands on place
// `start` of the foot (counted modulo the foot's length).
bool demand_fits_at(std::string_view demand, Foot foot, unsigned start);

// The starts of `starts` (bits as metre_starts) from which `demand` fits.
unsigned fitting_starts(std::string_view demand, Foot foot, unsigned starts);

// The places of the foot, as bits, on which a syllable after the first
// `length` of a line stands, for each start of `starts`.
unsigned places_after(unsigned length, Foot foot, unsigned starts);

// Which places of the foot, as bits, a word asking `demand` can start on.
unsigned fitting_places(std::string_view demand, Foot foot);

// The metrical demand of a line: its words' demands one after another,
// without its last `skip_last` words; nothing when one of them is not known.
std::optional<std::string> line_demand_of_words(std::string_view line, Pronouncer& pronouncer, int skip_last = 0);

// How many words a line has (as line_demand_of_words counts them).
int words_of_line(std::string_view line);

// Whether a line's words fit the metre.
bool line_fits_metre(std::string_view line, const Metre& metre, Pronouncer& pronouncer);
