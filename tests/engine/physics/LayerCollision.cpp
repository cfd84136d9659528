// The layer collision matrix: solid pairs and trigger pairs set apart and brought back at run
// time, for bodies already touching too, and layers outside 0..31 refused.
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

using test::ContactLog;
using test::MakeBall;
using test::MakeBox;
using Lines = std::vector<std::string>;

// Drops a ball onto floors and through trigger zones and checks where it ends up and what its
// contact log says as layer pairs are switched. Solid contacts and trigger reports have separate
// tables, and both start with every valid pair on. A pair is changed before a run, in the middle
// of a resting contact, or in effect by moving an object to another layer; the last test offers
// layer numbers out of range.
constexpr int kBallLayer = 8;
constexpr int kFloorLayer = 9;
constexpr int kZoneLayer = 10;

TEST(LayerCollision, LayersSetApartPassThroughAndCollideAgainOnceBroughtBack) {
    test::TestWorld w;
    Physics& physics = w->Service<Physics>();
    SceneObject& upper = MakeBox(w.world(), "Upper", {0, -0.5f, 0}, {10, 1, 10});
    // Its top is at y = -10, far enough below the upper floor that the pair can be switched on
    // again while the ball is still falling between the two.
    SceneObject& lower = MakeBox(w.world(), "Lower", {0, -10.5f, 0}, {10, 1, 10});
    upper.SetLayer(kFloorLayer);
    lower.SetLayer(kFloorLayer);
    SceneObject& ball = MakeBall(w.world(), "Ball", {0, 2, 0});
    ball.SetLayer(kBallLayer);
    ball.AddComponent<Rigidbody>();
    auto& log = ball.AddComponent<ContactLog>();

    EXPECT_TRUE(physics.LayersCollide(kBallLayer, kFloorLayer)) << "every pair collides at first";
    w.RunFor(2.0f);
    // An assertion that ends the test, since the next part only means something if the ball is
    // already touching the floor when the pair is switched off.
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "rests on the upper floor";
    ASSERT_EQ(log.lines, Lines{"collision enter Upper"});

    // Set apart while touching: the resting contact goes at the next step.
    physics.SetLayerCollision(kFloorLayer, kBallLayer, false);
    EXPECT_FALSE(physics.LayersCollide(kBallLayer, kFloorLayer)) << "the matrix is symmetric";
    // Switching off one pair must leave the ball layer's pairing with itself alone.
    EXPECT_TRUE(physics.LayersCollide(kBallLayer, kBallLayer));
    w.RunFor(1.0f);
    // The upper floor's underside is at y = -1 and the ball's radius is 0.5, so below -1.5 the
    // ball is wholly clear of it and switching the pair on again cannot make them overlap.
    EXPECT_LT(ball.transform().position().y, -1.5f) << "fell through the upper floor";
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(log.lines, (Lines{"collision enter Upper", "collision exit Upper"}));

    physics.SetLayerCollision(kBallLayer, kFloorLayer, true);
    w.RunFor(2.5f);
    EXPECT_NEAR(ball.transform().position().y, -9.5f, 0.05f) << "lands on the lower floor";
    EXPECT_EQ(log.lines,
              (Lines{"collision enter Upper", "collision exit Upper", "collision enter Lower"}));
}

TEST(LayerCollision, TriggerContactsFollowTheirOwnTable) {
    struct Case {
        const char* name;
        bool solidPair;   // ball against zone in the solid table
        bool triggerPair; // ball against zone in the trigger table
        bool reported;
    };
    const Case cases[] = {
        {"default", true, true, true},
        {"triggers off", true, false, false},
        {"solids off", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        Physics& physics = w->Service<Physics>();
        physics.SetLayerCollision(kBallLayer, kZoneLayer, c.solidPair);
        // The layers are given in the opposite order to the query below, so the check also covers
        // symmetry of the trigger table.
        physics.SetLayerTriggerContacts(kZoneLayer, kBallLayer, c.triggerPair);
        EXPECT_EQ(physics.LayersReportTriggers(kBallLayer, kZoneLayer), c.triggerPair);
        SceneObject& zone = MakeBox(w.world(), "Zone", {0, 0, 0}, {4, 1, 4});
        zone.SetLayer(kZoneLayer);
        zone.GetComponent<BoxCollider>()->SetTrigger(true);
        SceneObject& ball = MakeBall(w.world(), "Ball", {0, 2, 0}, 0.25f);
        ball.SetLayer(kBallLayer);
        ball.AddComponent<Rigidbody>();
        auto& log = ball.AddComponent<ContactLog>();
        w.RunFor(1.5f);
        // The zone spans y = -0.5..0.5 and the ball's radius is 0.25, so contact ends at y =
        // -0.75; below -1 the exit must already have happened.
        EXPECT_LT(ball.transform().position().y, -1.0f) << "a trigger never holds a body";
        const Lines expected =
            c.reported ? Lines{"trigger enter Zone", "trigger exit Zone"} : Lines{};
        // The number of stays depends on how many steps the fall through the zone takes, so only
        // enter and exit are compared.
        EXPECT_EQ(log.WithoutStays(), expected);
    }
}

TEST(LayerCollision, AnObjectMovedToALayerSetApartStopsColliding) {
    test::TestWorld w;
    // Set before anything touches and not changed again. Both objects start on layer 0, so the
    // ball lands as usual, and only the floor's later change of layer brings this entry into play.
    w->Service<Physics>().SetLayerCollision(0, kFloorLayer, false);
    SceneObject& floor = MakeBox(w.world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& ball = MakeBall(w.world(), "Ball", {0, 2, 0});
    ball.AddComponent<Rigidbody>();
    w.RunFor(2.0f);
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    floor.SetLayer(kFloorLayer);
    w.RunFor(0.5f);
    EXPECT_LT(ball.transform().position().y, -0.5f);
}

TEST(LayerCollision, LayersOutsideTheRangeAreRefusedWithAnError) {
    // One layer below the range, one just past it, and both well past it. Wrapped modulo 32 they
    // would become 31, 0 and 8, which are valid layers, so the full scan at the end would find a
    // pair switched off.
    const int bad[][2] = {{-1, 3}, {3, 32}, {40, 40}};
    for (const auto& pair : bad) {
        SCOPED_TRACE(std::to_string(pair[0]) + "," + std::to_string(pair[1]));
        // A new world for each pair, so the error text looked for in the log comes from this pair
        // and not an earlier one.
        test::TestWorld w;
        Physics& physics = w->Service<Physics>();
        physics.SetLayerCollision(pair[0], pair[1], false);
        physics.SetLayerTriggerContacts(pair[0], pair[1], false);
        EXPECT_FALSE(physics.LayersCollide(pair[0], pair[1]));
        EXPECT_FALSE(physics.LayersReportTriggers(pair[0], pair[1]));
        EXPECT_NE(w.LogText().find("must lie in 0..31"), std::string::npos) << w.LogText();
        // Nothing wrapped onto a valid layer.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                ASSERT_TRUE(physics.LayersCollide(a, b) && physics.LayersReportTriggers(a, b));
    }
}

} // namespace
} // namespace pa
