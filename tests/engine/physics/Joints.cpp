// Joints: chains that hang together, limits that hold, and bodies that go away mid-run.
#include "engine/physics/BallJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace pa {
namespace {

using test::MakeBox;

enum class Kind { Ball, Hinge, Fixed };

Joint& AddJoint(SceneObject& o, Kind kind) {
    switch (kind) {
    case Kind::Ball:
        return o.AddComponent<BallJoint>();
    case Kind::Hinge: {
        auto& h = o.AddComponent<HingeJoint>();
        h.SetAxis({0, 0, 1});
        return h;
    }
    case Kind::Fixed:
        return o.AddComponent<FixedJoint>();
    }
    return o.AddComponent<FixedJoint>();
}

// Where the joint's two anchor points are in the world; apart by how much the joint stretches.
float Stretch(const Joint& j) {
    const Vec3 a = j.transform().TransformPoint(j.anchor());
    const Rigidbody* other = j.connectedBody();
    const Vec3 b =
        other ? other->transform().TransformPoint(j.connectedAnchor()) : j.connectedAnchor();
    return glm::length(a - b);
}

const Vec3 kAcross{1, 0, 0};
const Vec3 kDown{0, -1, 0};

// A chain of n links 1 long laid along unit direction `along` from the origin, the first held
// to the world there, each later one to the link before it.
std::vector<Joint*> Chain(World& w, int n, Kind kind, const Vec3& along) {
    std::vector<Joint*> joints;
    Rigidbody* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        SceneObject& link = MakeBox(w, "Link" + std::to_string(i), along * (0.5f + i),
                                    glm::abs(along) * 0.8f + Vec3(0.2f));
        auto& body = link.AddComponent<Rigidbody>();
        Joint& j = AddJoint(link, kind);
        j.SetAnchor(-0.5f * along);
        j.SetConnectedBody(previous);
        joints.push_back(&j);
        previous = &body;
    }
    return joints;
}

// Runs for seconds; returns the most any connected joint stretched, and the lowest height
// the last joint's object reached.
std::pair<float, float> Watch(test::TestWorld& w, const std::vector<Joint*>& joints,
                              float seconds) {
    float worst = 0.0f;
    float lowest = joints.back()->transform().position().y;
    const int frames = static_cast<int>(seconds / test::TestWorld::kFrame);
    for (int f = 0; f < frames; ++f) {
        w.Frame();
        for (const Joint* j : joints) {
            if (j->connected()) worst = std::max(worst, Stretch(*j));
        }
        lowest = std::min(lowest, joints.back()->transform().position().y);
    }
    return {worst, lowest};
}

