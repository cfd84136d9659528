// Trigger and collision contacts after each physics step: sequences, recipients, and callbacks
// that destroy or disable things.
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace pa {
namespace {

using test::ContactLog;
using test::MakeBall;
using test::MakeBox;
using Lines = std::vector<std::string>;

// Moves its object by a fixed step along z in every FixedUpdate.
class Slider : public Component {
public:
    float step = 0.1f;
    // Runs once per fixed step, so the distance covered depends on the number of steps alone: with
    // the default step, 50 steps carry the object 5 along z.
    void FixedUpdate() override { transform().Translate({0, 0, step}); }
};

// Each test gets a fresh fixture and so its own world. The tests that loop over cases build a
// further TestWorld inside the loop, so that no case inherits objects or contacts from the one
// before.
class ContactTest : public ::testing::Test {
protected:
    // The box is 1 high and centred at y = -0.5, which puts its top face at y = 0. A body whose
    // lowest point is 0.5 under its centre therefore rests at y = 0.5, the height the tests check.
    // The floor carries its own log, fetched through GetComponent, so both sides of a contact can
    // be compared.
    SceneObject& Floor() {
        SceneObject& floor = MakeBox(w.world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
        floor.AddComponent<ContactLog>();
        return floor;
    }
    test::TestWorld w;
};

TEST_F(ContactTest, AFallingBodyEntersTheFloorOnceAndExitsWhenItLeaves) {
    SceneObject& floor = Floor();
    SceneObject& ball = MakeBall(w.world(), "Ball", {0, 3, 0});
    auto& body = ball.AddComponent<Rigidbody>();
    auto& log = ball.AddComponent<ContactLog>();
    // The ball's underside starts 2.5 above the floor. Under a gravity of about 9.8 it falls
    // roughly 1.8 in 0.6 s, so it cannot have touched yet.
    w.RunFor(0.6f);
    EXPECT_TRUE(log.lines.empty()) << "still falling";
    w.RunFor(2.4f);
    // The whole list is compared, so a second enter or an early exit during the rest would fail
    // here, not only a missing enter.
    EXPECT_EQ(log.lines, Lines{"collision enter Floor"}) << "no flicker while resting";
    EXPECT_EQ(floor.GetComponent<ContactLog>()->lines, Lines{"collision enter Ball"});
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    // The contact point lies on the floor's top face at y = 0, not at the centre of either object.
    EXPECT_NEAR(log.last.point.y, 0.0f, 0.05f);
    EXPECT_EQ(log.last.otherCollider, floor.GetComponent<Collider>());
    EXPECT_EQ(log.last.otherLayer, 0);
    body.SetVelocity({0, 6, 0});
    w.RunFor(0.3f);
    EXPECT_EQ(log.lines, (Lines{"collision enter Floor", "collision exit Floor"}));
}

// After step k the ball is at z = 2 + 0.1 k, so it touches for k = 18 (3.8) through k = 42 (6.2).
// Those 25 steps give one enter and 24 stays, and step 43 gives the exit. One second is 50 steps
// of 0.02 s and ends at z = 7, well clear of the zone.
TEST_F(ContactTest, TriggersReportEnterThenStayEveryStepThenExit) {
    // A trigger 2 deep (z 4..6) and a ball of radius 0.25 moving 0.1 a step from z = 2: it
    // touches from z = 3.8 to z = 6.2.
    struct Case {
        const char* mover;
        bool body;
        bool kinematic;
    };
    for (const Case c :
         {Case{"kinematic body", true, true}, Case{"static collider", false, false}}) {
        SCOPED_TRACE(c.mover);
        test::TestWorld tw;
        SceneObject& zone = MakeBox(tw.world(), "Zone", {0, 0, 5}, Vec3(2.0f));
        zone.GetComponent<Collider>()->SetTrigger(true);
        auto& zoneLog = zone.AddComponent<ContactLog>();
        SceneObject& ball = MakeBall(tw.world(), "Ball", {0, 0, 2}, 0.25f);
        // In the second case neither object has a Rigidbody, which shows that two static colliders
        // still report trigger contacts when one of them is moved through its transform.
        if (c.body) ball.AddComponent<Rigidbody>().SetKinematic(c.kinematic);
        ball.AddComponent<Slider>();
        auto& ballLog = ball.AddComponent<ContactLog>();
        tw.RunFor(1.0f);
        EXPECT_EQ(zoneLog.WithoutStays(), (Lines{"trigger enter Ball", "trigger exit Ball"}));
        EXPECT_EQ(zoneLog.Count("trigger stay Ball"), 24);
        EXPECT_EQ(ballLog.WithoutStays(), (Lines{"trigger enter Zone", "trigger exit Zone"}));
        EXPECT_EQ(ballLog.Count("trigger stay Zone"), 24);
    }
}

TEST_F(ContactTest, ABodyMadeKinematicHoldsStillAndFallsAgainWhenMadeDynamic) {
    Floor();
    SceneObject& ball = MakeBall(w.world(), "Ball", {0, 5, 0});
    auto& body = ball.AddComponent<Rigidbody>();
    auto& log = ball.AddComponent<ContactLog>();
    // The ball must already be falling when it turns kinematic; otherwise the zero velocity
    // expected next would prove nothing.
    w.RunFor(0.3f);
    body.SetKinematic(true);
    // Read before any further step, so the switch itself must clear the velocity.
    EXPECT_EQ(body.velocity(), Vec3(0.0f));
    const float held = ball.transform().position().y;
    w.RunFor(0.5f);
    // Compared exactly, since a kinematic body may not drift by even a rounding error while nobody
    // moves it.
    EXPECT_EQ(ball.transform().position().y, held);
    ball.transform().SetPosition({2, held, 0}); // a kinematic body follows its transform
    w.RunFor(0.2f);
    EXPECT_EQ(ball.transform().position(), Vec3(2, held, 0));
    body.SetKinematic(false);
    EXPECT_EQ(body.velocity(), Vec3(0.0f)) << "turns dynamic at rest";
    w.RunFor(2.0f);
    EXPECT_NEAR(ball.transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    // One enter in the whole log: neither the two switches nor the jump to x = 2 in mid-air may
    // add an event.
    EXPECT_EQ(log.lines, Lines{"collision enter Floor"});
}

TEST_F(ContactTest, ASolidShapeSwitchedToTriggerFallsThroughTheFloor) {
    Floor();
    SceneObject& crate = MakeBox(w.world(), "Crate", {0, 2, 0});
    crate.AddComponent<Rigidbody>();
    auto& log = crate.AddComponent<ContactLog>();
    w.RunFor(1.5f);
    ASSERT_EQ(log.lines, Lines{"collision enter Floor"});
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    // The crate is at rest on the floor by now, so the switch must also set it falling again.
    crate.GetComponent<Collider>()->SetTrigger(true);
    w.RunFor(1.5f);
    EXPECT_LT(crate.transform().position().y, -2.0f);
    // The solid contact has to be closed with its own exit before the same pair opens again as a
    // trigger. The order of the four lines is part of what is checked.
    EXPECT_EQ(log.WithoutStays(), (Lines{"collision enter Floor", "collision exit Floor",
                                         "trigger enter Floor", "trigger exit Floor"}));
    // The crate overlaps the floor until its top passes y = -1, a fall of 2 from its resting
    // place. That takes many steps, so the bound is loose on purpose and does not depend on the
    // exact speed.
    EXPECT_GT(log.Count("trigger stay Floor"), 3);
    crate.GetComponent<Collider>()->SetTrigger(false); // solid again, in free fall: no contact
    w.RunFor(0.2f);
    // Still the same four lines: turning solid again below the floor must not revive the old
    // contact or add an exit.
    EXPECT_EQ(log.WithoutStays().size(), 4u);
}

// The crate has a Rigidbody but no collider of its own, so what its log holds comes from the
// children. The hull is a solid 1 wide box, and the sensor is a trigger ball of radius 2.5 that
// reaches down to y = -0.5 and so overlaps the floor from the start.
TEST_F(ContactTest, ABodysObjectHearsTheContactsOfItsChildColliders) {
    SceneObject& floor = Floor();
    SceneObject& crate = w->CreateObject("Crate");
    crate.transform().SetPosition({0, 2, 0});
    crate.AddComponent<Rigidbody>();
    auto& crateLog = crate.AddComponent<ContactLog>();
    SceneObject& hull = MakeBox(w.world(), "Hull", {0, 2, 0}, Vec3(1.0f), &crate);
    hull.SetLayer(4);
    auto& hullLog = hull.AddComponent<ContactLog>();
    SceneObject& sensor = MakeBall(w.world(), "Sensor", {0, 2, 0}, 2.5f, &crate);
    sensor.GetComponent<Collider>()->SetTrigger(true);
    w.RunFor(2.0f);
    // The hull hears its own contact but not the sensor's trigger: events go to the collider's
    // object and to the body's object, not to sibling colliders.
    EXPECT_EQ(hullLog.lines, Lines{"collision enter Floor"});
    auto crateLines = crateLog.WithoutStays();
    // Sorted so that the test does not depend on whether the trigger or the collision is reported
    // first.
    std::sort(crateLines.begin(), crateLines.end());
    EXPECT_EQ(crateLines, (Lines{"collision enter Floor", "trigger enter Floor"}))
        << "the sensor and the hull of one body never meet";
    auto floorLines = floor.GetComponent<ContactLog>()->WithoutStays();
    std::sort(floorLines.begin(), floorLines.end());
    // The floor is told about the child objects that hold the colliders, not about the crate that
    // holds the body.
    EXPECT_EQ(floorLines, (Lines{"collision enter Hull", "trigger enter Sensor"}));
    // The floor's view of the hull: the child collider, its object and its layer.
    struct Probe : Component {
        Contact seen;
        void OnCollisionExit(const Contact& c) override { seen = c; }
    };
    auto& probe = floor.AddComponent<Probe>();
    // Within 0.2 s the hull rises off the floor, while the sensor, reaching 2.5 below the crate's
    // centre, still overlaps it. The exit the probe records is thus the hull's.
    crate.GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    w.RunFor(0.2f);
    EXPECT_EQ(probe.seen.otherCollider, hull.GetComponent<Collider>());
    EXPECT_EQ(probe.seen.otherObject, &hull);
    EXPECT_EQ(probe.seen.otherLayer, 4);
}

// Destroys the other object, now or at the end of the frame, or its own object, on trigger enter.
class Destroyer : public Component {
public:
    enum class What { OtherNow, OtherLater, SelfNow } what = What::OtherNow;
    int enters = 0;
    void OnTriggerEnter(const Contact& c) override {
        // Counted before anything is destroyed, because in the SelfNow case this component's own
        // object goes with the call below.
        ++enters;
        switch (what) {
        case What::OtherNow:
            world().DestroyImmediate(*c.otherObject);
            break;
        case What::OtherLater:
            // The partner lives on to the end of the frame, so it can still hear its own side of
            // this contact.
            world().Destroy(*c.otherObject);
            break;
        case What::SelfNow:
            world().DestroyImmediate(object());
            break;
        }
    }
};

// Three balls at x = -1, 0 and 1 start inside a zone reaching from -2 to 2, so all three pairs
// begin in the same step. A callback for one pair can then destroy an object that the pairs still
// waiting refer to, and those callbacks must be dropped.
TEST_F(ContactTest, CallbacksMayDestroyEitherSideAtOnceOrLater) {
    struct Case {
        const char* name;
        Destroyer::What what;
        int zoneEnters;
        int ballEnters; // enters the balls heard, in total
        int ballsLeft;
    };
    const Case cases[] = {
        // The zone is older, so each pair reaches the zone first.
        {"zone destroys each ball at once", Destroyer::What::OtherNow, 3, 0, 0},
        {"zone destroys each ball later", Destroyer::What::OtherLater, 3, 3, 0},
        {"zone destroys itself at once", Destroyer::What::SelfNow, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld tw;
        SceneObject& zone = MakeBox(tw.world(), "Zone", {0, 0, 0}, Vec3(4.0f));
        zone.GetComponent<Collider>()->SetTrigger(true);
        auto& destroyer = zone.AddComponent<Destroyer>();
        destroyer.what = c.what;
        // The Ref turns empty once the component is destroyed, so it can be tested where the plain
        // reference could not.
        const Ref<Destroyer> zoneAlive(&destroyer);
        // All balls write into this one list outside the world's objects, so lines heard by a ball
        // remain countable after that ball is gone.
        std::vector<std::string> heard;
        std::vector<Ref<SceneObject>> balls;
        for (int i = 0; i < 3; ++i) {
            SceneObject& ball = MakeBall(tw.world(), "Ball" + std::to_string(i),
                                         {static_cast<float>(i) - 1.0f, 0, 0});
            ball.AddComponent<Rigidbody>().SetKinematic(true);
            ball.AddComponent<ContactLog>().sink = &heard;
            balls.emplace_back(&ball);
        }
        tw.RunFor(0.5f);
        int ballEnters = 0, left = 0;
        for (const std::string& line : heard) {
            ballEnters += line.find("trigger enter Zone") != std::string::npos;
            EXPECT_EQ(line.find("exit"), std::string::npos) << "no exit from a destroyed partner";
        }
        for (const auto& b : balls)
            left += b ? 1 : 0;
        // The counter lives in the component, so it can be read only if the zone survived.
        if (zoneAlive) {
            EXPECT_EQ(zoneAlive->enters, c.zoneEnters);
        }
        EXPECT_EQ(ballEnters, c.ballEnters);
        EXPECT_EQ(left, c.ballsLeft);
    }
}

// Leaves debris with a collider under its own object as that object is destroyed.
class DebrisOnDestroy : public Component {
public:
    // The new collider is attached while its parent is already being torn down, the moment at
    // which it could be registered and then left behind.
    void OnDestroy() override { MakeBox(world(), "Debris", {0, 0, 0}, Vec3(1.0f), &object()); }
};

TEST_F(ContactTest, AColliderMadeUnderADyingObjectIsNeverSimulated) {
    SceneObject& zone = MakeBox(w.world(), "Zone", {0, 0, 0}, Vec3(4.0f));
    zone.GetComponent<Collider>()->SetTrigger(true);
    auto& destroyer = zone.AddComponent<Destroyer>();
    destroyer.what = Destroyer::What::SelfNow;
    zone.AddComponent<DebrisOnDestroy>();
    // The ball sits at the same place as the zone, so their contact begins in the first step and
    // sets off the destruction.
    SceneObject& ball = MakeBall(w.world(), "Ball", {0, 0, 0});
    ball.AddComponent<Rigidbody>().SetKinematic(true);
    auto& ballLog = ball.AddComponent<ContactLog>();
    w.RunFor(0.2f); // the zone goes in its first contact; the physics goes on without its debris
    RaycastHit hit;
    EXPECT_FALSE(w->Service<Physics>().Raycast({0, 0, -5}, {0, 0, 1}, hit, 4.0f));
    EXPECT_EQ(ballLog.WithoutStays(), Lines{}) << "the zone went before the ball heard it";
}

TEST_F(ContactTest, ADisabledPartnerEndsTheContactWithAnExit) {
    SceneObject& zone = MakeBox(w.world(), "Zone", {0, 0, 0}, Vec3(4.0f));
    zone.GetComponent<Collider>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    SceneObject& ball = MakeBall(w.world(), "Ball", {0, 0, 0});
    ball.AddComponent<Rigidbody>().SetKinematic(true);
    auto& ballLog = ball.AddComponent<ContactLog>();
    w.RunFor(0.1f);
    // Only the collider goes here and the object stays active, so both sides are told of the exit.
    ball.GetComponent<Collider>()->SetEnabled(false);
    w.RunFor(0.1f);
    EXPECT_EQ(zoneLog.WithoutStays(), (Lines{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(ballLog.WithoutStays(), (Lines{"trigger enter Zone", "trigger exit Zone"}))
        << "the collider's object is still active and hears the end";
    ball.GetComponent<Collider>()->SetEnabled(true);
    w.RunFor(0.1f);
    ball.SetActive(false);
    w.RunFor(0.1f);
    EXPECT_EQ(zoneLog.WithoutStays(), (Lines{"trigger enter Ball", "trigger exit Ball",
                                             "trigger enter Ball", "trigger exit Ball"}));
    // The three lines are enter, exit and enter. The second exit reaches the zone alone, because
    // the ball's object was inactive by the time the contact ended.
    EXPECT_EQ(ballLog.WithoutStays().size(), 3u) << "an inactive object hears nothing";
}

// Pairs that nothing can push (kinematic bodies, static colliders) may be told to find no contact
// points: they then raise no collision events, while everything else, and so the simulation of
// every dynamic body, stays bit for bit as it was. Walkers swing their legs in and out of touch
// with the floor (their pairs come and go) beside a pile of boxes that they knock over.
TEST(KinematicContacts, PairsNothingCanPushMayGoWithoutContactPoints) {
    struct Run {
        std::vector<Vec3> places;
        std::vector<Quat> turns;
        Lines events;
    };
    // Builds the same scene from nothing on every call, so the setting passed in is the only
    // difference between two runs. All logs write into one event list.
    auto run = [](bool kinematicContacts) {
        test::TestWorld w;
        w->Service<Physics>().SetKinematicContacts(kinematicContacts);
        EXPECT_EQ(w->Service<Physics>().kinematicContacts(), kinematicContacts);
        Run r;
        MakeBox(w.world(), "floor", {0, -0.5f, 0}, {40, 1, 40}).AddComponent<ContactLog>().sink =
            &r.events;
        std::vector<SceneObject*> legs;
        std::vector<SceneObject*> walkers;
        for (int i = 0; i < 8; ++i) {
            SceneObject& walker = w->CreateObject("walker" + std::to_string(i));
            walker.transform().SetPosition({-3.0f - 0.9f * (i % 4), 0.72f, -0.6f + 0.4f * i});
            // The torso and both legs are child colliders of this one kinematic body, so the
            // walker's log also holds what its legs touch.
            walker.AddComponent<Rigidbody>().SetKinematic(true);
            walker.AddComponent<ContactLog>().sink = &r.events;
            MakeBox(w.world(), "torso" + std::to_string(i), walker.transform().position(),
                    Vec3(0.5f), &walker);
            for (int k = 0; k < 2; ++k) {
                SceneObject& leg = w->CreateObject("leg", &walker);
                // The hip sits at y = 0.72 - 0.25 = 0.47. Taking the 0.5 height end to end, a
                // straight leg reaches 0.03 into the floor, and one swung beyond about 22 degrees
                // clears it, so a swing of 35 makes the pair come and go.
                leg.transform().SetLocalPosition({k ? 0.15f : -0.15f, -0.25f, 0});
                auto& capsule = leg.AddComponent<CapsuleCollider>();
                capsule.SetRadius(0.08f);
                capsule.SetHeight(0.5f);
                capsule.SetCenter({0, -0.25f, 0});
                legs.push_back(&leg);
            }
            walkers.push_back(&walker);
        }
        std::vector<SceneObject*> pile;
        // Four layers of three boxes. Box 7, for example, is in layer 7 / 3 = 2 at y = 1.54, with
        // x = 0.3 and z = 0. Layers start 0.02 apart, so no box begins inside another.
        for (int i = 0; i < 12; ++i) {
            SceneObject& box = MakeBox(
                w.world(), "box" + std::to_string(i),
                {0.3f * (i % 2), 0.3f + 0.62f * (i / 3), -0.7f + 0.7f * (i % 3)}, Vec3(0.6f));
            box.AddComponent<Rigidbody>();
            pile.push_back(&box);
        }
        for (int frame = 0; frame < 360; ++frame) {
            // The pose comes from the frame number and not from a clock, so both runs see
            // identical leg angles.
            const float swing = 35.0f * std::sin(0.5f * static_cast<float>(frame));
            for (std::size_t k = 0; k < legs.size(); ++k)
                legs[k]->transform().SetLocalEulerAngles({k % 2 ? swing : -swing, 0, 0});
            // 360 frames of 0.03 make 10.8 along x. Even the last column, starting at x = -5.7,
            // ends past the pile around x = 0.
            for (SceneObject* walker : walkers)
                walker->transform().Translate({0.03f, 0, 0.01f});
            w.Frame();
        }
        for (SceneObject* box : pile) {
            r.places.push_back(box->transform().position());
            r.turns.push_back(box->transform().rotation());
        }
        return r;
    };
    const Run reported = run(true);
    const Run quiet = run(false);
    for (std::size_t i = 0; i < reported.places.size(); ++i) {
        // Exactly: the same pairs, manifolds and solver order.
        EXPECT_EQ(quiet.places[i], reported.places[i]) << "box " << i;
        EXPECT_EQ(quiet.turns[i], reported.turns[i]) << "box " << i;
    }
    // Counts the lines that begin with the listener's name and contain the given text. A prefix
    // such as "walker" matches all eight walkers.
    auto count = [](const Run& r, const std::string& who, const std::string& what) {
        return std::count_if(r.events.begin(), r.events.end(), [&](const std::string& l) {
            return l.rfind(who, 0) == 0 && l.find(what) != std::string::npos;
        });
    };
    EXPECT_GT(count(reported, "walker", "collision enter floor"), 0);
    EXPECT_GT(count(reported, "floor", "collision enter leg"), 0);
    // The text searched for is just the partner's name, so a stay or an exit would fail here as
    // well as an enter.
    EXPECT_EQ(count(quiet, "walker", "floor"), 0);
    EXPECT_EQ(count(quiet, "floor", "leg"), 0);
    EXPECT_EQ(count(quiet, "floor", "torso"), 0);
    // Events between kinematic and dynamic bodies, and between the floor and dynamic ones, must be
    // there under both settings.
    for (const Run* r : {&reported, &quiet}) {
        EXPECT_GT(count(*r, "floor", "collision enter box"), 0);
        // The walkers knock the pile over: a kinematic body still meets dynamic ones.
        EXPECT_GT(count(*r, "walker", "collision enter box"), 0);
    }
}

} // namespace
} // namespace pa
