// Shapes, bodies, joints and cloths are named by generational ids: a stale id names nothing, even
// once its slot holds another one.
#include "engine/physics/Cloth.h"
#include "engine/physics/HingeJoint.h"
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
    // Disabled as well, so that neither component takes a shape slot of its own and the two
    // AddShape calls below decide which slot is used.
    wallBox.SetEnabled(false);

    const ShapeId stale = physics.AddShape(goneBox, goneBox.shapeDef());
    physics.RemoveShape(stale);
    const ShapeId live = physics.AddShape(wallBox, wallBox.shapeDef());
    // The rest of the test means something only if both ids share an index. They then differ in
    // generation alone, which is what the stale calls must be rejected by.
    ASSERT_EQ(live.index, stale.index) << "the freed slot is reused";
    ASSERT_NE(live, stale);

    ShapeDef huge = wallBox.shapeDef();
    // Had the stale id reached the wall, the box would span z = -45 to 55 and swallow the ray's
    // origin. The untouched wall has its near face at 5 - 0.5 = 4.5.
    huge.size = Vec3(100.0f);
    physics.SetShape(stale, huge);
    physics.RemoveShape(stale);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &wallBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "the wall keeps its own size";

    physics.RemoveShape(live);
    // The live id still works after the stale calls: removing the shape by it leaves the ray
    // nothing to hit.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(PhysicsIds, AStaleBodyIdMovesNothingAndReportsNoMotion) {
    test::TestWorld w;
    Physics& physics = w->Service<Physics>();
    auto& first = test::MakeBall(w.world(), "first", {0, 10, 0}).AddComponent<Rigidbody>();
    // Neither body has gravity, so a later movement of the second one could come only from the
    // calls made with the stale id.
    first.SetUseGravity(false);
    const BodyId stale = first.bodyId();
    // Disabling the component gives its body slot back, and the second body then takes it.
    first.SetEnabled(false);
    auto& second = test::MakeBall(w.world(), "second", {5, 10, 0}).AddComponent<Rigidbody>();
    second.SetUseGravity(false);
    ASSERT_EQ(second.bodyId().index, stale.index) << "the freed slot is reused";
    ASSERT_NE(second.bodyId(), stale);

    // Each of these calls would leave a visible mark on the second body if it got through: a
    // sideways velocity, an upward one, or the kinematic flag.
    physics.SetBodyVelocity(stale, {3, 0, 0});
    physics.AddBodyForce(stale, {0, 50, 0}, ForceMode::VelocityChange);
    BodyDef kinematic = second.bodyDef();
    kinematic.isKinematic = true;
    physics.SetBody(stale, kinematic);
    EXPECT_EQ(physics.BodyVelocity(stale), Vec3(0.0f));
    // Removing by a stale id returns an empty optional and must not take the live body away.
    EXPECT_FALSE(physics.RemoveBody(stale).has_value());

    w.RunFor(0.5f);
    EXPECT_EQ(second.velocity(), Vec3(0.0f));
    EXPECT_EQ(second.transform().position(), Vec3(5, 10, 0));
    EXPECT_FALSE(second.isKinematic());
    second.SetVelocity({1, 0, 0});
    w.RunFor(0.5f);
    EXPECT_GT(second.transform().position().x, 5.2f) << "the live body still answers its own id";
}

TEST(PhysicsIds, AStaleJointIdLeavesTheJointNowInItsSlotAlone) {
    test::TestWorld w;
    Physics& physics = w->Service<Physics>();
    // Makes a box hinged to the world at the middle of its top face. For x = 5 the anchor is at
    // (5, 5.5, 0), half a unit above the box's centre.
    const auto hanging = [&](const std::string& name, float x) -> HingeJoint& {
        SceneObject& o = test::MakeBox(w.world(), name, {x, 5, 0}, Vec3(1.0f));
        o.AddComponent<Rigidbody>();
        auto& hinge = o.AddComponent<HingeJoint>();
        hinge.SetAnchor({0, 0.5f, 0});
        return hinge;
    };
    HingeJoint& gone = hanging("gone", -5);
    const JointId stale = gone.jointId();
    // Only the joint is disabled. The box keeps its body and falls from here on, which makes it
    // the control for the one still held.
    gone.SetEnabled(false);
    HingeJoint& held = hanging("held", 5);
    ASSERT_EQ(held.jointId().index, stale.index) << "the freed slot is reused";
    ASSERT_NE(held.jointId(), stale);
    // The joint binds during a step, so its connection and anchor are read only after some time
    // has run.
    w.RunFor(0.1f);
    ASSERT_TRUE(held.connected());
    const std::optional<Vec3> anchor = physics.JointConnectedAnchor(held.jointId());
    ASSERT_TRUE(anchor.has_value()) << "framed from the anchor when it bound";
    EXPECT_LT(glm::length(*anchor - Vec3(5, 5.5f, 0)), 1e-3f);

    JointDef loose = held.jointDef();
    loose.kind = JointDef::Kind::None;
    physics.SetJoint(stale, loose, true);
    physics.RemoveJoint(stale);
    EXPECT_FALSE(physics.JointBound(stale));
    EXPECT_FALSE(physics.JointConnectedAnchor(stale).has_value());
    // About 1.1 s have passed by the end, enough to fall nearly 6 from y = 5. The free box is then
    // below 0, while the hinged one stays near its start.
    w.RunFor(1.0f);
    EXPECT_TRUE(held.connected()) << "the live joint still holds";
    EXPECT_GT(held.transform().position().y, 4.0f) << "it hangs from its hinge";
    EXPECT_LT(gone.transform().position().y, 0.0f) << "the other box is not held";
}

TEST(PhysicsIds, AStaleClothIdLeavesTheClothNowInItsSlotAlone) {
    test::TestWorld w;
    Physics& physics = w->Service<Physics>();
    const auto sheet = [&](const std::string& name, float x) -> Cloth& {
        SceneObject& o = w->CreateObject(name);
        o.transform().SetPosition({x, 5, 0});
        return o.AddComponent<Cloth>();
    };
    Cloth& gone = sheet("gone", -5);
    const ClothId stale = gone.clothId();
    gone.SetEnabled(false);
    // The slot is empty at this point, so this checks a freed id before reuse; the calls further
    // down check it after reuse.
    EXPECT_EQ(physics.ClothNodesOf(stale), nullptr);
    Cloth& live = sheet("live", 5);
    ASSERT_EQ(live.clothId().index, stale.index) << "the freed slot is reused";
    ASSERT_NE(live.clothId(), stale);

    // Pins every node to the cloth's own object. If this definition reached the live cloth, the
    // sheet would hang still at its starting height instead of falling.
    ClothDef pinned = live.clothDef();
    for (int node = 0; node < live.nodeCount(); ++node)
        pinned.pins.push_back({node, Ref<SceneObject>(live.object()), Vec3(0.0f)});
    physics.SetCloth(stale, pinned);
    physics.RemoveCloth(stale);
    ASSERT_NE(physics.ClothNodesOf(live.clothId()), nullptr);
    w.RunFor(0.5f);
    EXPECT_LT(live.positions().front().y, 4.5f) << "the live cloth falls, unpinned";

    // Copied by value before the cloth is disabled, so the comparison below is against the old
    // position and not against the same storage.
    const Vec3 last = live.positions().front();
    live.SetEnabled(false);
    EXPECT_EQ(physics.ClothNodesOf(live.clothId()), nullptr);
    EXPECT_EQ(live.positions().front(), last) << "a disabled cloth keeps its last positions";
}

} // namespace
} // namespace pa
