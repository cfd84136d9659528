// Fighters on their own: walking, the search, chasing, fighting on the attack swings, dying with
// the killer's colour, damaging boards, removal zones, the boss and push mode.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/visual/ParticleEffect.h"
#include "games/common/Progress.h"
#include "games/dotbattle/BarFill.h"
#include "games/dotbattle/Player.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <gtest/gtest.h>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::Dot;
using Mathc3::Player;

// Builds a small fighting ground without a full match: a test world, fighters of either side made
// from the shipped templates, boards reduced to their trigger, and removal zones. A test places
// these by hand, lets the world run for frames or seconds, and reads the result from the fighters,
// the boards or the world's events. Player-side fighters walk towards higher z and the others
// towards lower z, so starting positions decide who meets whom. Objects destroyed during a run are
// held as pa::Ref, which turns empty when its object goes; plain pointers are kept for those
// expected to outlive the test.
struct Arena {
    pa::test::TestWorld tw = MakeWorld();

    // The level is stored before a fighter exists, because the search range a fighter reports
    // after its first frame depends on it.
    explicit Arena(int level = 1) { Progress(tw.world()).SetLevel(level); }

    // A released fighter of a template, facing the other side.
    Player* Fighter(const char* file, const pa::Vec3& at, bool playerSide,
                    Dot::TYPE colour = Dot::TYPE::Yellow, bool release = true) {
        // Creates the fighter and sets its side, colour and outline before any frame runs, so its
        // first update already knows whom it fights. With release false it stays where it is until
        // the test calls MoveForward or SetISActive.
        pa::TemplateRef t{&tw->Service<pa::AssetDatabase>().LoadTemplate(
            std::string("templates/dotbattle/") + file)};
        const pa::Quat facing = pa::LookRotation(playerSide ? pa::kForward : -pa::kForward);
        pa::SceneObject& o = tw->Instantiate(t, at, facing);
        Player* p = o.GetComponent<Player>();
        p->SetIsPlayer(playerSide);
        p->SetMesh(colour);
        p->SetOutLine(playerSide ? Dot::TYPE::Blue : Dot::TYPE::Red);
        if (release) p->MoveForward(true);
        return p;
    }
    // A board with only its trigger: a box in front of its grid.
    Board* TriggerBoard(const pa::Vec3& at, int health, const nlohmann::json& fields = {}) {
        // Entries in fields are copied over the defaults, so a test can add a key such as m_isAI
        // or replace m_health itself. With the default argument there is nothing to iterate and
        // only the health is set.
        nlohmann::json extra = {{"m_health", health}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            extra[it.key()] = it.value();
        // Zero columns and zero rows give a board without cells, so nothing but the trigger below
        // can affect the fighters.
        nlohmann::json desc = BoardJson("Board", 0, 0, at, extra);
        desc["layer"] = 2;
        // The box is raised by half its height and stands on the board's own level. It reaches one
        // unit to each side in z: for a board at z -4 it covers -5 to -3.
        desc["components"].push_back(
            {{"type", "BoxCollider"},
             {"fields", {{"isTrigger", true}, {"size", {8, 1.2, 2}}, {"center", {0, 0.6, 0}}}}});
        return Spawn(tw.world(), nlohmann::json::array({desc}))[0]->GetComponent<Board>();
    }
    // The box is centred half a unit up, so a zone of height 1 stands on the given position rather
    // than being sunk halfway below it.
    pa::SceneObject& Zone(const pa::Vec3& at, const pa::Vec3& size) {
        pa::SceneObject& z = tw->CreateObject("Removal Zone");
        z.SetLayer(Player::kRemovalLayer);
        z.transform().SetPosition(at);
        auto& box = z.AddComponent<pa::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(size);
        box.SetCenter({0, 0.5f, 0});
        return z;
    }
};

TEST(Fighters, TwoFightersMeetFightAndTheSurvivorWalksOn) {
    Arena a;
    // The two start 4 apart, more than the 2.5 a fighter can search on an ordinary level, so they
    // have to walk towards each other before either finds a target.
    const pa::Ref<Player> p(a.Fighter("Fighter.json", {0, 0, -2}, true, Dot::TYPE::Green));
    const pa::Ref<Player> e(a.Fighter("Fighter.json", {0, 0, 2}, false, Dot::TYPE::Purple));
    ASSERT_TRUE(a.tw.RunUntil([&] { return p->currentEnemy() && e->currentEnemy(); }, 3.0f));
    EXPECT_EQ(p->currentEnemy(), e.get());
    EXPECT_EQ(e->currentEnemy(), p.get());
    ASSERT_TRUE(a.tw.RunUntil([&] { return p->isAttacking() && e->isAttacking(); }, 3.0f));
    // Both stop to fight at 0.8 or less; the small tolerance only absorbs rounding.
    EXPECT_LE(glm::distance(p->transform().position(), e->transform().position()), 0.8f + 1e-3f);
    EXPECT_FALSE(p->canMove()) << "attackers stand still";

    // The wait ends as soon as one reference turns empty. The two checks after it rule out both
    // dying in the same exchange and neither dying before the time runs out.
    ASSERT_TRUE(a.tw.RunUntil([&] { return !p || !e; }, 10.0f));
    ASSERT_TRUE(p || e);
    EXPECT_FALSE(p && e) << "exactly one survives";
    const pa::Ref<Player> survivor = p ? p : e;
    // The death effect takes the killer's colour.
    auto effects = a.tw->FindAll<pa::ParticleEffect>();
    ASSERT_FALSE(effects.empty());
    // The fighters are green and purple so that the effect's colour tells the killer from the
    // victim. Blue, the outline colour of the player's side, must not leak into it.
    EXPECT_EQ(effects[0]->startColor(), survivor->MaterialColor(survivor->dotColorType()));
    EXPECT_NE(effects[0]->startColor(), survivor->MaterialColor(Dot::TYPE::Blue));

    const float z0 = survivor->transform().position().z;
    a.tw.RunFor(0.5f);
    EXPECT_EQ(survivor->currentEnemy(), nullptr);
    EXPECT_TRUE(survivor->canMove());
    // The absolute distance is compared because either side may have won, and the two sides walk
    // in opposite directions.
    EXPECT_GT(std::abs(survivor->transform().position().z - z0), 0.5f) << "walks on";
}

TEST(Fighters, AFighterWithAFullListOfAttackersIsWalkedPast) {
    Arena a;
    Player* p1 = a.Fighter("Fighter.json", {0, 0, 0}, true);
    // At 0.7 apart the pair is already inside the 0.8 attack distance, so they engage at once and
    // the enemy's single place for an attacker is taken.
    Player* e = a.Fighter("Fighter.json", {0, 0, 0.7f}, false);
    a.tw.Frame();
    a.tw.Frame();
    ASSERT_EQ(p1->currentEnemy(), e);
    ASSERT_EQ(e->Attackers.size(), 1u);
    // The newcomer is 1.2 aside and 1.7 behind the enemy, about 2.08 away and so inside the 2.5
    // search range. Distance therefore cannot explain why it finds no target; only the full list
    // can.
    Player* p2 = a.Fighter("Fighter.json", {1.2f, 0, -1.0f}, true);
    const float z0 = p2->transform().position().z;
    // The run has to stay shorter than the duel beside it, since the enemy is read through a plain
    // pointer afterwards.
    a.tw.RunFor(0.6f);
    EXPECT_EQ(p2->currentEnemy(), nullptr);
    EXPECT_GT(p2->transform().position().z, z0 + 0.5f);
    EXPECT_EQ(e->Attackers.size(), 1u);
}

TEST(Fighters, AnAttackerThatDiedElsewhereFreesItsPlace) {
    // The boss takes six attackers; fighters killed by the boss's escort, or gone into a board,
    // must not keep their places, or the boss can no longer be attacked by anyone.
    Arena a;
    const pa::Ref<Player> first(a.Fighter("Fighter.json", {0, 0, 0}, true));
    const pa::Ref<Player> e(a.Fighter("Fighter.json", {0, 0, 0.7f}, false));
    a.tw.Frame();
    a.tw.Frame();
    ASSERT_EQ(first->currentEnemy(), e.get());
    ASSERT_EQ(e->Attackers.size(), 1u);
    // Destroy takes effect during the next frame, so the reference is checked only after one has
    // run.
    a.tw->Destroy(first->object()); // killed by another enemy
    a.tw.Frame();
    ASSERT_FALSE(first);
    // Same spot as the ignored newcomer of the test above, again about 2.08 from the enemy. The
    // one difference is that the earlier attacker is gone, so finding a target here proves that
    // its place was given back.
    const pa::Ref<Player> next(a.Fighter("Fighter.json", {1.2f, 0, -1.0f}, true));
    ASSERT_TRUE(a.tw.RunUntil([&] { return next->currentEnemy() != nullptr; }, 1.0f))
        << "walked past an enemy whose only attacker is gone";
    EXPECT_EQ(next->currentEnemy(), e.get());
    ASSERT_EQ(e->Attackers.size(), 1u);
    // A size of one would also fit a stale entry that was never removed, so the entry itself is
    // compared.
    EXPECT_EQ(e->Attackers[0].get(), next.get());
}

TEST(Fighters, ATargetBeyondAttackRangeIsChased) {
    Arena a;
    Player* p = a.Fighter("Fighter.json", {0, 0, 0}, true);
    // The target stands exactly to the side, 2.0 away: within the search range of 2.5 but beyond
    // the attack distance of 0.8. The fighter has to turn a right angle, which takes the dot
    // product below from 0 to nearly 1.
    Player* e = a.Fighter("Fighter.json", {2.0f, 0, 0}, false);
    a.tw.Frame();
    a.tw.Frame();
    ASSERT_EQ(p->currentEnemy(), e);
    const pa::Vec3 towards = glm::normalize(e->transform().position() - p->transform().position());
    EXPECT_GT(glm::dot(p->transform().forward(), towards), 0.99f) << "turns to its target";
    EXPECT_TRUE(p->canMove());
    ASSERT_TRUE(a.tw.RunUntil([&] { return p->isAttacking(); }, 3.0f));
}

TEST(Fighters, EveryFifthLevelWidensTheSearch) {
    // The levels lie on both sides of a multiple of five: 4 and 11 keep the ordinary ranges, 5 and
    // 10 widen them. Each needs its own Arena, as the level is set when the arena is built.
    for (int level : {4, 5, 10, 11}) {
        Arena a(level);
        Player* p = a.Fighter("Fighter.json", {0, 0, 0}, true);
        Player* boss = a.Fighter("Boss.json", {3, 0, 0}, false, Dot::TYPE::Red, false);
        a.tw.Frame();
        const bool fifth = level % 5 == 0;
        EXPECT_FLOAT_EQ(p->range(), fifth ? 5.0f : 2.5f) << "level " << level;
        // On a fifth level the boss gets the same 5.0 as a fighter. Doubling would suit the
        // fighter's 2.5 but turn the boss's 3.5 into 7, so the widened range is a fixed value and
        // not a factor.
        EXPECT_FLOAT_EQ(boss->range(), fifth ? 5.0f : 3.5f) << "level " << level;
    }
}

TEST(Fighters, TheBossWaitsWithItsHealthBarUntilReleased) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        Arena a;
        // The boss draws its health at random, so the seed is set before it is made and several
        // seeds are tried against the limits below.
        a.tw->random().Seed(seed);
        Player* boss = a.Fighter("Boss.json", {0, 0, 3}, false, Dot::TYPE::Red, false);
        Player* normal = a.Fighter("Fighter.json", {3, 0, 3}, false, Dot::TYPE::Red, false);
        a.tw.Frame();
        EXPECT_GE(boss->health(), 500);
        EXPECT_LE(boss->health(), 1499);
        EXPECT_EQ(boss->totalHealth(), boss->health());
        ASSERT_NE(boss->HealthUI(), nullptr);
        EXPECT_TRUE(boss->HealthUI()->activeSelf());
        EXPECT_FALSE(normal->HealthUI()->activeSelf()) << "only bosses show a bar";
        // The second child of the health display carries the fill; the bar test below reaches it
        // by the same index.
        const auto* fill = boss->HealthUI()->child(1)->GetComponent<Mathc3::BarFill>();
        EXPECT_EQ(fill->color(), boss->MaterialColor(Dot::TYPE::Red));
        EXPECT_FALSE(boss->ISActive());
        a.tw.RunFor(1.0f);
        EXPECT_FLOAT_EQ(boss->transform().position().z, 3.0f) << "does not move before the match";
        boss->SetISActive(true);
        a.tw.RunFor(1.0f);
        EXPECT_LT(boss->transform().position().z, 2.8f);
    }
}

