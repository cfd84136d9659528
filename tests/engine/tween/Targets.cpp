// End values and timing of every kind of tween target at 60 frames per second.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace pa {
namespace {

// Values a getter/setter tween animates.
struct Probe {
    // The components of each value differ from one another, so a tween that swaps two of them is
    // caught, and every animated component starts away from its end value in kTargets.
    float f = 1.0f;
    Vec2 v2{1.0f, 2.0f};
    Vec3 v3{1.0f, 2.0f, 3.0f};
    Color c{0.2f, 0.4f, 0.6f, 1.0f};
};

// Packs the components in x, y, z, w order so rotations fit the same Vec4 as all the other values;
// ToQuat undoes it.
Vec4 FromQuat(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(const Vec4& v) {
    // The glm constructor takes w first, unlike the order used in the Vec4.
    return Quat(v.w, v.x, v.y, v.z);
}

// One kind of target. A test calls read and end on the untouched stage, then make, and compares
// later readings with those two values. Kinds with fewer than four components fill up with zeros,
// which compare equal.
struct TargetCase {
    const char* name;
    std::function<Tween(SceneObject&, Probe&, float duration)> make;
    std::function<Vec4(SceneObject&, Probe&)> read;
    std::function<Vec4(SceneObject&)> end; // expected end, computed from the start placement
    bool rotation = false;                 // compare as orientations, slerped
    bool exact = true;                     // world values go through the parent's matrices
};

// Turns the parent in Stage, so that the world's x axis does not run along the child's local x
// axis.
const Quat kYaw90 = AngleAxis(90.0f, kUp);

const TargetCase kTargets[] = {
    {"Move",
     [](SceneObject& o, Probe&, float d) {
         return Tween::Move(o.transform(), {20, 4, 6}, d);
     },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().position(), 0); },
     [](SceneObject&) { return Vec4(20, 4, 6, 0); }, false, false},
    {"LocalMove",
     [](SceneObject& o, Probe&, float d) {
         return Tween::LocalMove(o.transform(), {5, 6, 7}, d);
     },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().localPosition(), 0); },
     [](SceneObject&) { return Vec4(5, 6, 7, 0); }},
    {"MoveX", [](SceneObject& o, Probe&, float d) { return Tween::MoveX(o.transform(), 15, d); },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().position(), 0); },
     [](SceneObject& o) {
         // The axes the tween must leave alone are taken from the current world position, so end
         // has to be called before the object moves.
         Vec3 p = o.transform().position();
         return Vec4(15, p.y, p.z, 0);
     },
     false, false},
    {"MoveY", [](SceneObject& o, Probe&, float d) { return Tween::MoveY(o.transform(), 8, d); },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().position(), 0); },
     [](SceneObject& o) {
         Vec3 p = o.transform().position();
         return Vec4(p.x, 8, p.z, 0);
     },
     false, false},
    {"MoveZ", [](SceneObject& o, Probe&, float d) { return Tween::MoveZ(o.transform(), -1, d); },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().position(), 0); },
     [](SceneObject& o) {
         Vec3 p = o.transform().position();
         return Vec4(p.x, p.y, -1, 0);
     },
     false, false},
    {"LocalMoveX",
     [](SceneObject& o, Probe&, float d) { return Tween::LocalMoveX(o.transform(), -3, d); },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().localPosition(), 0); },
     [](SceneObject&) { return Vec4(-3, 2, 3, 0); }},
    {"LocalMoveY",
     [](SceneObject& o, Probe&, float d) { return Tween::LocalMoveY(o.transform(), -0.2f, d); },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().localPosition(), 0); },
     [](SceneObject&) { return Vec4(1, -0.2f, 3, 0); }},
    {"LocalMoveZ",
     [](SceneObject& o, Probe&, float d) { return Tween::LocalMoveZ(o.transform(), 0.3f, d); },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().localPosition(), 0); },
     [](SceneObject&) { return Vec4(1, 2, 0.3f, 0); }},
    {"Scale",
     [](SceneObject& o, Probe&, float d) {
         return Tween::Scale(o.transform(), Vec3{2, 3, 4}, d);
     },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().localScale(), 0); },
     [](SceneObject&) { return Vec4(2, 3, 4, 0); }},
    {"ScaleUniform",
     [](SceneObject& o, Probe&, float d) { return Tween::Scale(o.transform(), 0.0f, d); },
     [](SceneObject& o, Probe&) { return Vec4(o.transform().localScale(), 0); },
     [](SceneObject&) { return Vec4(0, 0, 0, 0); }},
    {"RotateToOrientation",
     [](SceneObject& o, Probe&, float d) {
         // The object has no turn of its own, so its world rotation starts as the parent's 90
         // degree yaw, and the tween goes from there to a turn about another axis.
         return Tween::Rotate(o.transform(), AngleAxis(90.0f, kRight), d);
     },
     [](SceneObject& o, Probe&) { return FromQuat(o.transform().rotation()); },
     [](SceneObject&) { return FromQuat(AngleAxis(90.0f, kRight)); }, true, false},
    {"RotateToEuler",
     [](SceneObject& o, Probe&, float d) {
         return Tween::Rotate(o.transform(), Vec3{30, 50, 0}, d);
     },
     [](SceneObject& o, Probe&) { return FromQuat(o.transform().rotation()); },
     [](SceneObject&) {
         return FromQuat(EulerToQuat({30, 50, 0}));
     },
     true, false},
    {"LocalRotateToEuler",
     [](SceneObject& o, Probe&, float d) {
         return Tween::LocalRotate(o.transform(), Vec3{15, 0, 0}, d);
     },
     [](SceneObject& o, Probe&) { return FromQuat(o.transform().localRotation()); },
     [](SceneObject&) {
         return FromQuat(EulerToQuat({15, 0, 0}));
     },
     true, false},
    {"LocalRotateToOrientation",
     [](SceneObject& o, Probe&, float d) {
         return Tween::LocalRotate(o.transform(), AngleAxis(-60.0f, kForward), d);
     },
     [](SceneObject& o, Probe&) { return FromQuat(o.transform().localRotation()); },
     [](SceneObject&) { return FromQuat(AngleAxis(-60.0f, kForward)); }, true, false},
    {"Float",
     [](SceneObject& o, Probe& p, float d) {
         // Getter and setter hold p by reference, so the probe has to live as long as the tween
         // does; Stage keeps it next to the world.
         return Tween::To(
             o, [&p] { return p.f; }, [&p](float v) { p.f = v; }, 5.0f, d);
     },
     [](SceneObject&, Probe& p) { return Vec4(p.f, 0, 0, 0); },
     [](SceneObject&) { return Vec4(5, 0, 0, 0); }},
    {"Vector2",
     [](SceneObject& o, Probe& p, float d) {
         return Tween::To(
             o, [&p] { return p.v2; }, [&p](Vec2 v) { p.v2 = v; }, Vec2{-1, 0.5f}, d);
     },
     [](SceneObject&, Probe& p) { return Vec4(p.v2, 0, 0); },
     [](SceneObject&) { return Vec4(-1, 0.5f, 0, 0); }},
    {"Vector3",
     [](SceneObject& o, Probe& p, float d) {
         return Tween::To(
             o, [&p] { return p.v3; }, [&p](Vec3 v) { p.v3 = v; }, Vec3{0.1f, 0.2f, 0.7f}, d);
     },
     [](SceneObject&, Probe& p) { return Vec4(p.v3, 0); },
     [](SceneObject&) { return Vec4(0.1f, 0.2f, 0.7f, 0); }},
    {"Colour",
     [](SceneObject& o, Probe& p, float d) {
         return Tween::To(
             o, [&p] { return p.c; }, [&p](Color v) { p.c = v; }, Color{1, 0.5f, 0, 0.3f}, d);
     },
     [](SceneObject&, Probe& p) { return p.c; },
     [](SceneObject&) { return Vec4(1, 0.5f, 0, 0.3f); }},
    {"Alpha",
     [](SceneObject& o, Probe& p, float d) {
         // The accessors pass the whole colour although only alpha is animated, so the expected
         // end repeats the starting red, green and blue.
         return Tween::Fade(
             o, [&p] { return p.c; }, [&p](Color v) { p.c = v; }, 0.0f, d);
     },
     [](SceneObject&, Probe& p) { return p.c; },
     [](SceneObject&) { return Vec4(0.2f, 0.4f, 0.6f, 0.0f); }},
};

