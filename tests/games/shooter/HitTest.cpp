// The hit resolution, the re-arm, and a dead body's fall through the ground.
#include "engine/core/Contact.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "engine/visual/TextLabel.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/GM.h"
#include "games/shooter/Player.h"
#include "tests/games/shooter/ShooterKit.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace shooter_test;
using Gustorb::Enemy;
using Gustorb::GM;
using Gustorb::Player;

// Each test builds its own world with one GM in it, so hits, deaths and log lines never carry over
// from one case to the next. The death counter listens on this world's event only, with the GM's
// object as the owner of the subscription.
struct Fixture {
    pa::test::TestWorld tw = MakeWorld();
    GM* gm = nullptr;
    int deaths = 0;

    Fixture() {
        // Capture has to be on before any hit, because the power test counts the log lines a ball
        // without a readable number leaves behind.
        tw->log().SetCapture(true);
        gm = Spawn(tw.world(),
                   nlohmann::json::array(
                       {{{"name", "Game"},
                         {"components", nlohmann::json::array({{{"type", "Gustorb.GM"}}})}}}))[0]
                 ->GetComponent<GM>();
        Enemy::OnEnemyDead.In(tw.world()).Subscribe(pa::CallbackOwner(gm->object()), [this] {
            ++deaths;
        });
        tw.Frame();
    }
    Enemy* MakeEnemy(int health, pa::Vec3 at = {0.0f, 0.0f, 5.0f}) {
        return Spawn(tw.world(), nlohmann::json::array({EnemyAt("Grunt", at, health)}))[0]
            ->GetComponent<Enemy>();
    }
    // A shot ball is passed to the GM's shoot handler, which puts it among balls(); only such a
    // ball can hurt an enemy. With shot false the ball exists in the world but the GM has not been
    // told of it, as with one still in the player's hand.
    pa::SceneObject* MakeBall(const std::string& power, float scale, bool shot = true) {
        pa::SceneObject* ball =
            Spawn(tw.world(), nlohmann::json::array({BallAt({0.0f, 0.5f, 3.0f}, power)}))[0];
        ball->transform().SetLocalScale(pa::Vec3(scale));
        if (shot) gm->M_player_OnBallShoot(ball);
        return ball;
    }
};

// The scale falls by 0.1 for each point of health the enemy had before the hit, whatever the
// ball's power: 1.3 against health 5 gives 1.3 - 0.5 = 0.8. The label is rewritten only when power
// is left over, 5 - 3 = 2, so a ball used up keeps its old text.
TEST(ShooterHit, TheBallTradesItsPowerAgainstTheHealth) {
    struct Case {
        int health;
        const char* power;
        float scale;
        int healthAfter;
        const char* labelAfter;
        float scaleAfter;
        bool ballGone;
    };
    const Case cases[] = {
        {5, "3", 1.3f, 2, "3", 0.8f, true},    // the ball is used up; the enemy lives on
        {3, "5", 1.5f, 0, "2", 1.2f, false},   // the enemy dies; the ball rolls on with 2
        {3, "5", 0.45f, 0, "2", 0.15f, true},  // ... unless it shrank below 0.2
        {4, "4", 1.4f, 0, "4", 1.0f, true},    // equal: both go
        {4, "big", 1.0f, 4, "big", 0.6f, true} // no whole number: power 0, one log line
    };
    for (const Case& c : cases) {
        Fixture f;
        Enemy* enemy = f.MakeEnemy(c.health);
        pa::SceneObject* ball = f.MakeBall(c.power, c.scale);
        auto* body = ball->GetComponent<pa::Rigidbody>();
        // The ball needs a real speed here, otherwise the later velocity check could not tell a
        // stopped ball from one that rolls on.
        body->SetKinematic(false);
        body->SetVelocity({0.0f, 0.0f, GM::kBallSpeed});
        // Calling the handler directly leaves out physics and the enemy's own contact filter, so
        // the numbers below come from a single resolution. No frame runs afterwards, which is why
        // a ball marked for destruction can still be read.
        f.gm->Enemy_OnBallCollide(enemy, ball);
        const std::string what = std::to_string(c.health) + " vs " + c.power;
        EXPECT_EQ(enemy->Health(), c.healthAfter) << what;
        EXPECT_EQ(f.deaths, c.healthAfter == 0 ? 1 : 0) << what;
        EXPECT_EQ(Player::PowerLabel(*ball)->text(), c.labelAfter) << what;
        EXPECT_NEAR(ball->transform().localScale().x, c.scaleAfter, 1e-5f) << what;
        EXPECT_EQ(ball->destroyPending(), c.ballGone) << what;
        EXPECT_EQ(f.gm->balls().size(), c.ballGone ? 0u : 1u) << what;
        // A spent ball stops where it hit and touches nothing in the steps before it is gone.
        EXPECT_EQ(body->velocity().z, c.ballGone ? 0.0f : GM::kBallSpeed) << what;
        EXPECT_EQ(ball->GetComponent<pa::Collider>()->enabled(), !c.ballGone) << what;
        if (c.healthAfter > 0) {
            EXPECT_EQ(enemy->GetComponentInChildren<pa::TextLabel>()->text(),
                      std::to_string(c.healthAfter));
        }
        // The comparison turns the bool into a count: exactly one line for "big" and none for the
        // numeric powers.
        EXPECT_EQ(f.tw->log().Count("shows no whole number"), std::string(c.power) == "big")
            << what;
    }
}

