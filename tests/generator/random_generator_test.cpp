// The generator behind every draw: the sequence of the GNU C library's rand()
// for every seed, bit for bit, held in each source's own state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "generator/word_choice.h"

namespace {

// Values of the sequence that hold on every platform: for each seed, the
// value at these positions (1 is the first value after seeding).
struct KnownValues {
    uint32_t seed;
    std::array<std::pair<int, uint32_t>, 8> at;
};

const KnownValues known_values[] = {
    {0,
     {{{1, 1804289383}, {2, 846930886}, {3, 1681692777}, {4, 1714636915}, {5, 1957747793}, {31, 1101513929},
       {32, 1801979802}, {100000, 660658275}}}},
    {1,
     {{{1, 1804289383}, {2, 846930886}, {3, 1681692777}, {4, 1714636915}, {5, 1957747793}, {31, 1101513929},
       {32, 1801979802}, {100000, 660658275}}}},
    {42,
     {{{1, 71876166}, {2, 708592740}, {3, 1483128881}, {4, 907283241}, {5, 442951012}, {31, 590056433},
       {32, 1781548307}, {100000, 1947218706}}}},
    {2147483647,
     {{{1, 1065668062}, {2, 2142264300}, {3, 1066566375}, {4, 1064012770}, {5, 2141034222}, {31, 2103680308},
       {32, 1030075131}, {100000, 910617080}}}},
    {2147483648u,
     {{{1, 1336741213}, {2, 1210407648}, {3, 1447044896}, {4, 337392383}, {5, 82502902}, {31, 1649425186},
       {32, 913093087}, {100000, 1214836719}}}},
    {4294967295u,
     {{{1, 254925627}, {2, 1205188300}, {3, 366127624}, {4, 1401405153}, {5, 76053476}, {31, 1605621846},
       {32, 1943168218}, {100000, 2125453799}}}},
};

TEST(RandomGenerator, KnownSeedsGiveKnownValues) {
    for (const KnownValues& known : known_values) {
        SCOPED_TRACE("seed " + std::to_string(known.seed));
        RandomSource rng;
        random_seed(rng, known.seed);
        int position = 0;
        for (const auto& [at, value] : known.at) {
            uint32_t got = 0;
            while (position < at) {
                got = random_next(rng.generator);
                ++position;
            }
            EXPECT_EQ(got, value) << "value " << at;
        }
    }
}

TEST(RandomGenerator, EveryValueIsBelowTwoToTheThirtyFirst) {
    RandomState generator = random_state_seeded(2147483648u);
    uint32_t highest = 0;
    for (int i = 0; i < 100000; ++i) highest = std::max(highest, random_next(generator));
    EXPECT_LT(highest, 1u << 31);
    EXPECT_GT(highest, (1u << 31) - (1u << 20));  // the top bits are used too
}

// As rand() before any srand(): a fresh source gives the sequence of seed 1,
// and seed 0 acts as 1.
TEST(RandomGenerator, AFreshSourceIsSeededWithOne) {
    RandomSource fresh;
    EXPECT_TRUE(fresh.generator == random_state_seeded(1));
    EXPECT_TRUE(random_state_seeded(0) == random_state_seeded(1));
    EXPECT_FALSE(random_state_seeded(2) == random_state_seeded(1));
}

// Seeding in the middle of a round starts the sequence afresh, whatever was
// drawn before; a source's draws never move another's sequence.
TEST(RandomGenerator, ReseedingMidStreamAndTwoSourcesApart) {
    RandomSource used;
    random_seed(used, 42);
    for (int i = 0; i < 1000; ++i) random_between(used, 0, 10);  // 1000 is no whole number of rounds
    random_seed(used, 7);
    RandomSource fresh;
    random_seed(fresh, 7);
    EXPECT_TRUE(used.generator == fresh.generator);

    RandomSource a, b, alone;
    random_seed(a, 5);
    random_seed(b, 6);
    random_seed(alone, 5);
    for (int i = 0; i < 5000; ++i) {
        random_between(b, 0, 499);
        ASSERT_EQ(random_between(a, 0, 499), random_between(alone, 0, 499)) << i;
    }
}

#ifdef __GLIBC__

// Each seed's first 100,000 values.
constexpr int VALUES_PER_SEED = 100000;

// A thousand seeds: 0, 1, 2^31 - 1, 2^31, 2^32 - 1 and 995 spread over the
// whole range, positive and negative as signed words.
std::vector<uint32_t> thousand_seeds() {
    std::vector<uint32_t> seeds = {0u, 1u, 2147483647u, 2147483648u, 4294967295u};
    for (uint32_t k = 0; k < 995; ++k) seeds.push_back(2u + k * 4316557u);
    return seeds;
}

TEST(RandomGenerator, MatchesTheCLibraryRandForAThousandSeeds) {
    for (const uint32_t seed : thousand_seeds()) {
        std::srand(seed);
        RandomState generator = random_state_seeded(seed);
        for (int i = 0; i < VALUES_PER_SEED; ++i) {
            const int expected = std::rand();
            const auto got = static_cast<int>(random_next(generator));
            if (got != expected) {
                ADD_FAILURE() << "seed " << seed << ", value " << i + 1 << ": " << got << " instead of " << expected;
                break;
            }
        }
    }
}

// Reseeding both in the middle of a run, then drawing through random_between
// over the ranges the generator uses.
TEST(RandomGenerator, MatchesTheCLibraryRandAfterAReseedMidStream) {
    const std::pair<uint32_t, uint32_t> reseeds[] = {
        {1, 2}, {42, 42}, {2147483647u, 2147483648u}, {4294967295u, 0}, {123456789u, 3000000000u}};
    const std::pair<int16_t, int16_t> ranges[] = {{0, 5}, {0, 10}, {0, 100}, {0, 499}, {1, 2}, {-32768, 32767}};
    for (const auto& [first, second] : reseeds) {
        SCOPED_TRACE("seed " + std::to_string(first) + ", then " + std::to_string(second));
        RandomSource rng;
        random_seed(rng, first);
        std::srand(first);
        for (int i = 0; i < 12345; ++i) ASSERT_EQ(static_cast<int>(random_next(rng.generator)), std::rand()) << i;
        random_seed(rng, second);
        std::srand(second);
        for (int i = 0; i < VALUES_PER_SEED; ++i) {
            const auto& [low, high] = ranges[static_cast<std::size_t>(i) % std::size(ranges)];
            const int expected = low + std::rand() % (high - low + 1);
            ASSERT_EQ(random_between(rng, low, high), expected) << i;
        }
    }
}

#endif  // __GLIBC__

}  // namespace