TEST(Joints, AChainHangsTogetherUnderGravity) {
    struct Case {
        const char* name;
        Kind kind;
        bool swingsDown;
    };
    const Case cases[] = {
        {"ball", Kind::Ball, true}, {"hinge", Kind::Hinge, true}, {"fixed", Kind::Fixed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        const auto joints = Chain(w.world(), 5, c.kind, kAcross);
        const auto [stretch, tipY] = Watch(w, joints, 4.0f);
        for (const Joint* j : joints)
            EXPECT_TRUE(j->connected());
        // The peak, as a chain of five whips down from level: 1 unit links.
        EXPECT_LT(stretch, 0.08f);
        if (c.swingsDown) {
            EXPECT_LT(tipY, -4.0f) << "the chain swung down";
        } else {
            EXPECT_GT(tipY, -0.5f) << "a welded chain stays a beam";
        }
        if (c.kind == Kind::Hinge) {
            for (const Joint* j : joints)
                EXPECT_NEAR(j->transform().position().z, 0.0f, 0.02f) << "a hinge keeps its plane";
        }
    }
}

// The reach of a limb 1 long hanging from the world at its top and struck sideways: the
// lowest and highest angle (degrees about +z) and the largest tilt from hanging straight down.
struct Reach {
    float lowest = 0.0f;
    float highest = 0.0f;
    float tilt = 0.0f;
    float outOfPlane = 0.0f; // largest |z| of the limb's centre
};

Reach Strike(Joint& joint, test::TestWorld& w, const Vec3& strike) {
    Rigidbody& body = *joint.object().GetComponent<Rigidbody>();
    w.Frame();
    body.SetVelocity(strike);
    Reach r;
    for (int f = 0; f < 180; ++f) {
        w.Frame();
        const Vec3 down = joint.transform().TransformDirection(kDown);
        const float angle = glm::degrees(std::atan2(down.x, -down.y));
        r.lowest = std::min(r.lowest, angle);
        r.highest = std::max(r.highest, angle);
        r.tilt = std::max(r.tilt, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
        r.outOfPlane = std::max(r.outOfPlane, std::fabs(joint.transform().position().z));
    }
    return r;
}

TEST(Joints, LimitsHoldALimbStruckSideways) {
    // Limits are soft by a few degrees at the speed of the strike.
    constexpr float kSlack = 5.0f;
    struct Case {
        const char* name;
        std::function<Joint&(SceneObject&)> make;
        float strike;  // sideways speed of the limb along x
        float reach;   // the angle it must get to on the struck side
        float maxTilt; // cone: largest tilt allowed
        float lowest;  // hinge: the range its angle must stay in
        float highest;
    };
    const auto ball = [](float swing) {
        return [swing](SceneObject& o) -> Joint& {
            auto& j = o.AddComponent<BallJoint>();
            j.SetSwingLimit(swing);
            return j;
        };
    };
    const auto hinge = [](SceneObject& o) -> Joint& {
        auto& j = o.AddComponent<HingeJoint>();
        j.SetAxis({0, 0, 1});
        j.SetUseLimits(true);
        j.SetLimits(-20.0f, 45.0f);
        return j;
    };
    const Case cases[] = {
        {"free ball", ball(180.0f), 6.0f, 60.0f, 180.0f, -180.0f, 180.0f}, // swings far
        {"cone 30", ball(30.0f), 6.0f, 25.0f, 30.0f + kSlack, -180.0f, 180.0f},
        {"hinge to +45", hinge, 6.0f, 40.0f, 180.0f, -20.0f - kSlack, 45.0f + kSlack},
        {"hinge to -20", hinge, -6.0f, -17.0f, 180.0f, -20.0f - kSlack, 45.0f + kSlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        SceneObject& limb = MakeBox(w.world(), "Limb", {0, -0.5f, 0}, {0.2f, 1, 0.2f});
        limb.AddComponent<Rigidbody>();
        Joint& j = c.make(limb);
        j.SetAnchor({0, 0.5f, 0});
        const Reach r = Strike(j, w, {c.strike, 0, 1.0f});
        if (c.reach > 0.0f) {
            EXPECT_GE(r.highest, c.reach);
        } else {
            EXPECT_LE(r.lowest, c.reach);
        }
        EXPECT_LE(r.tilt, c.maxTilt);
        EXPECT_GE(r.lowest, c.lowest);
        EXPECT_LE(r.highest, c.highest);
        if (dynamic_cast<HingeJoint*>(&j)) {
            EXPECT_LT(r.outOfPlane, 0.02f) << "turns about z only";
        }
        EXPECT_LT(Stretch(j), 0.02f);
    }
}

TEST(Joints, ABodyGoingAwayMidRunLetsGoCleanly) {
    enum class Away { Destroy, DestroyImmediate, Deactivate };
    struct Case {
        const char* name;
        Away away;
    };
    const Case cases[] = {{"destroyed", Away::Destroy},
                          {"destroyed at once", Away::DestroyImmediate},
                          {"deactivated", Away::Deactivate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        const auto joints = Chain(w.world(), 3, Kind::Ball, kDown);
        w.RunFor(0.5f);
        SceneObject& middle = joints[1]->object();
        SceneObject& tail = joints[2]->object();
        switch (c.away) {
        case Away::Destroy:
            w->Destroy(middle);
            break;
        case Away::DestroyImmediate:
            w->DestroyImmediate(middle);
            break;
        case Away::Deactivate:
            middle.SetActive(false);
            break;
        }
        const float tailY = tail.transform().position().y;
        const float stretch = Watch(w, {joints[0]}, 1.0f).first;
        EXPECT_TRUE(joints[0]->connected()) << "the head still hangs from the world";
        EXPECT_LT(stretch, 0.01f);
        EXPECT_FALSE(joints[2]->connected());
        EXPECT_LT(tail.transform().position().y, tailY - 4.0f) << "the tail falls free";
        if (c.away != Away::Deactivate) {
            EXPECT_EQ(joints[2]->connectedBody(), nullptr);
            continue;
        }
        // Back again: the tail's joint binds once more, in its old rest pose (the tail is far
        // below by now, so it is pulled back up to the middle link).
        middle.SetActive(true);
        w.RunFor(0.1f);
        EXPECT_TRUE(joints[1]->connected());
        EXPECT_TRUE(joints[2]->connected());
        w.RunFor(3.0f);
        EXPECT_LT(Stretch(*joints[2]), 0.1f);
    }
}

// A limb 1 long hanging by its top from a kinematic hook above it.
struct Hung {
    Rigidbody* hook = nullptr;
    Rigidbody* body = nullptr;
    Joint* joint = nullptr;
};

Hung HangFrom(World& w, Rigidbody* hook, const std::string& name, float x) {
    SceneObject& limb = MakeBox(w, name, {x, -0.5f, 0}, {0.2f, 1, 0.2f});
    Hung h{hook, &limb.AddComponent<Rigidbody>(), &limb.AddComponent<BallJoint>()};
    h.joint->SetAnchor({0, 0.5f, 0});
    h.joint->SetConnectedBody(hook);
    return h;
}

Rigidbody& MakeHook(World& w, const std::string& name, float x) {
    auto& hook = MakeBox(w, name, {x, 0.05f, 0}, Vec3(0.1f)).AddComponent<Rigidbody>();
    hook.SetKinematic(true);
    return hook;
}

TEST(Joints, AJointWaitingForABodyBindsWhenItArrives) {
    enum class Late { OwnBodyEnabled, OwnBodyAdded, ConnectedBodyEnabled };
    struct Case {
        const char* name;
        Late late;
    };
    const Case cases[] = {{"own body enabled later", Late::OwnBodyEnabled},
                          {"own body added later", Late::OwnBodyAdded},
                          {"connected body enabled later", Late::ConnectedBodyEnabled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        Rigidbody& hook = MakeHook(w.world(), "Hook", 0);
        SceneObject& limb = MakeBox(w.world(), "Limb", {0, -0.5f, 0}, {0.2f, 1, 0.2f});
        Rigidbody* body = nullptr;
        if (c.late != Late::OwnBodyAdded) body = &limb.AddComponent<Rigidbody>();
        auto& joint = limb.AddComponent<BallJoint>();
        joint.SetAnchor({0, 0.5f, 0});
        joint.SetConnectedBody(&hook);
        if (c.late == Late::OwnBodyEnabled) body->SetEnabled(false);
        if (c.late == Late::ConnectedBodyEnabled) hook.SetEnabled(false);
        // Bodies elsewhere come and go meanwhile; none of them is the one it waits for.
        for (int f = 0; f < 10; ++f) {
            auto& ball = test::MakeBall(w.world(), "Ball", {5, 5, 0}).AddComponent<Rigidbody>();
            w.Frame();
            w->Destroy(ball.object());
        }
        EXPECT_FALSE(joint.connected());
        switch (c.late) {
        case Late::OwnBodyEnabled:
            body->SetEnabled(true);
            break;
        case Late::OwnBodyAdded:
            limb.AddComponent<Rigidbody>();
            break;
        case Late::ConnectedBodyEnabled:
            hook.SetEnabled(true);
            break;
        }
        w.Frame();
        EXPECT_TRUE(joint.connected());
        w.RunFor(1.0f);
        EXPECT_LT(Stretch(joint), 0.02f) << "it holds the limb up";
    }
}

TEST(Joints, ABodyHoldingSeveralJointsLetsGoOfThemAlone) {
    test::TestWorld w;
    Rigidbody& hub = MakeHook(w.world(), "Hub", 0);
    Rigidbody& other = MakeHook(w.world(), "Other", 10);
    std::vector<Hung> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(HangFrom(w.world(), &hub, "Held" + std::to_string(i), -1.0f + i));
    const Hung apart = HangFrom(w.world(), &other, "Apart", 10);
    w.RunFor(0.2f);
    for (const Hung& h : held)
        EXPECT_TRUE(h.joint->connected());

    // The hub goes the frame another body arrives.
    hub.object().SetActive(false);
    test::MakeBall(w.world(), "Ball", {5, 5, 0}).AddComponent<Rigidbody>();
    w.Frame();
    for (const Hung& h : held)
        EXPECT_FALSE(h.joint->connected());
    EXPECT_TRUE(apart.joint->connected()) << "a joint to another body is untouched";

    // One joint goes while it waits, one limb goes whole; the rest bind again with the hub.
    w->DestroyImmediate(*held[0].joint);
    w->DestroyImmediate(held[1].body->object());
    w.Frame();
    hub.object().SetActive(true);
    w.Frame();
    EXPECT_TRUE(held[2].joint->connected());
    EXPECT_TRUE(apart.joint->connected());
    // The jointless limb fell while the hub was away and goes on falling.
    const float loose = held[0].body->transform().position().y;
    w.RunFor(1.0f);
    EXPECT_LT(held[0].body->transform().position().y, loose - 2.0f);
    EXPECT_LT(Stretch(*held[2].joint), 0.1f);
    EXPECT_LT(Stretch(*apart.joint), 0.02f);
}

TEST(Joints, ADestroyedConnectedBodyNeverLeavesTheJointOnTheWorld) {
    test::TestWorld w;
    const auto joints = Chain(w.world(), 2, Kind::Ball, kDown);
    w.RunFor(0.5f);
    w->Destroy(joints[0]->object());
    w.RunFor(2.0f);
    EXPECT_FALSE(joints[1]->connected());
    EXPECT_LT(joints[1]->transform().position().y, -10.0f);
    // Naming a new body binds it again.
    SceneObject& hook =
        MakeBox(w.world(), "Hook", joints[1]->transform().TransformPoint({-0.5f, 0, 0}),
                {0.1f, 0.1f, 0.1f});
    hook.AddComponent<Rigidbody>().SetKinematic(true);
    joints[1]->SetConnectedBody(hook.GetComponent<Rigidbody>());
    w.RunFor(0.5f);
    EXPECT_TRUE(joints[1]->connected());
    EXPECT_LT(Stretch(*joints[1]), 0.05f);
}

TEST(Joints, AJointToItsOwnBodyIsRefusedWithAnError) {
    test::TestWorld w;
    SceneObject& o = MakeBox(w.world(), "Selfish", {0, 0, 0});
    auto& body = o.AddComponent<Rigidbody>();
    auto& j = o.AddComponent<BallJoint>();
    j.SetConnectedBody(&body);
    w.RunFor(0.5f);
    EXPECT_FALSE(j.connected());
    EXPECT_NE(w.LogText().find("Joint on 'Selfish'"), std::string::npos) << w.LogText();
    EXPECT_LT(o.transform().position().y, -0.5f) << "the body falls as if unjointed";
}

// The automatic connected point is taken when the joint binds and stays the joint's own: shown,
// saved and handed over again after the joint lets go, and taken afresh only on a rebind.
TEST(Joints, TheAutomaticConnectedPointOutlivesTheBindThatTookIt) {
    test::TestWorld w;
    SceneObject& o = MakeBox(w.world(), "Door", {2, 3, 0});
    o.AddComponent<Rigidbody>();
    auto& j = o.AddComponent<HingeJoint>();
    j.SetAxis({0, 1, 0});
    j.SetAnchor({0.5f, 0, 0});
    EXPECT_EQ(j.connectedAnchor(), Vec3(0.0f)) << "nothing is taken before it binds";
    w.RunFor(0.1f);
    ASSERT_TRUE(j.connected());
    const Vec3 taken = j.connectedAnchor();
    EXPECT_LT(glm::length(taken - Vec3(2.5f, 3, 0)), 1e-3f) << "the anchor's world point";

    j.SetEnabled(false);
    EXPECT_EQ(j.connectedAnchor(), taken) << "kept once the joint lets go";
    EXPECT_EQ(j.jointDef().connectedAnchor, taken);
    o.transform().SetPosition({4, 3, 0});
    j.SetEnabled(true);
    w.RunFor(0.1f);
    EXPECT_LT(glm::length(j.connectedAnchor() - Vec3(4.5f, 3, 0)), 1e-3f)
        << "enabled again it binds afresh where it stands";
    j.SetAutoConnectedAnchor(false);
    w.RunFor(0.1f);
    EXPECT_LT(glm::length(j.connectedAnchor() - Vec3(4.5f, 3, 0)), 1e-3f)
        << "turned manual it keeps the point it had";
}

} // namespace
} // namespace pa
