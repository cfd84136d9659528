// The computer's side: its difficulty by level, the rhythm of its turns, the chains it takes and
// the fighters it sends.
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/visual/Outline.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Player.h"
#include "games/dotbattle/UI.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::Dot;
using Mathc3::Player;
using Mathc3::UI;
using nlohmann::json;

// A world with a single computer board, a label for its difficulty, a spawn point and a zone that
// removes fighters. There is no player's board, so turns can be timed without a match going on
// around them.
struct Opponent {
    pa::test::TestWorld tw;
    Board* board = nullptr;
    pa::Text* label = nullptr;

    Opponent(int level, std::uint64_t seed = 1, json prefabs = json()) : tw(MakeWorld(seed)) {
        // The level is saved before the board is spawned, because the board takes its difficulty
        // from it when it starts.
        tw->Service<pa::PreferenceStore>().SetInt(Progress::kLevelKey, level);
        json fields = {{"m_isAI", true},
                       {"m_difText", "Label"},
                       {"m_playerPrefab", "templates/dotbattle/Fighter.json"},
                       {"m_playerBigPrefab", "templates/dotbattle/BigFighter.json"},
                       {"m_EnemySpawnPos", "spawn"}};
        // Without dot templates from the test, the field is left out of the board's data
        // altogether.
        if (!prefabs.is_null()) fields["m_dotPrefabs"] = prefabs;
        auto roots =
            Spawn(tw.world(),
                  json::array({{{"name", "Label"}, {"components", {{{"type", "Text"}}}}},
                               {{"name", "Spawn"}, {"id", "spawn"}},
                               // Fighters that left are cleared away.
                               {{"name", "Zone"},
                                {"layer", Player::kRemovalLayer},
                                {"position", {3, 0, -3}},
                                {"components",
                                 {{{"type", "BoxCollider"},
                                   {"fields", {{"isTrigger", true}, {"size", {20, 2, 1}}}}}}}},
                               BoardJson("Computer", 6, 5, {0, 0, 0}, fields)}));
        // The roots are used by their place in the array above: 0 is the label and 3 the board.
        // Adding or moving an object there shifts these numbers.
        label = roots[0]->GetComponent<pa::Text>();
        board = roots[3]->GetComponent<Board>();
        // Lets the board start, so that tests can read the difficulty and the label straight away.
        tw.Frame();
    }
    // This only reports what Count has gathered; without a call to Count it stays the same however
    // many fighters appear.
    std::size_t Fighters() { return made; }
    std::size_t made = 0;
    std::vector<pa::Ref<Player>> seen;
    // Counts every fighter ever made, also those already cleared away.
    void Count() {
        // A fighter removed between two calls is never seen, so Count has to run often; TurnTimes
        // calls it on each frame.
        for (Player* p : tw->FindAll<Player>()) {
            if (std::find(seen.begin(), seen.end(), pa::Ref<Player>(p)) == seen.end()) {
                seen.emplace_back(p);
                ++made;
            }
        }
    }
    // Game time of every turn that sent fighters, over seconds of play.
    std::vector<float> TurnTimes(float seconds) {
        std::vector<float> times;
        std::size_t count = Fighters();
        // Counts on 60 frames to the second: 90 seconds are 5400 frames.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            tw.Frame();
            Count();
            // Several fighters that appear in the same frame count as one turn.
            if (Fighters() > count) times.push_back(tw->time().time);
            count = Fighters();
        }
        return times;
    }
};

// With a single colour all neighbouring dots match, so a turn does not pass without a chain and
// the time between launches is the wait itself.
json OnlyBlue() {
    return json::array({DotTemplate(Dot::TYPE::Blue)});
}

TEST(Opponent, TheWaitBetweenTurnsFollowsTheDifficulty) {
    struct Case {
        int level;
        const char* name;
        int min, max;
    };
    for (const Case& c :
         {Case{1, "Easy", 3, 9}, Case{4, "Easy 2", 1, 8}, Case{5, "Medium", 2, 7}}) {
        Opponent o(c.level, 3, OnlyBlue());
        EXPECT_EQ(o.board->difficulty().Name, c.name);
        EXPECT_EQ(o.label->text(), c.name);
        UI::OnPlayBtnClicked.Raise(o.tw.world());
        const std::vector<float> turns = o.TurnTimes(90.0f);
        // Even at the longest wait, 9 seconds, 90 seconds leave room for more than eight turns.
        // Stopping here also keeps the set of waits below from being empty.
        ASSERT_GE(turns.size(), 8u) << "level " << c.level;
        std::set<int> waits;
        // Starts at the second turn, as a wait needs a turn before it; the delay between Play and
        // the first turn is not measured.
        for (std::size_t i = 1; i < turns.size(); ++i) {
            const float wait = turns[i] - turns[i - 1];
            EXPECT_NEAR(wait, std::round(wait), 0.02f) << "whole seconds";
            waits.insert(static_cast<int>(std::lround(wait)));
        }
        // The set is sorted, so its first and last entries are the shortest and the longest wait.
        EXPECT_GE(*waits.begin(), c.min) << "level " << c.level;
        EXPECT_LE(*waits.rbegin(), c.max) << "level " << c.level;
        EXPECT_GE(waits.size(), 3u) << "a new draw every turn";
    }
}