TEST(Fighters, TheBossBarShrinksWithEveryHitAndOnlyThen) {
    Arena a;
    Player* boss = a.Fighter("Boss.json", {0, 0, 2}, false, Dot::TYPE::Red, false);
    // The hitter is held by reference because the boss may strike back and kill it, while the boss
    // has at least 500 points and outlasts three hits.
    const pa::Ref<Player> hitter(a.Fighter("Fighter.json", {0, 0, 0}, true, Dot::TYPE::Green));
    a.tw.Frame();
    boss->SetISActive(true); // as the match start releases it
    ASSERT_TRUE(a.tw.RunUntil([&] { return hitter && hitter->currentEnemy() == boss; }, 3.0f));
    auto* fill = boss->HealthUI()->child(1)->GetComponent<Mathc3::BarFill>();
    const float fullWidth = fill->transform().localScale().x;
    // The casts matter: dividing the integers would give 0 for every health below the full amount.
    // With 900 of 1000 points left this gives 0.9, and the bar must be 0.9 of its full width.
    auto shown = [&] {
        return static_cast<float>(boss->health()) / static_cast<float>(boss->totalHealth());
    };
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        const int before = boss->health();
        // Calling the swing directly makes the number of hits exact, instead of depending on the
        // timing of the animation. It needs a current enemy, which the wait above has made sure
        // of.
        hitter->Damage(); // the hitter's swing, as its attack animation calls it
        ASSERT_LT(boss->health(), before);
        a.tw.Frame();
        EXPECT_FLOAT_EQ(fill->fillAmount(), shown());
        EXPECT_NEAR(fill->transform().localScale().x, fullWidth * shown(), 1e-5f);
    }
    // Without a hit the bar keeps its shape.
    const float width = fill->transform().localScale().x;
    a.tw.Frame();
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, width);
}

