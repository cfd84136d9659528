// Continuous collision: a small fast ball stops at a thin wall or body that a plain step of
// 0.02 s carries it through, and still rolls freely along a floor it rests on.
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

using test::ContactLog;
using test::MakeBall;
using test::MakeBox;

// Fires or rolls a ball through a fresh world per scenario, then judges it by final positions and,
// where hits matter, by the contact log. One test shoots at a thin target over a table of speeds
// and modes, the next rolls a continuous ball along a floor and lifts it off, and the last shoots
// at a wall whose layer is set apart from the ball's. Start position, speed and step length
// together decide whether a discrete ball can miss the target.
constexpr float kRadius = 0.2f;
constexpr float kWallX = 0.0f;

TEST(Continuous, AFastSmallBallStopsAtAThinWallOrBodyOnlyWhenContinuous) {
    struct Case {
        const char* target;
        bool dynamicTarget;
        float speed;
        bool continuous;
        bool hits;
    };
    const Case cases[] = {
        {"wall", false, 60.0f, false, false}, // 1.2 a step: steps over the 0.45 it can touch
        {"wall", false, 10.0f, false, true},  {"wall", false, 10.0f, true, true},
        {"wall", false, 60.0f, true, true},   {"wall", false, 300.0f, true, true},
        {"enemy", true, 60.0f, false, false}, {"enemy", true, 60.0f, true, true},
        {"enemy", true, 300.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " at " + std::to_string(c.speed) +
                     (c.continuous ? " continuous" : " discrete"));
        test::TestWorld w;
        // The case table rests on this step length. At 60 the ball is at x = -0.33 after four
        // steps and 0.87 after five, clear of the wall both times; at 10 it moves 0.2 a step and
        // stands at -0.13 after 25, so even a discrete ball is caught.
        ASSERT_FLOAT_EQ(w->time().fixedDeltaTime, 0.02f);
        // With no gravity the ball flies level and a dynamic target stays put until it is struck.
        w->Service<Physics>().SetGravity({0, 0, 0});
        SceneObject& target = MakeBox(w.world(), c.target, {kWallX, 0, 0}, {0.05f, 2, 2});
        if (c.dynamicTarget) target.AddComponent<Rigidbody>().SetMass(5.0f);
        // Placed so that no step starts or ends touching the wall (x = -0.225 .. 0.225).
        SceneObject& ball = MakeBall(w.world(), "Ball", {-5.13f, 0, 0}, kRadius);
        auto& body = ball.AddComponent<Rigidbody>();
        body.SetContinuous(c.continuous);
        body.SetVelocity({c.speed, 0, 0});
        auto& log = ball.AddComponent<ContactLog>();
        w.RunFor(1.0f);
        // Read after the run, because a struck dynamic target has moved and the ball must still be
        // behind it.
        const float targetX = target.transform().position().x;
        if (c.hits) {
            EXPECT_LT(ball.transform().position().x, targetX) << "stayed on its side";
            EXPECT_EQ(log.Count("collision enter " + std::string(c.target)), 1);
            if (c.dynamicTarget) {
                EXPECT_GT(target.GetComponent<Rigidbody>()->velocity().x, 0.5f) << "knocked away";
            }
        } else {
            EXPECT_GT(ball.transform().position().x, targetX + 1.0f) << "passed through";
            EXPECT_TRUE(log.lines.empty());
            EXPECT_FLOAT_EQ(target.transform().position().x, kWallX);
        }
    }
}

TEST(Continuous, AContinuousBallRollsAlongTheFloorItRestsOnAndLeavesIt) {
    test::TestWorld w;
    MakeBox(w.world(), "Floor", {0, -0.5f, 0}, {200, 1, 10});
    SceneObject& ball = MakeBall(w.world(), "Ball", {-80, kRadius, 0}, kRadius);
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetContinuous(true);
    w.RunFor(0.5f);
    body.SetVelocity({60, 0, 0});
    w.RunFor(1.0f);
    // Unhindered, the ball covers 60 in that second and reaches about -20; the bound of -30 allows
    // for some loss while rolling.
    EXPECT_GT(ball.transform().position().x, -80.0f + 50.0f) << "not held back by the floor";
    EXPECT_NEAR(ball.transform().position().y, kRadius, 0.05f);
    // Replaces the whole velocity, so the roll along x ends too. Rising at 20 for 0.2 s gains
    // almost 4, well over the bound of 2.
    body.SetVelocity({0, 20, 0});
    w.RunFor(0.2f);
    EXPECT_GT(ball.transform().position().y, 2.0f) << "leaves the floor upwards";
}

// A crowd's body is one compound of many parts, most of them far from a ball's path: the sweep
// still stops the ball at the one thin part in its way, wherever that part is in the compound,
// and at the nearest when two are.
TEST(Continuous, AFastBallStopsAtTheThinPartOfACompoundInItsWay) {
    for (int plate = 0; plate < 5; ++plate) {
        for (bool second : {false, true}) {
            SCOPED_TRACE("plate " + std::to_string(plate) + (second ? " and one behind" : ""));
            test::TestWorld w;
            w->Service<Physics>().SetGravity({0, 0, 0});
            SceneObject& crowd = w->CreateObject("crowd");
            crowd.transform().SetPosition({kWallX, 0, 4});
            crowd.AddComponent<Rigidbody>().SetKinematic(true);
            for (int i = 0; i < 5; ++i) {
                // Parts beside the path, above it and beyond its end, and the plate across it.
                const Vec3 at = i == plate ? Vec3(0, 0, -4) : Vec3(0.8f * i - 1.6f, 3, 2.5f * i);
                const Vec3 size = i == plate ? Vec3(0.05f, 2, 2) : Vec3(0.4f);
                MakeBox(w.world(), "part" + std::to_string(i), crowd.transform().position() + at,
                        size, &crowd);
            }
            if (second) MakeBox(w.world(), "behind", {kWallX + 1, 0, 0}, {0.05f, 2, 2}, &crowd);
            SceneObject& ball = MakeBall(w.world(), "Ball", {-5.13f, 0, 0}, kRadius);
            auto& body = ball.AddComponent<Rigidbody>();
            body.SetContinuous(true);
            body.SetVelocity({300, 0, 0});
            auto& log = ball.AddComponent<ContactLog>();
            w.RunFor(0.5f);
            EXPECT_LT(ball.transform().position().x, kWallX) << "stayed on its side";
            EXPECT_EQ(log.Count("collision enter part" + std::to_string(plate)), 1);
            EXPECT_EQ(log.Count("collision enter behind"), 0);
        }
    }
}

TEST(Continuous, TheSweepFollowsTheLayerMatrix) {
    test::TestWorld w;
    Physics& physics = w->Service<Physics>();
    physics.SetGravity({0, 0, 0});
    physics.SetLayerCollision(8, 9, false);
    SceneObject& wall = MakeBox(w.world(), "Wall", {kWallX, 0, 0}, {0.05f, 2, 2});
    wall.SetLayer(9);
    SceneObject& ball = MakeBall(w.world(), "Ball", {-5.13f, 0, 0}, kRadius);
    ball.SetLayer(8);
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetContinuous(true);
    // Same start, wall and speed as the continuous case at 60 that must stop, so only the layer
    // pair can let this ball through.
    body.SetVelocity({60, 0, 0});
    w.RunFor(0.5f);
    EXPECT_GT(ball.transform().position().x, 1.0f);
}

} // namespace
} // namespace pa