TEST(ShooterHit, OnlyAShotBallHitsAndABallInTheHandLeavesTheEnemyReady) {
    Fixture f;
    Enemy* enemy = f.MakeEnemy(3);
    pa::SceneObject* held = f.MakeBall("9", 1.9f, false);
    enemy->OnCollisionEnter({nullptr, held, Enemy::kBallLayer, {}});
    EXPECT_EQ(enemy->Health(), 3);
    EXPECT_EQ(f.deaths, 0);
    EXPECT_FALSE(enemy->isBallCollide()) << "no hit to serve: the next ball hits at once";
    EXPECT_EQ(Player::PowerLabel(*held)->text(), "9");
    EXPECT_NEAR(held->transform().localScale().x, 1.9f, 1e-5f);
    EXPECT_FALSE(held->destroyPending());

    // Handing the same ball to the GM is the only change between the two contacts. Power 9 against
    // health 3 then leaves 6 on the label.
    f.gm->M_player_OnBallShoot(held);
    enemy->OnCollisionEnter({nullptr, held, Enemy::kBallLayer, {}});
    EXPECT_EQ(enemy->Health(), 0) << "the same ball, once shot, hits";
    EXPECT_EQ(Player::PowerLabel(*held)->text(), "6");
}

// Against health 2, power 10 leaves a ball of 8 and power 2 is an exact match that uses the ball
// up. Both runs must throw the body alike, so the throw cannot depend on a ball that is still
// pushing.
TEST(ShooterHit, AKilledEnemyFliesUpAndBackAndASurvivingBallRollsThroughIt) {
    for (const char* power : {"10", "2"}) {
        SCOPED_TRACE(std::string("power ") + power);
        Fixture f;
        Spawn(f.tw.world(), nlohmann::json::array({{{"template", "templates/shooter/Lane.json"}}}));
        Enemy* enemy = f.MakeEnemy(2, {0.0f, 0.0f, 8.0f});
        pa::SceneObject* ball =
            Spawn(f.tw.world(), nlohmann::json::array({BallAt({0.0f, 0.3f, 4.0f}, power)}))[0];
        ball->transform().SetLocalScale(pa::Vec3(1.5f));
        ball->GetComponent<pa::Rigidbody>()->SetKinematic(false);
        // The test gives the ball no velocity of its own; the shoot handler has to send it down
        // the lane, or the wait for a death below times out.
        f.gm->M_player_OnBallShoot(ball);
        // The Ref turns false once the object is gone, so the end of the test can ask whether the
        // ball survived without touching a destroyed object.
        const pa::Ref<pa::SceneObject> rolling(ball);
        ASSERT_TRUE(f.tw.RunUntil([&] { return f.deaths == 1; }, 1.0f));
        const float diedAt = enemy->transform().position().z;

        // The peaks are gathered over a whole second because the body rises and comes down again,
        // and a single reading at the end would miss both. Each body part is sampled, since a ball
        // shoving just one limb would show up as a speed above the knock.
        float highest = 0.0f, fastestBack = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            f.tw.Frame();
            highest = std::max(highest, enemy->transform().position().y);
            for (const pa::Rigidbody* part : enemy->GetComponentsInChildren<pa::Rigidbody>(true))
                fastestBack = std::max(fastestBack, part->velocity().z);
        }
        EXPECT_GT(highest, 0.8f) << "thrown up";
        EXPECT_GT(enemy->transform().position().z, diedAt + 0.5f)
            << "and back, away from the player";
        EXPECT_LT(fastestBack, GM::kKnockBack + 0.5f) << "by the knock alone, never shoved along";
        if (std::string(power) == "10") {
            ASSERT_TRUE(rolling) << "the ball rolls on with 8";
            EXPECT_GT(rolling->transform().position().z, enemy->transform().position().z + 3.0f)
                << "through the body, leaving it behind";
        } else {
            EXPECT_FALSE(rolling) << "spent on the kill";
        }
    }
}