TEST(Fighters, BoardsLoseOnePointPerFighterAndEverythingToABoss) {
    Arena a;
    Board* board = a.TriggerBoard({0, 0, -4}, 2);
    int destroyed = 0;
    // Subscribed before a fighter is made, so that no destruction can go uncounted. The count runs
    // on through the whole test and covers both boards.
    Board::SendBoardDestroyed.In(a.tw.world()).Subscribe(a.tw.world(), [&] { ++destroyed; });

    const pa::Ref<Player> big(a.Fighter("BigFighter.json", {0, 0, -1}, false));
    // A fighter that enters the board's trigger is used up by it, so its empty reference marks the
    // moment the board was hit.
    ASSERT_TRUE(a.tw.RunUntil([&] { return !big; }, 5.0f));
    EXPECT_EQ(board->health(), 1) << "a big fighter costs one point too";
    EXPECT_EQ(destroyed, 0);

    const pa::Ref<Player> normal(a.Fighter("Fighter.json", {1, 0, -1}, false));
    ASSERT_TRUE(a.tw.RunUntil([&] { return !normal; }, 5.0f));
    EXPECT_EQ(board->health(), 0);
    EXPECT_EQ(destroyed, 1);

    // The boss fights on the player's side, so its goal has to be a computer's board, placed ahead
    // of it at higher z. The nine points show that the loss is the whole health and not a fixed
    // amount.
    Board* other = a.TriggerBoard({0, 0, 6}, 9, {{"m_isAI", true}});
    const pa::Ref<Player> boss(a.Fighter("Boss.json", {0, 0, 2}, true, Dot::TYPE::Red, false));
    a.tw.Frame();
    boss->SetISActive(true);
    ASSERT_TRUE(a.tw.RunUntil([&] { return !boss; }, 20.0f));
    EXPECT_EQ(other->health(), 0) << "a boss takes the whole board";
    // One event for each board: the first reported its end once, when its last point went, and the
    // second once although nine points went together.
    EXPECT_EQ(destroyed, 2);
}

