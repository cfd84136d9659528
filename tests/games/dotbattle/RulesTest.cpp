// The rules the dot battle plays by: fighters per chain, difficulty by level, field of view by
// screen shape.
#include "engine/core/Random.h"
#include "games/dotbattle/Board.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using Mathc3::Board;

// Writes a spawn list as one letter per dot, so that a whole chain is compared, and printed on
// failure, as a single string. Any spawn that is neither Normal nor Big becomes '.'.
std::string Plan(int n, int bigDotsNeed) {
    std::string out;
    for (Board::Spawn s : Board::FightersForChain(n, bigDotsNeed))
        out += s == Board::Spawn::Normal ? 'n' : s == Board::Spawn::Big ? 'B' : '.';
    return out;
}

TEST(DotBattleRules, FightersByChainLength) {
    struct Case {
        int n, need;
        const char* plan;
    };
    // A chain shorter than the need gives a normal fighter for every dot. From the need upward
    // only each need-th dot yields a big one: 10 dots at 5 give B at dots 5 and 10, and an 11th
    // dot adds nothing.
    for (const Case& c :
         {Case{3, 5, "nnn"}, Case{4, 5, "nnnn"}, Case{5, 5, "....B"}, Case{6, 5, "....B."},
          Case{9, 5, "....B...."}, Case{10, 5, "....B....B"}, Case{11, 5, "....B....B."},
          Case{3, 3, "..B"}, Case{7, 3, "..B..B."}, Case{4, 4, "...B"}}) {
        EXPECT_EQ(Plan(c.n, c.need), c.plan) << c.n << " dots, " << c.need << " per big fighter";
    }
}

TEST(DotBattleRules, DifficultyByLevel) {
    pa::Random random(7);
    // Up to level 5 the index is (level - 1) / 2 in whole numbers, so levels 3 and 4 both give 1.
    const std::pair<int, int> fixed[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}};
    for (auto [level, index] : fixed)
        EXPECT_EQ(Board::DifficultyIndexForLevel(level, 4, random), index) << "level " << level;
    // Level 6 and above, and anything below 1, draw any record of the table; the last only so.
    for (int count : {4, 6}) {
        for (int level : {6, 7, 10, 55, 0, -3}) {
            std::set<int> seen;
            for (int i = 0; i < 300; ++i)
                seen.insert(Board::DifficultyIndexForLevel(level, count, random));
            // The size together with the lowest and highest value pins the set to exactly 0 to
            // count - 1. With at most 6 values, 300 draws leave practically no chance of missing
            // one.
            EXPECT_EQ(static_cast<int>(seen.size()), count) << "level " << level;
            EXPECT_EQ(*seen.begin(), 0);
            EXPECT_EQ(*seen.rbegin(), count - 1);
        }
    }
}

TEST(DotBattleRules, TheComputerTakesAChainOfThreeHalfTheTimeAndLongerOnesAlways) {
    // One draw a cell examined; counted over many seeded examinations.
    constexpr int kExaminations = 4000;
    struct Case {
        int length;
        double least, most;
    };
    // Only length 3 is random. At one half, 4000 draws have a standard deviation of about 0.008,
    // so the band of 0.04 either way is some five deviations wide.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 0, 0}, Case{3, 0.46, 0.54},
                          Case{4, 1, 1}, Case{5, 1, 1}, Case{12, 1, 1}}) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            pa::Random random(seed);
            int taken = 0;
            for (int i = 0; i < kExaminations; ++i)
                taken += Board::TakesChain(c.length, random) ? 1 : 0;
            const double share = static_cast<double>(taken) / kExaminations;
            EXPECT_GE(share, c.least) << "a chain of " << c.length << ", seed " << seed;
            EXPECT_LE(share, c.most) << "a chain of " << c.length << ", seed " << seed;
        }
    }
}

TEST(DotBattleRules, FieldOfViewByAspect) {
    struct Case {
        float width, height, fov;
    };
    // The ratio is width over height. The cases give 70 at 0.45 and 0.5, 60 at 0.5625, 53 from 0.6
    // to 0.999, and 60 again from square upward.
    for (const Case& c :
         {Case{1080, 1920, 60}, Case{1080, 2400, 70}, Case{1536, 2048, 53}, Case{540, 960, 60},
          Case{600, 1000, 53}, Case{500, 1000, 70}, Case{1920, 1080, 60}, Case{2048, 1536, 60},
          Case{1000, 1000, 60}, Case{999, 1000, 53}}) {
        EXPECT_FLOAT_EQ(Board::FieldOfViewFor(c.width / c.height), c.fov)
            << c.width << " x " << c.height;
    }
}

} // namespace