TEST(ShooterHit, ABallUsedUpOnOneEnemyDoesNotHitASecondInTheSameStep) {
    Fixture f;
    Enemy* first = f.MakeEnemy(5, {-0.3f, 0.0f, 5.0f});
    Enemy* second = f.MakeEnemy(5, {0.3f, 0.0f, 5.0f});
    pa::SceneObject* ball = f.MakeBall("3", 1.3f);
    // No frame runs between the two calls, so the spent ball is still there when the second enemy
    // reports it. A second resolution would take another 0.5 off the scale and leave 0.3 instead
    // of 0.8.
    f.gm->Enemy_OnBallCollide(first, ball);
    f.gm->Enemy_OnBallCollide(second, ball);
    EXPECT_EQ(first->Health(), 2);
    EXPECT_EQ(second->Health(), 5);
    EXPECT_NEAR(ball->transform().localScale().x, 0.8f, 1e-5f) << "shrunk once";
}

// This counter hears the enemy's event next to the GM's own handling, so it shows whether a
// contact was passed on at all, apart from what it did to the health.
TEST(ShooterHit, AnEnemyTakesOneHitEveryHalfSecondAndNoneOnceDead) {
    Fixture f;
    Enemy* enemy = f.MakeEnemy(10);
    pa::SceneObject* ball = f.MakeBall("1", 1.1f);
    int hits = 0;
    Enemy::OnBallCollide.In(f.tw.world())
        .Subscribe(pa::CallbackOwner(f.gm->object()), [&](Enemy*, pa::SceneObject*) { ++hits; });
    // Both contacts carry the same object and differ only in the layer, so it is the contact's
    // layer that decides whether it counts as a ball.
    const pa::Contact byBall{nullptr, ball, Enemy::kBallLayer, {}};
    const pa::Contact byOther{nullptr, ball, Enemy::kBodyLayer, {}};

    enemy->OnCollisionEnter(byOther);
    EXPECT_EQ(hits, 0) << "only balls hit";
    enemy->OnCollisionEnter(byBall);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(enemy->Health(), 9);
    // The two waits bracket the half second: 0.4 s is still inside it, and 0.4 + 0.15 = 0.55 s is
    // just past it.
    f.tw.RunFor(0.4f);
    enemy->OnCollisionEnter(byBall);
    EXPECT_EQ(hits, 1) << "still serving the first hit";
    f.tw.RunFor(0.15f);
    EXPECT_FALSE(enemy->isBallCollide());
    pa::SceneObject* big = f.MakeBall("20", 3.0f);
    enemy->OnCollisionEnter({nullptr, big, Enemy::kBallLayer, {}});
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(enemy->Health(), 0);
    // Twice the re-arm time passes, so a re-arm that ignored death would have shown by now.
    f.tw.RunFor(1.0f);
    EXPECT_TRUE(enemy->isBallCollide()) << "a dead enemy never re-arms";
    enemy->OnCollisionEnter(byBall);
    EXPECT_EQ(hits, 2);
}