TEST(Fighters, AFighterNeverCostsItsOwnBoard) {
    // Fighters are made inside their own board's area and walk out of it.
    Arena a;
    Board* own = a.TriggerBoard({0, 0, 0}, 5);
    // The fighter stands in the middle of the trigger, which covers z -1 to 1, and spends one
    // frame there unreleased, as a newly made one does.
    const pa::Ref<Player> p(a.Fighter("Fighter.json", {0, 0, 0}, true, Dot::TYPE::Blue, false));
    a.tw.Frame();
    p->MoveForward(true);
    a.tw.RunFor(2.0f);
    ASSERT_TRUE(p);
    // Past 1.5 it has crossed the front edge at z 1, so both starting inside and leaving have been
    // tried without costing a point.
    EXPECT_GT(p->transform().position().z, 1.5f) << "walked out";
    EXPECT_EQ(own->health(), 5);
}

TEST(Fighters, LeavingThroughARemovalZoneFreesTheTarget) {
    Arena a;
    Player* p = a.Fighter("Fighter.json", {0, 0, 0}, true);
    const pa::Ref<Player> e(a.Fighter("Fighter.json", {0, 0, 0.7f}, false));
    a.tw.Frame();
    a.tw.Frame();
    ASSERT_EQ(p->currentEnemy(), e.get());
    ASSERT_EQ(p->Attackers.size(), 1u);
    // The zone is only 0.3 wide and deep and lies on the enemy, covering z 0.55 to 0.85. The
    // fighter at z 0 is meant to stay and show what the departure leaves behind.
    a.Zone(e->transform().position(), {0.3f, 1.0f, 0.3f});
    ASSERT_TRUE(a.tw.RunUntil([&] { return !e; }, 1.0f));
    EXPECT_TRUE(p->Attackers.empty());
    EXPECT_EQ(p->currentEnemy(), nullptr);
    EXPECT_FALSE(p->isAttacking());
    // The target is cleared at once, but the fighter gets one more update before it is expected to
    // move again.
    a.tw.Frame();
    EXPECT_TRUE(p->canMove()) << "looks for a new enemy and walks on";
}

