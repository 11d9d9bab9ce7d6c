/*
 * Settles once whether each pick can skip its tests, and offers the tested modifier pick to
 * callers without a picker of their own.
 */
#include "generator/word_picks.h"

#include <cstdint>

PickPlan plan_picks(const Vocabulary& vocab, const Category& question_words) {
    PickPlan plan;
    plan.plain = true;
    const auto plan_one = [&plan](const Category& category, std::size_t which) {
        const int count = loaded_word_count(category);
        if (category.temp_count > 0 || count <= 0) {
            plan.plain = false;
            return;
        }
        for (int k = 0; k < count; ++k) plan.plain = plan.plain && category.words[static_cast<std::size_t>(k)].length > 0;
        plan.counts[which] = static_cast<uint32_t>(count);
        // A count of 1 wraps this to 0, and index() then gives 0, the right remainder. The count
        // is above 0 here, so the division is defined.
        plan.inverses[which] = UINT64_MAX / static_cast<uint32_t>(count) + 1;
    };
    for (std::size_t which = 0; which < vocab.categories.size(); ++which)
        plan_one(vocab.categories[which], which);
    plan_one(question_words, QUESTION_PLAN);
    return plan;
}

int pick_modifier(RandomSource& rng, Vocabulary& vocab, PhraseSlot& word, PhraseSlot& adverb) {
    CheckedPicks picks{rng, vocab};
    return pick_modifier_with(picks, word, adverb);
}
