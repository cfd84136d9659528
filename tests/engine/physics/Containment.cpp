// Trigger contacts of colliders that lie wholly inside one another: a shape inside a trigger, and
// a trigger inside a solid shape, are touching all the time they are in there.
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pa {
namespace {

using test::ContactLog;
using Lines = std::vector<std::string>;

// Moves its object by a fixed step along z in every FixedUpdate.
class Walker : public Component {
public:
    float step = 0.1f;
    void FixedUpdate() override { transform().Translate({0, 0, step}); }
};

enum class Shape { Box, Sphere, Capsule };
enum class Mover { KinematicBody, StaticCollider };

const char* Name(Shape s) {
    return s == Shape::Box ? "box" : s == Shape::Sphere ? "sphere" : "capsule";
}

const char* Name(Mover m) {
    return m == Mover::KinematicBody ? "kinematic body" : "static collider";
}

// A shape reaching kHalf from its centre along z: a box 0.5 wide, a sphere of radius 0.25, a
// capsule of radius 0.25 and height 1.1 standing along y.
constexpr float kHalf = 0.25f;

Collider& AddShape(SceneObject& o, Shape s) {
    switch (s) {
    case Shape::Box: {
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(Vec3(2.0f * kHalf));
        return c;
    }
    case Shape::Sphere: {
        auto& c = o.AddComponent<SphereCollider>();
        c.SetRadius(kHalf);
        return c;
    }
    case Shape::Capsule: {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(kHalf);
        c.SetHeight(1.1f);
        return c;
    }
    }
    throw std::logic_error("unknown shape");
}

// The expected log of one side: enter on the first step, a stay in every later step with any
// overlap, then one exit.
Lines Expected(const std::string& other, int touchingSteps) {
    Lines out{"trigger enter " + other};
    for (int i = 1; i < touchingSteps; ++i)
        out.push_back("trigger stay " + other);
    out.push_back("trigger exit " + other);
    return out;
}

TEST(TriggerContainmentTest, AShapeWalkedFromInsideOutThroughTheWallEntersOnceStaysThenExits) {
    // The inner shape starts at the centre of the outer box and walks 0.1 along z a step; after
    // step k it is at z = 0.1 k and overlaps the box while 0.1 k - 0.25 is short of the box's far
    // wall. The cube (z -2..2) holds it whole up to step 17 and touches it up to step 22; the slab
    // (z -0.4..0.4, y -0.6..0.6, a board's strip) holds it whole at step 1 and touches it up to 6.
    struct Outer {
        const char* name;
        Vec3 size;
        int touchingSteps;
    };
    const Outer outers[] = {{"cube", Vec3(4.0f), 22}, {"slab", {8.0f, 1.2f, 0.8f}, 6}};
    enum class Triggers { Outer, Inner, Both };
    struct Case {
        Outer outer;
        Shape shape;
        Mover mover;
        Triggers triggers;
    };
    std::vector<Case> cases;
    for (const Outer& o : outers) {
        for (Shape s : {Shape::Box, Shape::Sphere, Shape::Capsule}) {
            for (Mover m : {Mover::KinematicBody, Mover::StaticCollider}) {
                for (Triggers t : {Triggers::Outer, Triggers::Inner, Triggers::Both})
                    cases.push_back({o, s, m, t});
            }
        }
    }
    for (const Case& c : cases) {
        const char* triggers = c.triggers == Triggers::Outer   ? "outer trigger"
                               : c.triggers == Triggers::Inner ? "inner trigger"
                                                               : "both triggers";
        SCOPED_TRACE(std::string(c.outer.name) + ", " + Name(c.shape) + ", " + Name(c.mover) +
                     ", " + triggers);
        test::TestWorld tw;
        SceneObject& outer = test::MakeBox(tw.world(), "Outer", {0, 0, 0}, c.outer.size);
        outer.GetComponent<Collider>()->SetTrigger(c.triggers != Triggers::Inner);
        auto& outerLog = outer.AddComponent<ContactLog>();

        SceneObject& inner = tw->CreateObject("Inner");
        AddShape(inner, c.shape).SetTrigger(c.triggers != Triggers::Outer);
        auto& innerLog = inner.AddComponent<ContactLog>();
        if (c.mover == Mover::KinematicBody) inner.AddComponent<Rigidbody>().SetKinematic(true);
        inner.AddComponent<Walker>();

        const float end = 0.1f * static_cast<float>(c.outer.touchingSteps + 5);
        ASSERT_TRUE(tw.RunUntil([&] { return inner.transform().position().z > end; }, 5.0f));
        EXPECT_EQ(outerLog.lines, Expected("Inner", c.outer.touchingSteps));
        EXPECT_EQ(innerLog.lines, Expected("Outer", c.outer.touchingSteps));
    }
}

TEST(TriggerContainmentTest, AShapeCreatedInsideATriggerEntersOnTheNextStepAndStays) {
    for (Shape s : {Shape::Box, Shape::Sphere, Shape::Capsule}) {
        SCOPED_TRACE(Name(s));
        test::TestWorld tw;
        SceneObject& zone = test::MakeBox(tw.world(), "Zone", {0, 0, 0}, Vec3(4.0f));
        zone.GetComponent<Collider>()->SetTrigger(true);
        auto& zoneLog = zone.AddComponent<ContactLog>();
        tw.RunFor(0.2f);

        SceneObject& inner = tw->CreateObject("Inner");
        inner.transform().SetPosition({0.3f, -0.2f, 0.1f});
        AddShape(inner, s);
        auto& innerLog = inner.AddComponent<ContactLog>();
        struct StepCounter : Component {
            int steps = 0;
            void FixedUpdate() override { ++steps; }
        };
        auto& counter = inner.AddComponent<StepCounter>();
        ASSERT_TRUE(tw.RunUntil([&] { return counter.steps >= 1; }, 1.0f));
        EXPECT_EQ(innerLog.lines, Lines{"trigger enter Zone"});
        EXPECT_EQ(zoneLog.lines, Lines{"trigger enter Inner"});
        tw.RunUntil([&] { return counter.steps >= 10; }, 1.0f);
        EXPECT_EQ(innerLog.WithoutStays(), Lines{"trigger enter Zone"});
        EXPECT_EQ(innerLog.Count("trigger stay Zone"), counter.steps - 1);
        EXPECT_EQ(zoneLog.Count("trigger stay Inner"), counter.steps - 1);
    }
}

} // namespace
} // namespace pa
