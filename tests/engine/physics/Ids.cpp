// Shapes and bodies are named by generational ids: a stale id names nothing, even once its slot
// holds another shape or body.
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

TEST(PhysicsIds, AStaleShapeIdLeavesTheShapeNowInItsSlotAlone) {
    test::TestWorld w;
    Physics& physics = w->Service<Physics>();
    SceneObject& gone = w->CreateObject("gone");
    auto& goneBox = gone.AddComponent<BoxCollider>();
    goneBox.SetEnabled(false); // registered by hand below
    SceneObject& wall = w->CreateObject("wall");
    wall.transform().SetPosition({0, 0, 5});
    auto& wallBox = wall.AddComponent<BoxCollider>();
    wallBox.SetEnabled(false);

    const ShapeId stale = physics.AddShape(goneBox, goneBox.shapeDef());
    physics.RemoveShape(stale);
    const ShapeId live = physics.AddShape(wallBox, wallBox.shapeDef());
    ASSERT_EQ(live.index, stale.index) << "the freed slot is reused";
    ASSERT_NE(live, stale);

    ShapeDef huge = wallBox.shapeDef();
    huge.size = Vec3(100.0f);
    physics.SetShape(stale, huge);
    physics.RemoveShape(stale);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &wallBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "the wall keeps its own size";

    physics.RemoveShape(live);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(PhysicsIds, AStaleBodyIdMovesNothingAndReportsNoMotion) {
    test::TestWorld w;
    Physics& physics = w->Service<Physics>();
    auto& first = test::MakeBall(w.world(), "first", {0, 10, 0}).AddComponent<Rigidbody>();
    first.SetUseGravity(false);
    const BodyId stale = first.bodyId();
    first.SetEnabled(false);
    auto& second = test::MakeBall(w.world(), "second", {5, 10, 0}).AddComponent<Rigidbody>();
    second.SetUseGravity(false);
    ASSERT_EQ(second.bodyId().index, stale.index) << "the freed slot is reused";
    ASSERT_NE(second.bodyId(), stale);

    physics.SetBodyVelocity(stale, {3, 0, 0});
    physics.AddBodyForce(stale, {0, 50, 0}, ForceMode::VelocityChange);
    BodyDef kinematic = second.bodyDef();
    kinematic.isKinematic = true;
    physics.SetBody(stale, kinematic);
    EXPECT_EQ(physics.BodyVelocity(stale), Vec3(0.0f));
    EXPECT_FALSE(physics.RemoveBody(stale).has_value());

    w.RunFor(0.5f);
    EXPECT_EQ(second.velocity(), Vec3(0.0f));
    EXPECT_EQ(second.transform().position(), Vec3(5, 10, 0));
    EXPECT_FALSE(second.isKinematic());
    second.SetVelocity({1, 0, 0});
    w.RunFor(0.5f);
    EXPECT_GT(second.transform().position().x, 5.2f) << "the live body still answers its own id";
}

} // namespace
} // namespace pa