TEST(ShooterHit, ADeadBodyIsThrownUpFallsThroughTheGroundAfterThreeSecondsAndIsRemoved) {
    Fixture f;
    Spawn(f.tw.world(), nlohmann::json::array({{{"template", "templates/shooter/Lane.json"}}}));
    Enemy* enemy = f.MakeEnemy(2, {0.0f, 0.0f, 8.0f});
    const pa::Ref<Enemy> ref(enemy);
    int finishes = 0;
    Enemy::OnEnemyEnterFinish.In(f.tw.world()).Subscribe(pa::CallbackOwner(f.gm->object()), [&] {
        ++finishes;
    });
    f.tw.Frame();
    // Throwing the enemy directly kills it without any ball, so nothing but the throw itself moves
    // the body.
    enemy->Throw(2);
    EXPECT_EQ(f.deaths, 1);
    const auto bodies = enemy->GetComponentsInChildren<pa::Rigidbody>(true);
    // The count also keeps the loop below from passing on an empty list.
    ASSERT_GT(bodies.size(), 3u) << "a body of several parts";
    for (const pa::Rigidbody* body : bodies) {
        EXPECT_TRUE(body->enabled());
        EXPECT_FALSE(body->isKinematic());
    }
    EXPECT_EQ(enemy->GetComponentInChildren<pa::SkinnedMeshRenderer>()->sharedMaterial()->path(),
              "data/shooter/Dead.json");
    f.tw.RunFor(0.3f);
    EXPECT_GT(enemy->transform().position().y, 0.05f) << "thrown upwards";

    // By now 0.3 + 2.5 = 2.8 s have passed since the throw, just short of the three seconds, so
    // the shapes must still be solid. The next 0.3 s lead to 3.1 s, when they must all have become
    // triggers and the ground no longer holds the body.
    f.tw.RunFor(2.5f);
    ASSERT_TRUE(ref);
    EXPECT_GT(enemy->transform().position().y, -0.3f) << "resting on the ground";
    for (const pa::Collider* shape : enemy->GetComponentsInChildren<pa::Collider>(true))
        EXPECT_FALSE(shape->isTrigger());
    f.tw.RunFor(0.3f);
    for (const pa::Collider* shape : enemy->GetComponentsInChildren<pa::Collider>(true))
        EXPECT_TRUE(shape->isTrigger());
    EXPECT_TRUE(f.tw.RunUntil([&] { return !ref; }, 5.0f)) << "the pit destroyer takes it whole";
    EXPECT_EQ(finishes, 0);
}

} // namespace

namespace {

// Ball and enemy are matched at 2, so the ball is used up on the kill and only the body is left to
// cross the line. The finish event must stay silent for it.
TEST(ShooterHit, AnEnemyKilledByABallCrossesTheFinishLineWithoutLosingTheGame) {
    Fixture f;
    Spawn(f.tw.world(), nlohmann::json::array({{{"template", "templates/shooter/Lane.json"}}}));
    int finishes = 0;
    Enemy::OnEnemyEnterFinish.In(f.tw.world()).Subscribe(pa::CallbackOwner(f.gm->object()), [&] {
        ++finishes;
    });
    // A grunt a few steps before the line and a ball of exactly its health rolling into it.
    Enemy* enemy = f.MakeEnemy(2, {0.0f, 0.0f, 4.0f});
    pa::SceneObject* ball =
        Spawn(f.tw.world(), nlohmann::json::array({BallAt({0.0f, 0.3f, 2.0f}, "2")}))[0];
    ball->GetComponent<pa::Rigidbody>()->SetKinematic(false);
    f.gm->M_player_OnBallShoot(ball);
    ASSERT_TRUE(f.tw.RunUntil([&] { return f.deaths == 1; }, 1.0f)) << "the ball kills it";
    f.tw.RunFor(1.0f); // thrown, fallen back on the lane, still solid
    // The limp body laid across the line.
    enemy->transform().SetPosition({0.0f, 0.3f, 1.5f});
    // This ends about 1.5 s after the death, well before the three seconds at which the body would
    // drop through the ground, and gives physics time to report the overlap with the line.
    f.tw.RunFor(0.5f);
    // A cast of length zero works as an overlap test around the line. Without it, zero finishes
    // could simply mean that the body had slid away and never touched the line.
    const auto touching = f.tw->Service<pa::Physics>().SphereCastAll(
        {0.0f, 0.5f, 1.5f}, 0.5f, {0.0f, 0.0f, 1.0f}, 0.0f, pa::LayerMask{1} << Enemy::kBodyLayer);
    EXPECT_FALSE(touching.empty()) << "the body lies on the line";
    EXPECT_EQ(finishes, 0);
}

} // namespace