TEST(Opponent, LevelsFromSixDrawAnyDifficulty) {
    std::set<std::string> names;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Opponent o(7, seed);
        EXPECT_EQ(o.label->text(), o.board->difficulty().Name);
        names.insert(o.label->text());
    }
    // The sets must be equal: a difficulty that never turns up in the forty seeds fails the test,
    // and so does an unexpected fifth.
    EXPECT_EQ(names, (std::set<std::string>{"Easy", "Easy 2", "Medium", "Hard"}));
}

TEST(Opponent, NothingHappensBeforePlayOrAfterTheEnd) {
    Opponent o(6, 2, OnlyBlue());
    o.tw.RunFor(12.0f);
    o.Count();
    EXPECT_EQ(o.Fighters(), 0u) << "no turns before Play";
    UI::OnPlayBtnClicked.Raise(o.tw.world());
    // The same 12 seconds that passed without a fighter before Play now have to bring one, which
    // shows that the first wait was long enough to mean something.
    ASSERT_FALSE(o.TurnTimes(12.0f).empty());
    Board::SendBoardDestroyed.Raise(o.tw.world());
    EXPECT_TRUE(o.board->isGameEnd());
    o.TurnTimes(2.0f); // a launch under way still completes
    const std::size_t after = o.Fighters();
    o.TurnTimes(15.0f);
    EXPECT_EQ(o.Fighters(), after) << "the computer stops taking chains";
}

TEST(Opponent, TheCellTakenLastTurnHasAnEmptyChainInTheNext) {
    // The computer keeps the taken cell's own chain list and empties it again at its next turn,
    // even after the chains were recomputed.
    Opponent o(3, 5, OnlyBlue());
    UI::OnPlayBtnClicked.Raise(o.tw.world());
    std::size_t count = o.Fighters();
    // Points at the list inside the taken cell, not at a copy, so its address also tells which
    // cell was chosen.
    const std::vector<pa::Ref<Mathc3::DotHolder>>* taken = nullptr;
    bool checked = false;
    for (int i = 0; i < 60 * 60 && !checked; ++i) {
        // Read before the frame runs, because the turn in that frame empties the list again. If it
        // was still empty here, no recomputation took place, and that turn proves nothing.
        const bool recomputed = taken && !taken->empty();
        o.tw.Frame();
        o.Count();
        if (o.Fighters() == count) continue;
        count = o.Fighters();
        // A new fighter means that a turn was just taken, so this is the chain of the cell chosen
        // now.
        const auto* now = &o.board->AISelectedHolders();
        if (taken && recomputed) {
            EXPECT_NE(now, taken) << "the emptied cell was not chosen";
            EXPECT_TRUE(taken->empty());
            checked = true;
        }
        taken = now;
    }
    EXPECT_TRUE(checked) << "no two turns with a recomputation between them";
}

TEST(Opponent, ItsFightersFaceThePlayerInTheComputersColours) {
    Opponent o(6, 4, OnlyBlue());
    UI::OnPlayBtnClicked.Raise(o.tw.world());
    ASSERT_FALSE(o.TurnTimes(10.0f).empty());
    auto fighters = o.tw->FindAll<Player>();
    ASSERT_FALSE(fighters.empty());
    for (Player* f : fighters) {
        EXPECT_FALSE(f->IsPlayer());
        EXPECT_EQ(f->dotColorType(), Dot::TYPE::Blue);
        // The outline is red although the fighter came from a blue dot: it marks the side, not the
        // colour of the chain.
        EXPECT_EQ(f->object().GetComponent<pa::Outline>()->outlineColor(),
                  f->MaterialColor(Dot::TYPE::Red));
        // Above 0.99 the fighter is within about 8 degrees of facing straight back.
        EXPECT_GT(glm::dot(f->transform().forward(), -pa::kForward), 0.99f);
    }
}

} // namespace
