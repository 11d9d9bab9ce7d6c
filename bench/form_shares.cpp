// What share of the grammar's plain lines fits each line of each form, by
// espeak-ng's syllables and stresses: composes 100,000 lines of one run
// (seed 1) over the word files of the current directory and writes, for
// each form and each distinct line of it (its syllable range and metre),
// the share of lines with those syllables, and of those that also fit the
// metre. Rhyme is left out: it is the sampler's other condition.
//
//     form_shares        (in a folder of word files)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "generator/line_patterns.h"
#include "generator/metre.h"
#include "generator/verse_forms.h"
#include "vocab/pronunciation.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

constexpr int LINES = 100000;

struct Heard {
    int syllables = -1;    // -1: a word not known
    std::string demand;    // the metrical demand of its words
};

}  // namespace

int main() {
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    if (try_load_vocabulary(*vocab)) {
        std::fputs("form_shares: cannot load the word files\n", stderr);
        return 1;
    }
    PhonemeLoad load = load_espeak_phonemes();
    if (load.problem != PhonemeLoadProblem::NONE) {
        std::fprintf(stderr, "form_shares: %s\n", load.message.c_str());
        return 1;
    }
    Pronouncer pronouncer(std::move(load.source));
    auto state = std::make_unique<CompositionState>();
    random_seed(state->rng, 1);
    composition_start_run(*state, 0);
    std::vector<Heard> lines;
    PoemLine line;
    for (int i = 0; i < LINES; ++i) {
        compose_line_into(*state, *vocab, line, i);
        Heard heard;
        if (const std::optional<std::string> demand = line_demand_of_words(line.view(), pronouncer)) {
            heard.demand = *demand;
            heard.syllables = static_cast<int>(demand->size());
        }
        lines.push_back(std::move(heard));
    }
    std::printf("%-16s %-8s %-20s %10s %10s\n", "form", "line", "metre", "syllables", "and metre");
    for (const VerseFormRow& form : verse_forms()) {
        std::string problem;
        const auto list = parse_syllable_list(form.syllables, problem);
        if (!list) continue;
        std::vector<SyllableRange> seen;
        for (const SyllableRange& range : *list) {
            bool again = false;
            for (const SyllableRange& s : seen) again = again || s == range;
            if (again) continue;
            seen.push_back(range);
            int in_range = 0;
            int scanned = 0;
            for (const Heard& heard : lines) {
                if (heard.syllables < 0 || !range.contains(heard.syllables)) continue;
                ++in_range;
                if (!form.metre || fitting_starts(heard.demand, form.metre->foot, metre_starts(*form.metre)) != 0) ++scanned;
            }
            const std::string shown = std::to_string(range.low) + (range.low == range.high ? "" : "-" + std::to_string(range.high));
            std::printf("%-16s %-8s %-20s %9.2f%% %9.3f%%\n", std::string(form.name).c_str(), shown.c_str(),
                        form.metre ? metre_name(*form.metre).c_str() : "-", 100.0 * in_range / LINES,
                        100.0 * scanned / LINES);
        }
    }
    return 0;
}