TEST(Fighters, PushersCountOnceAndTheLogSettlesByTheLead) {
    Arena a;
    nlohmann::json log = {
        {"template", "templates/dotbattle/PushLog.json"}, {"id", "log"}, {"position", {0, 0, 0}}};
    // The board finds its log through the id, so both must come from the same Spawn call; the log
    // is then roots[0] and the board roots[1].
    nlohmann::json board = BoardJson("Player Board", 0, 0, {0, 0, -9},
                                     {{"m_isPushActive", true}, {"m_pushObj", "log"}});
    auto roots = Spawn(a.tw.world(), nlohmann::json::array({log, board}));
    Board* b = roots[1]->GetComponent<Board>();
    const pa::SceneObject* logObject = roots[0];

    std::vector<Player*> pushers;
    // Fighters walk straight up their grid column to the log's segment in that column.
    pushers.push_back(a.Fighter("BigFighter.json", {-1.8f, 0, -4}, true));
    pushers.push_back(a.Fighter("Fighter.json", {0.6f, 0, -3}, true));
    pushers.push_back(a.Fighter("Fighter.json", {1.8f, 0, -5}, true));
    for (Player* p : pushers)
        p->IsPushActive = true;
    // Seven comes from three fighters: an ordinary one counts 1, as the computer's lone pusher
    // below shows, which leaves 5 for the big one.
    ASSERT_TRUE(a.tw.RunUntil([&] { return b->playerPushCount() == 7; }, 6.0f))
        << b->playerPushCount();
    // Long enough for the log to settle, and for a fighter that was counted again on a later frame
    // to push the total past seven.
    a.tw.RunFor(4.0f);
    EXPECT_EQ(b->playerPushCount(), 7) << "each fighter counts once";
    EXPECT_EQ(b->enemyPushCount(), 0);
    const float logZ = logObject->transform().position().z;
    // The log rests 0.1 from its start for each point of lead: 7 against 0 gives 0.7.
    EXPECT_NEAR(logZ, 0.7f, 0.01f);
    for (Player* p : pushers) {
        EXPECT_TRUE(p->isPushing());
        EXPECT_FALSE(p->canMove()) << "leans on the log";
        EXPECT_NEAR(logZ - p->transform().position().z, Player::kPushReach, 0.05f);
    }
    EXPECT_FLOAT_EQ(logObject->transform().position().x, 0.0f);
}

