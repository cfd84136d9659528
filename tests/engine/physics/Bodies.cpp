// Rigid bodies: gravity, velocity, forces, kinematic and static colliders following their
// transforms, and the body-collider structure changing at run time.
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

using test::MakeBall;
using test::MakeBox;

// Counts the FixedUpdate calls it gets, and the tests read that count as the number of physics
// steps. Expected values can then be worked out from the steps that really ran, not from the time
// asked of RunFor. StepOnce also relies on it to see that a step has passed.
class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class BodyTest : public ::testing::Test {
protected:
    // The counter is made in the fixture's world before a test body runs, so steps are counted
    // from the first frame on. The pointer does not own the component; it is valid as long as the
    // "counter" object lives in w.
    BodyTest() { counter = &w->CreateObject("counter").AddComponent<StepCounter>(); }
    // Runs frames until exactly one more physics step has happened.
    void StepOnce() {
        // A frame may pass without a physics step, so one Frame call is not enough; the loop ends
        // after the first frame in which the count changed. That is exactly one step as long as a
        // frame holds no more than one. If the counter stopped being updated, the loop would not
        // end.
        const int before = counter->steps;
        while (counter->steps == before)
            w.Frame();
    }
    // The centre at y -0.5 and a height of 1 put the top face at y = 0, so a ball of radius 0.5 or
    // a unit box rests on it with its centre at 0.5.
    SceneObject& Floor() { return MakeBox(w.world(), "Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    test::TestWorld w;
    StepCounter* counter = nullptr;
};

TEST_F(BodyTest, GravityPullsDynamicBodiesAndTheyWriteTheirTransformBack) {
    SceneObject& ball = MakeBall(w.world(), "ball", {0, 100, 0});
    auto& body = ball.AddComponent<Rigidbody>();
    SceneObject& floating = MakeBall(w.world(), "floating", {5, 100, 0});
    floating.AddComponent<Rigidbody>().SetUseGravity(false);
    const int start = counter->steps;
    w.RunFor(1.0f);
    const int n = counter->steps - start;
    // Guards the formulas below: with n = 0 they would expect the untouched start height and zero
    // speed, and the test would pass without any physics having run.
    ASSERT_GT(n, 40);
    // Each step adds g * dt to the speed, then moves by the speed.
    const float dt = w->time().fixedDeltaTime;
    // The speed after step k is g * dt * k, so the drop is g * dt * dt * (1 + ... + n). With dt
    // 0.02 and n 50 that is 9.81 * 0.0004 * 1275, about 5.003, against 4.905 from the continuous g
    // * t * t / 2. The tolerance of 0.01 tells the two apart, so a change of integration order
    // fails here.
    EXPECT_NEAR(ball.transform().position().y, 100.0f - 9.81f * dt * dt * n * (n + 1) / 2.0f,
                1e-2f);
    EXPECT_NEAR(body.velocity().y, -9.81f * dt * n, 1e-3f);
    // The control for the falling ball: with its gravity off nothing may move it, so the
    // comparison is exact.
    EXPECT_EQ(floating.transform().position(), Vec3(5, 100, 0));
    // Gravity is changed while the body is already falling. It must keep the speed it has, neither
    // gaining more nor being slowed by drag.
    w->Service<Physics>().SetGravity({0, 0, 0});
    const Vec3 v = body.velocity();
    w.RunFor(0.5f);
    EXPECT_NEAR(body.velocity().y, v.y, 1e-4f) << "without gravity the speed holds";
}

TEST_F(BodyTest, ForcesImpulsesAndVelocitiesFollowTheirModes) {
    struct Case {
        ForceMode mode;
        float expected; // x velocity after one step, mass 2, push of 4
    };
    const float dt = w->time().fixedDeltaTime;
    // With mass 2 and a push of 4: an impulse gives 4 / 2 = 2 and a velocity change gives 4
    // whatever the mass. The other two act over one step: at dt 0.02 a force gives 4 / 2 * 0.02 =
    // 0.04 and an acceleration 4 * 0.02 = 0.08.
    const Case cases[] = {{ForceMode::Impulse, 2.0f},
                          {ForceMode::VelocityChange, 4.0f},
                          {ForceMode::Force, 4.0f / 2.0f * dt},
                          {ForceMode::Acceleration, 4.0f * dt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SceneObject& o = MakeBall(w.world(), "pushed", {0, 0, 0});
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(2.0f);
        body.AddForce({4, 0, 0}, c.mode);
        StepOnce();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
        StepOnce();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << "a force lasts one step";
        // The next case makes its ball at the same spot, so this one has to be gone at once, or
        // the two would overlap and push each other.
        w->DestroyImmediate(o);
    }
    SceneObject& o = MakeBall(w.world(), "moving", {0, 0, 0});
    auto& body = o.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 3});
    // A velocity that was set can be read back before any step has run.
    EXPECT_EQ(body.velocity(), Vec3(0, 0, 3));
    const float z0 = o.transform().position().z;
    StepOnce();
    EXPECT_NEAR(o.transform().position().z - z0, 3.0f * dt, 1e-5f);
    // The switch comes before the two pushes, so both reach a body that is already kinematic and
    // must leave its velocity at zero.
    body.SetKinematic(true);
    body.SetVelocity({0, 0, 9});
    body.AddForce({0, 0, 9}, ForceMode::Impulse);
    StepOnce();
    EXPECT_EQ(body.velocity(), Vec3(0.0f)) << "kinematic bodies ignore pushes";
}

// Moves its object along x by a fixed step each physics step.
class Pusher : public Component {
public:
    // Moves the transform and not the body, so the paddle test depends on a kinematic body taking
    // its motion from its transform. At a step of 0.02 s this is 2.5 units a second.
    void FixedUpdate() override { transform().Translate({0.05f, 0, 0}); }
};

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Floor();
    SceneObject& ball = MakeBall(w.world(), "ball", {2, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    // The paddle's front face starts at x = 0.25 and the ball's near side at 1.5, so the paddle
    // travels 1.25, or 25 steps, before it touches.
    SceneObject& paddle = MakeBox(w.world(), "paddle", {0, 0.5f, 0}, {0.5f, 1, 2});
    paddle.AddComponent<Rigidbody>().SetKinematic(true);
    paddle.AddComponent<Pusher>();
    w.RunFor(1.5f);
    // 1.5 s at 0.02 s a step gives 75 moves of 0.05, so x is 3.75. The tolerance of 0.3 allows for
    // six steps more or fewer.
    EXPECT_NEAR(paddle.transform().position().x, 0.05f * 75, 0.3f);
    // Touching centres are 0.25 + 0.5 = 0.75 apart, half the paddle plus the ball's radius; 0.7
    // leaves room for a slight overlap. The ball started at x = 2, which the paddle has passed by
    // now, so it must have been moved.
    EXPECT_GT(ball.transform().position().x, paddle.transform().position().x + 0.7f)
        << "the ball was pushed ahead of the paddle";
}

TEST_F(BodyTest, StaticCollidersStayWhereTheirTransformPutsThem) {
    SceneObject& floor = Floor();
    SceneObject& ball = MakeBall(w.world(), "ball", {0, 3, 0});
    ball.AddComponent<Rigidbody>();
    floor.transform().SetPosition({0, -3.5f, 0}); // lowered before the ball lands
    w.RunFor(2.0f);
    // The lowered floor has its top at y = -3, so the ball rests at -2.5. Had the collider stayed
    // behind, the ball would have stopped at 0.5.
    EXPECT_NEAR(ball.transform().position().y, -2.5f, 0.05f);
    floor.transform().SetPosition({30, -3.5f, 0}); // taken away from under the ball
    w.RunFor(1.0f);
    // The floor now covers x from 20 to 40. A second of free fall is about 4.9, which takes the
    // ball from -2.5 to around -7.4, provided that it wakes from its rest.
    EXPECT_LT(ball.transform().position().y, -5.0f);
}

TEST_F(BodyTest, BodiesAtRestWakeWhenWhatTheyRestOnMovesOrGoes) {
    // Long enough at rest to fall asleep, then the support changes.
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers;
        // what they need comes in through the two parameters.
        void (*change)(World&, SceneObject& support);
    };
    const Case cases[] = {
        {"moved away",
         [](World&, SceneObject& s) {
             s.transform().Translate({30, 0, 0});
         }},
        {"disabled", [](World&, SceneObject& s) { s.GetComponent<Collider>()->SetEnabled(false); }},
        {"deactivated", [](World&, SceneObject& s) { s.SetActive(false); }},
        {"destroyed", [](World& w, SceneObject& s) { w.Destroy(s); }},
        {"turned into a trigger",
         [](World&, SceneObject& s) { s.GetComponent<Collider>()->SetTrigger(true); }},
        {"shrunk",
         [](World&, SceneObject& s) {
             // Leaves a thin column under the middle whose top is still at y = 0. The ball sits at
             // x = 1, so it loses its support although the box has not moved.
             s.GetComponent<BoxCollider>()->SetSize({0.1f, 1, 0.1f});
         }},
        {"a body that is switched off",
         [](World&, SceneObject& s) { s.GetComponent<Rigidbody>()->SetEnabled(false); }},
        {"pushed up by a new wall",
         [](World& w, SceneObject&) {
             // The wall covers x 0.5 to 1.5 and y -1 to 2, so it appears around the resting ball.
             // The check takes a shift in any direction, since the way out is not fixed.
             MakeBox(w, "wall", {1, 0.5f, 0}, {1, 3, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld tw;
        SceneObject& support = MakeBox(tw.world(), "support", {0, -0.5f, 0}, {4, 1, 4});
        // The case is picked by its name, here and again at the checks below, so the text in the
        // table has to change together with both comparisons.
        if (std::string(c.name) == "a body that is switched off") {
            // A crate resting on a crate on the floor; the lower one stops being a body and
            // becomes a static box where it lies: the upper one must still rest on it.
            MakeBox(tw.world(), "floor", {0, -2.5f, 0}, {10, 1, 10});
            // The floor's top is at -2, so the support lies on it from -2 to -1 and the ball comes
            // to rest at -0.5, not at 0.5. This is why the checks use the measured rest height.
            support.transform().SetPosition({0, -1.5f, 0});
            support.AddComponent<Rigidbody>();
        }
        SceneObject& ball = MakeBall(tw.world(), "ball", {1, 0.5f, 0}); // off the middle
        ball.AddComponent<Rigidbody>();
        tw.RunFor(5.0f);
        const float rest = ball.transform().position().y;
        c.change(tw.world(), support);
        // One second of free fall is about 4.9, so a drop of more than 2 cannot be mistaken for
        // the ball settling, while a ball left asleep would show no drop.
        tw.RunFor(1.0f);
        if (std::string(c.name) == "a body that is switched off")
            EXPECT_NEAR(ball.transform().position().y, rest, 0.05f);
        else if (std::string(c.name) == "pushed up by a new wall")
            EXPECT_GT(glm::length(ball.transform().position() - Vec3(1, rest, 0)), 0.5f)
                << "pushed out of the new wall";
        else
            EXPECT_LT(ball.transform().position().y, rest - 2.0f) << "it fell";
    }
}

TEST_F(BodyTest, CollidersJoinAndLeaveBodiesAsTheStructureChanges) {
    Floor();
    SceneObject& root = w->CreateObject("root");
    root.transform().SetPosition({0, 5, 0});
    SceneObject& part = MakeBox(w.world(), "part", {0, 5, 0}, Vec3(1.0f), &root);
    Physics& physics = w->Service<Physics>();
    w.RunFor(0.5f);
    EXPECT_EQ(part.transform().position().y, 5.0f) << "a collider without a body is static";
    auto& body = root.AddComponent<Rigidbody>();
    // Adding the body takes in the child's collider at once: no frame runs between the two lines.
    EXPECT_EQ(part.GetComponent<Collider>()->attachedRigidbody(), &body);
    w.RunFor(0.3f);
    body.SetEnabled(false); // the part is static again, where it is
    EXPECT_EQ(part.GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // Kept for two checks: that the part stands still while the body is off, and the offset of the
    // extra box further down.
    const float y = part.transform().position().y;
    EXPECT_LT(y, 5.0f);
    w.RunFor(0.3f);
    EXPECT_EQ(part.transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object, &part);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // A loose collider moved under the body at run time falls with it.
    SceneObject& extra = MakeBox(w.world(), "extra", {3, 8, 0});
    // No frame runs between enabling the body and the new parent, so the root is still where it
    // stopped. The extra box keeps its place in the world at height 8 and so joins 8 - y above the
    // part.
    body.SetEnabled(true);
    extra.transform().SetParent(&root);
    w.RunFor(2.0f);
    EXPECT_NEAR(part.transform().position().y, 0.5f, 0.05f);
    // The height difference stays at 8 - y only if the body has neither turned nor left the extra
    // box behind.
    EXPECT_NEAR(extra.transform().position().y - part.transform().position().y, 8.0f - y, 1e-3f)
        << "it came down with the body, rigidly";
    ASSERT_TRUE(physics.Raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object, &extra);
    EXPECT_EQ(hit.rigidbody, &body);
}

TEST_F(BodyTest, RegisteredComponentsLoadAndCloneWithTheirFields) {
    // The second call checks that registering twice does no harm: the lookups that follow must
    // still find the types.
    RegisterPhysicsTypes();
    RegisterPhysicsTypes();
    const TypeInfo* box = TypeRegistry::Global().Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    for (const char* field : {"isTrigger", "center", "size"})
        EXPECT_NE(box->FindField(field), nullptr) << field;
    ASSERT_NE(TypeRegistry::Global().Find("Rigidbody"), nullptr);
    ASSERT_NE(TypeRegistry::Global().Find("CapsuleCollider"), nullptr);
    ASSERT_NE(TypeRegistry::Global().Find("SphereCollider"), nullptr);

    SceneObject& source = MakeBox(w.world(), "source", {0, 0, 5}, {3, 1, 1});
    source.GetComponent<BoxCollider>()->SetTrigger(true);
    SceneObject& clone = w->Instantiate(source, Vec3(0, 0, 10), Quat(1, 0, 0, 0));
    auto* copied = clone.GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->size(), Vec3(3, 1, 1));
    EXPECT_TRUE(copied->isTrigger());
    // No frame has run since the clone was made, so the ray also shows that a new collider can be
    // found at once. The hits come nearest first: the source at z = 5, then the clone at z = 10.
    // Both are triggers, so RaycastAll has to report triggers too.
    const auto hits = w->Service<Physics>().RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].object, &clone);
}

} // namespace
} // namespace pa