// A child under a moved and turned parent, so world and local values differ.
struct Stage {
    // The parent is placed and turned before the child is created under it, and the child is then
    // placed by local values. Its local position is therefore (1, 2, 3) exactly, as the local
    // cases expect.
    Stage() {
        parent = &w->CreateObject("parent");
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetRotation(kYaw90);
        object = &w->CreateObject("object", parent);
        object->transform().SetLocalPosition({1, 2, 3});
    }

    test::TestWorld w;
    // Both point to objects created in w and are valid only while they exist there.
    SceneObject* parent = nullptr;
    SceneObject* object = nullptr;
    Probe probe;
};

// Compares in one of three ways: rotations by the angle between them, local and getter values
// exactly when the tolerance is 0, and everything else within the tolerance, but never tighter
// than 1e-5.
void ExpectValue(const TargetCase& c, const Vec4& actual, const Vec4& expected, float tolerance,
                 const std::string& when) {
    if (c.rotation) {
        // For unit quaternions this is the cosine of half the angle between them, and the absolute
        // value treats q and -q as equal. A tolerance of 1e-4 therefore allows about 1.6 degrees.
        const float d = std::fabs(glm::dot(ToQuat(actual), ToQuat(expected)));
        EXPECT_NEAR(d, 1.0f, std::max(tolerance, 1e-6f)) << c.name << " " << when;
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (c.exact && tolerance == 0.0f)
            EXPECT_EQ(actual[i], expected[i]) << c.name << " " << when << " [" << i << "]";
        else
            EXPECT_NEAR(actual[i], expected[i], std::max(tolerance, 1e-5f))
                << c.name << " " << when << " [" << i << "]";
    }
}

