// The refusal of the verse options (--rhyme, --syllables, --metre, --form) and
// of --check-words --rhyme without espeak-ng, and the loading of the program's
// pronouncer.
#include "shell/verse_options.h"

bool asks_for_verse(const CommandLine& line) {
    return asks_anything(line.verse) || line.unrhymed;
}

std::string verse_options_problem(const CommandLine& line, bool built_in) {
    if (built_in || !asks_for_verse(line)) return {};
    return std::string(VERSE_NOT_BUILT_IN);
}

std::unique_ptr<Pronouncer> load_pronouncer(std::string& problem) {
    PhonemeLoad load = load_espeak_phonemes();
    if (load.problem != PhonemeLoadProblem::NONE) {
        problem = load.message;
        return nullptr;
    }
    return std::make_unique<Pronouncer>(std::move(load.source));
}
