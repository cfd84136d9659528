// The shipped matches are tuned for people: a first match won within a minute by a player who
// chains steadily, and a boss match that a player who won level 4 wins within two tries.
// PA_DOTBATTLE_WIN_RATES=N also plays every level from 1 to 10 with the bot on N seeds and prints
// how often it wins each at the first try.
#include "engine/assets/SceneManager.h"
#include "engine/input/Camera.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"
#include "games/dotbattle/UI.h"
#include "games/dotbattle/bot/DotBattleBot.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::DotHolder;

// Seeds each tuning claim is checked on.
constexpr std::uint64_t kSeeds = 10;

struct Outcome {
    bool decided = false;
    bool won = false;
    float seconds = 0.0f; // from Play to the result
};

// Plays the match on until its result panel shows.
Outcome PlayToResult(Match& g, float maxSeconds) {
    Outcome o;
    const auto shown = [&] {
        return g.hud() && (Match::Shown(g.hud()->winPanel()) || Match::Shown(g.hud()->losePanel()));
    };
    if (!g.RunUntil([&] { return g.board(false) && !g.board(false)->isGameEnd(); }, 5.0f)) {
        ADD_FAILURE() << "Play was not pressed";
        return o;
    }
    const float start = g.world().time().time;
    o.decided = g.RunUntil(shown, maxSeconds);
    o.won = o.decided && Match::Shown(g.hud()->winPanel());
    o.seconds = g.world().time().time - start;
    return o;
}

// Waits for the scene the result's button opens.
bool NextScene(Match& g) {
    const pa::Ref<Board> old(g.board(false));
    return g.RunUntil([&] { return !old && g.board(false); }, 5.0f);
}

// A person's steady play, aiming for big fighters: every few seconds a long chain (six to ten
// dots, the longest in sight), or, when the grid has shown none for a while, the longest there
// is; drawn dot by dot at a person's pace.
class SteadyChainer {
public:
    /// A brisk player chains every 2.5 s, an unhurried one every 5 s.
    static constexpr float kBrisk = 2.5f;
    static constexpr float kUnhurried = 5.0f;
    static constexpr float kPatience = 5.0f;
    static constexpr int kLong = 6;
    static constexpr int kLongest = 10;
    static constexpr int kFramesPerDot = 15;

    explicit SteadyChainer(float every) : m_every(every) {}

    void Play(Match& g, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames && !g.board(false)->isGameEnd(); ++i) {
            const float now = g.world().time().time;
            const std::vector<DotHolder*> chain =
                now < m_last + m_every ? std::vector<DotHolder*>()
                                       : Mathc3::DotBattleBot::FindChain(*g.board(false), kLongest);
            const int n = static_cast<int>(chain.size());
            if (n < Board::kMinChain || (n < kLong && now < m_last + kPatience)) {
                g.Frame();
                continue;
            }
            m_last = now;
            Draw(g, chain);
        }
    }

private:
    static void Draw(Match& g, const std::vector<DotHolder*>& chain) {
        auto at = [&](const DotHolder* h) {
            return ScreenOf(g.world(), h->transform().position());
        };
        pa::Vec2 p = at(chain.front());
        g.Feed(pa::InputEvent::Kind::MouseMove, p);
        g.Feed(pa::InputEvent::Kind::MouseDown, p);
        g.Feed(pa::InputEvent::Kind::MouseMove, p);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const pa::Vec2 to = at(chain[i]);
            for (int k = 1; k <= kFramesPerDot; ++k)
                g.Feed(pa::InputEvent::Kind::MouseMove, p + (to - p) * (float(k) / kFramesPerDot));
            p = to;
        }
        g.Feed(pa::InputEvent::Kind::MouseUp, p);
    }

    float m_every;
    float m_last = -kPatience;
};

// Presses Play and plays the match as a steady chainer to its result; returns the seconds it took
// (from Play), or a negative number when it was lost or undecided.
float ChainToResult(Match& g, float every, float maxSeconds) {
    g.Tap(g.hud()->playButton());
    const float start = g.world().time().time;
    SteadyChainer(every).Play(g, maxSeconds);
    g.Frames(2);
    const float took = g.world().time().time - start;
    return Match::Shown(g.hud()->winPanel()) ? took : -1.0f;
}

TEST(DotBattleTuning, ASteadyChainerWinsTheFirstMatchWithinAMinute) {
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Match g(1, "dotbattle", "", false, {540, 960}, seed);
        const float took = ChainToResult(g, SteadyChainer::kBrisk, 90.0f);
        EXPECT_GT(took, 0.0f) << "player " << g.board(false)->health() << ", computer "
                              << g.board(true)->health();
        EXPECT_LE(took, 60.0f);
    }
}

TEST(DotBattleTuning, APlayerWhoWonLevelFourWinsTheBossWithinTwoTries) {
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Match four(4, "dotbattle", "", false, {540, 960}, seed);
        if (ChainToResult(four, SteadyChainer::kUnhurried, 240.0f) < 0.0f)
            continue; // this player did not win level 4

        Match g(5, "dotbattle", "", false, {540, 960}, seed);
        ASSERT_EQ(g.scenes().activeName(), "BossMatch");
        if (ChainToResult(g, SteadyChainer::kUnhurried, 240.0f) > 0.0f) continue;
        ASSERT_TRUE(Match::Shown(g.hud()->losePanel()));
        g.Tap(g.hud()->tryAgainButton());
        ASSERT_TRUE(NextScene(g)) << "Try again reloads the boss match";
        EXPECT_GT(ChainToResult(g, SteadyChainer::kUnhurried, 240.0f), 0.0f)
            << "lost the second try too";
    }
}

TEST(DotBattleTuning, WinRatesOfEveryLevel) {
    const char* asked = std::getenv("PA_DOTBATTLE_WIN_RATES");
    if (!asked) GTEST_SKIP() << "set PA_DOTBATTLE_WIN_RATES=seeds to measure";
    const int seeds = std::max(1, std::atoi(asked));
    for (int level = 1; level <= 10; ++level) {
        int won = 0;
        float seconds = 0.0f;
        for (int seed = 1; seed <= seeds; ++seed) {
            Match g(level, "dotbattle", "", true, {540, 960}, static_cast<std::uint64_t>(seed));
            const Outcome o = PlayToResult(g, 300.0f);
            EXPECT_TRUE(o.decided) << "level " << level << " seed " << seed;
            won += o.won ? 1 : 0;
            seconds += o.seconds;
        }
        std::printf("level %2d: won %2d of %d (%3.0f%%), %.0f s a match on average\n", level, won,
                    seeds, 100.0 * won / seeds, seconds / seeds);
    }
}

} // namespace