Vec4 Between(const TargetCase& c, const Vec4& from, const Vec4& to, float e) {
    if (c.rotation) return FromQuat(glm::slerp(ToQuat(from), ToQuat(to), e));
    return from + (to - from) * e;
}

TEST(TweenTargets, HalfSecondTweenCompletesOnItsFrameExactlyAtTheEnd) {
    for (const TargetCase& c : kTargets) {
        Stage s;
        // Start and end are taken before the tween exists, because some ends are computed from the
        // current position.
        const Vec4 start = c.read(*s.object, s.probe);
        const Vec4 end = c.end(*s.object);
        std::int64_t completedAt = -1;
        int completions = 0;
        // Begins as true, so it can only turn false if the callback ran and found the tween
        // already over.
        bool activeInCallback = true;
        Tween t = c.make(*s.object, s.probe, 0.5f);
        t.OnComplete(s.w.world(), [&] {
            completedAt = s.w->time().frameCount;
            activeInCallback = t.IsActive();
            ++completions;
        });
        EXPECT_TRUE(t.IsActive()) << c.name;
        EXPECT_EQ(c.read(*s.object, s.probe), start) << c.name << ": nothing moves before a frame";

        s.w.Frames(15); // 0.25 s: half the time, three quarters of the way by out-quad
        ExpectValue(c, c.read(*s.object, s.probe), Between(c, start, end, 0.75f), 1e-4f,
                    "at 0.25 s");
        // Frame 29 of 30, the last one in which the tween may still be active.
        s.w.Frames(14);
        EXPECT_EQ(completions, 0) << c.name << ": one frame early";
        EXPECT_TRUE(t.IsActive()) << c.name;
        s.w.Frame();
        EXPECT_EQ(completedAt, 30) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_FALSE(activeInCallback) << c.name << ": over by the time its completion runs";
        ExpectValue(c, c.read(*s.object, s.probe), end, 0.0f, "at the end");
        // Further frames must neither move the value nor run the completion a second time.
        s.w.Frames(10);
        EXPECT_EQ(completions, 1) << c.name;
        ExpectValue(c, c.read(*s.object, s.probe), end, 0.0f, "after the end");
    }
}

TEST(TweenTargets, AlphaTweenLeavesTheColourChannels) {
    Stage s;
    Tween::Fade(
        *s.object, [&] { return s.probe.c; }, [&](Color v) { s.probe.c = v; }, 0.0f, 0.5f);
    // 7 of 30 frames, so alpha is strictly between its ends: by out-quad about 0.41 of the way
    // from 1 to 0.
    s.w.Frames(7);
    // Exact on purpose: the other channels must be written back as they were read, not recomputed.
    EXPECT_EQ(Vec3(s.probe.c), Vec3(0.2f, 0.4f, 0.6f));
    EXPECT_GT(s.probe.c.a, 0.0f);
    EXPECT_LT(s.probe.c.a, 1.0f);
}