TEST(Fighters, TheComputersPushersDriveTheLogBack) {
    Arena a;
    nlohmann::json log = {
        {"template", "templates/dotbattle/PushLog.json"}, {"id", "log"}, {"position", {0, 0, 0}}};
    nlohmann::json board = BoardJson("Player Board", 0, 0, {0, 0, -9},
                                     {{"m_isPushActive", true}, {"m_pushObj", "log"}});
    auto roots = Spawn(a.tw.world(), nlohmann::json::array({log, board}));
    Board* b = roots[1]->GetComponent<Board>();
    Player* enemy = a.Fighter("Fighter.json", {-0.6f, 0, 3}, false);
    enemy->IsPushActive = true;
    ASSERT_TRUE(a.tw.RunUntil([&] { return b->enemyPushCount() == 1; }, 4.0f));
    a.tw.RunFor(4.0f);
    // One pusher against none is a lead of -1, so the log rests 0.1 on the player's side.
    EXPECT_NEAR(roots[0]->transform().position().z, -0.1f, 0.01f);
}

TEST(Fighters, AFighterMadeUnderThePushLogIsCrushedNotLetThrough) {
    // A chain cleared where the log now lies: its fighters are made inside the log's crusher
    // while inactive, so they ignore its entry, and once released the push ray, which starts
    // inside the log, does not see it.
    Arena a;
    nlohmann::json log = {
        {"template", "templates/dotbattle/PushLog.json"}, {"id", "log"}, {"position", {0, 0, 2}}};
    Spawn(a.tw.world(), nlohmann::json::array({log}));
    const pa::Ref<Player> under(
        a.Fighter("Fighter.json", {-0.6f, 0, 2.3f}, false, Dot::TYPE::Green, false));
    under->IsPushActive = true;
    float lowestZ = under->transform().position().z;
    // The fighter stays unreleased for the launch time, as it would after a cleared chain, and may
    // already be gone when this ends; hence the check before the release.
    a.tw.RunFor(Board::kLaunchSeconds);
    if (under) under->MoveForward(true);
    // The loop ends early once the fighter is destroyed. The reference is tested again after the
    // frame, because that frame may be the one that destroys it.
    for (int i = 0; i < 180 && under; ++i) {
        a.tw.Frame();
        if (under) lowestZ = std::min(lowestZ, under->transform().position().z);
    }
    EXPECT_FALSE(under) << "walked through the log to z = " << lowestZ;
    // The fighter starts at z 2.3 and walks towards lower z through a log lying at 2. Its lowest
    // point is recorded while it lives, so one that was destroyed only after coming out on the far
    // side would still fail.
    EXPECT_GT(lowestZ, 0.5f) << "never comes out on the player's side of the log";
}

} // namespace
