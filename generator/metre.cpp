// Feet, the metrical demand of words' stresses, and the fit of a line to a
// metre (the rule is told in metre.h).
#include "generator/metre.h"

#include <array>

#include "base/echoed_text.h"
#include "generator/line_endings.h"

namespace {

struct FootRow {
    Foot foot;
    std::string_view name;
    std::string_view places;
};

// The rows' order is the order in which parse_foot lists the names, and the first row is row_of's
// fallback. No `places` may be empty, since its size serves as a modulus.
constexpr std::array FEET = {
    FootRow{Foot::iambic, "iambic", "ws"},
    FootRow{Foot::trochaic, "trochaic", "sw"},
    FootRow{Foot::anapestic, "anapestic", "wws"},
    FootRow{Foot::dactylic, "dactylic", "sww"},
    FootRow{Foot::amphibrachic, "amphibrachic", "wsw"},
};

const FootRow& row_of(Foot foot) {
    for (const FootRow& row : FEET) {
        if (row.foot == foot) return row;
    }
    // Reached only by a value outside the enum, as each enumerator has its row.
    return FEET[0];
}

bool place_takes(char place, char asked) {
    return asked == '-' || asked == place;
}

}  // namespace

std::string_view foot_places(Foot foot) {
    return row_of(foot).places;
}

std::string_view foot_name(Foot foot) {
    return row_of(foot).name;
}

// The list of names grows while the search runs, so it is complete exactly when no row matched;
// `problem` is left untouched on success.
std::optional<Foot> parse_foot(std::string_view text, std::string& problem) {
    std::string names;
    for (const FootRow& row : FEET) {
        if (row.name == text) return row.foot;
        names.append(names.empty() ? "" : ", ").append(row.name);
    }
    problem = "bad metre '" + echoed_value(text) + "': " + names;
    return std::nullopt;
}

std::string metre_name(const Metre& metre) {
    std::string name(foot_name(metre.foot));
    if (metre.headless_start) name += ", loosely";
    return name;
}

std::string metrical_demand(std::string_view stresses) {
    // An empty string yields an empty demand.
    if (stresses.size() < 2 || stresses.find('1') == std::string_view::npos) return std::string(stresses.size(), '-');
    std::string demand;
    // Any mark other than '1' and '0' leaves its place free: "2010" gives "-wsw".
    for (const char stress : stresses) demand.push_back(stress == '1' ? 's' : stress == '0' ? 'w' : '-');
    return demand;
}

// The mask 3 sets bits 0 and 1, so an anapestic line still cannot start on place 2, its strong
// one.
unsigned metre_starts(const Metre& metre) {
    return metre.headless_start ? 3u : 1u;
}

bool demand_fits_at(std::string_view demand, Foot foot, unsigned start) {
    const std::string_view places = foot_places(foot);
    for (std::size_t k = 0; k < demand.size(); ++k) {
        // The modulo wraps the foot: "wsw" from place 1 of "wws" meets places 1, 2 and 0, and
        // fits.
        if (!place_takes(places[(start + k) % places.size()], demand[k])) return false;
    }
    return true;
}

unsigned fitting_starts(std::string_view demand, Foot foot, unsigned starts) {
    unsigned fitting = 0;
    for (unsigned p = 0; p < foot_places(foot).size(); ++p) {
        if ((starts & (1u << p)) != 0 && demand_fits_at(demand, foot, p)) fitting |= 1u << p;
    }
    return fitting;
}

unsigned places_after(unsigned length, Foot foot, unsigned starts) {
    const auto size = static_cast<unsigned>(foot_places(foot).size());
    unsigned places = 0;
    for (unsigned p = 0; p < size; ++p) {
        // Four syllables of an anapest from starts 0 and 1 lead to places 1 and 2, so mask 3
        // becomes 6.
        if ((starts & (1u << p)) != 0) places |= 1u << ((p + length) % size);
    }
    return places;
}

unsigned fitting_places(std::string_view demand, Foot foot) {
    return fitting_starts(demand, foot, (1u << foot_places(foot).size()) - 1);
}

int words_of_line(std::string_view line) {
    int n = 0;
    for_each_word_core(line, [&](std::string_view) { return ++n > 0; });
    return n;
}

std::optional<std::string> line_demand_of_words(std::string_view line, Pronouncer& pronouncer, int skip_last) {
    std::string demand;
    // With five words and `skip_last` 1, four are looked up and the fifth ends the walk, so an
    // unknown skipped word does no harm. Skipping all words gives an empty demand, not nothing.
    int left = words_of_line(line) - skip_last;
    bool known = true;
    for_each_word_core(line, [&](std::string_view core) {
        if (left-- <= 0) return false;
        const Pronunciation& sound = pronouncer.form(core);
        // Kept outside the walk, because a skipped word and an unknown one both stop it with
        // false.
        known = sound.known;
        if (known) demand += metrical_demand(sound.stresses);
        return known;
    });
    if (!known) return std::nullopt;
    return demand;
}

// An unknown word makes the line unfit, while an empty demand fits.
bool line_fits_metre(std::string_view line, const Metre& metre, Pronouncer& pronouncer) {
    const std::optional<std::string> demand = line_demand_of_words(line, pronouncer);
    return demand && fitting_starts(*demand, metre.foot, metre_starts(metre)) != 0;
}