TEST(TweenTargets, DelayPostponesStartAndCompletion) {
    Stage s;
    Transform& t = s.object->transform();
    std::int64_t completedAt = -1;
    // A delay of 6 frames and a move of 30 put the completion in frame 36.
    Tween::LocalMoveX(t, 2.0f, 0.5f).SetDelay(0.1f).OnComplete(s.w.world(), [&] {
        completedAt = s.w->time().frameCount;
    });
    s.w.Frames(5);
    EXPECT_EQ(t.localPosition().x, 1.0f) << "still waiting";
    // Someone else moves the object during the delay: the tween starts from there, in the
    // frame the delay runs out (frame 6).
    t.SetLocalPosition({0, 2, 3});
    s.w.Frames(16);
    // Frame 21 is 15 frames into the move, three quarters of the way by out-quad: 0 + 2 * 0.75 =
    // 1.5. Had the start been taken when the tween was created, at x = 1, this would read 1.75.
    EXPECT_NEAR(t.localPosition().x, 1.5f, 1e-4f);
    s.w.Frames(14);
    EXPECT_EQ(completedAt, -1);
    s.w.Frame();
    EXPECT_EQ(completedAt, 36);
    EXPECT_EQ(t.localPosition().x, 2.0f);
}

TEST(TweenTargets, RelativeEndIsAnOffsetFromTheStart) {
    Stage s;
    Transform& t = s.object->transform();
    // The start (1, 2, 3) plus the offset (1, 0, -1) gives (2, 2, 2); likewise the scale goes from
    // 1 to 1 + 0.5.
    Tween::LocalMove(t, {1, 0, -1}, 0.5f).SetRelative();
    Tween::Scale(t, 0.5f, 0.5f).SetRelative();
    s.w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition(), Vec3(2, 2, 2));
    EXPECT_EQ(t.localScale(), Vec3(1.5f));
}

TEST(TweenTargets, StatedEaseReplacesOutQuad) {
    Stage s;
    Transform& t = s.object->transform();
    Tween::LocalMoveX(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    Tween::LocalMoveY(t, 4.0f, 1.0f).SetEase(Ease::InBack, 0.0f); // no overshoot: in-cubic
    s.w.RunFor(0.5f);
    // Linear is halfway from 1 to 3 here; out-quad would already be at 2.5.
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
    // In-cubic at half time has covered 0.5 cubed, or 0.125, of the 2 units from 2 to 4.
    EXPECT_NEAR(t.localPosition().y, 2.0f + 2.0f * 0.125f, 1e-4f);
}

TEST(TweenTargets, ZeroDurationLandsOnTheFirstFrame) {
    Stage s;
    int done = 0;
    Tween::LocalMove(s.object->transform(), {7, 7, 7}, 0.0f).OnComplete(s.w.world(), [&] {
        ++done;
    });
    // A single frame must bring both the exact end value and the completion.
    s.w.Frame();
    EXPECT_EQ(s.object->transform().localPosition(), Vec3(7, 7, 7));
    EXPECT_EQ(done, 1);
}

TEST(TweenTargets, RotationTakesTheShortWayUnlessToldToTurnTheWholeDifference) {
    // From yaw 0 to yaw 270: the short way is -90 degrees, the whole difference +270.
    test::TestWorld w;
    SceneObject& shortWay = w->CreateObject("short");
    SceneObject& full = w->CreateObject("full");
    Tween::Rotate(shortWay.transform(), Vec3{0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Rotate(full.transform(), Vec3{0, 270, 0}, 1.0f, RotateMode::Full).SetEase(Ease::Linear);
    w.RunFor(0.5f);
    // Half of -90 degrees is -45, read back as 315; half of +270 is 135.
    EXPECT_NEAR(shortWay.transform().eulerAngles().y, 315.0f, 1e-3f);
    EXPECT_NEAR(full.transform().eulerAngles().y, 135.0f, 1e-3f);
    w.RunFor(0.5f);
    EXPECT_NEAR(glm::dot(shortWay.transform().rotation(), EulerToQuat({0, 270, 0})), 1.0f, 1e-6f);
    // The long turn may arrive at the negated quaternion, which is the same orientation, so the
    // sign is dropped here.
    EXPECT_NEAR(std::fabs(glm::dot(full.transform().rotation(), EulerToQuat({0, 270, 0}))), 1.0f,
                1e-6f);
}

TEST(TweenTargets, RelativeRotationTurnsByTheAngles) {
    test::TestWorld w;
    SceneObject& o = w->CreateObject("o");
    o.transform().SetEulerAngles({0, 30, 0});
    Tween::Rotate(o.transform(), Vec3{0, -90, 0}, 0.5f).SetRelative();
    w.RunFor(0.5f);
    // 30 - 90 = -60 degrees, read back as 300. Taken as an absolute end, -90 would read 270.
    EXPECT_NEAR(o.transform().eulerAngles().y, 300.0f, 1e-3f);
}

} // namespace
} // namespace pa
