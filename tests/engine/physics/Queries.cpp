// Ray casts and sphere sweeps: masks, distances, starting overlaps, and colliders that changed
// since the last step.
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace pa {
namespace {

using test::MakeBall;
using test::MakeBox;

class QueryTest : public ::testing::Test {
protected:
    Physics& physics() { return w->Service<Physics>(); }
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        return test::HitNames(hits);
    }
    test::TestWorld w;
};

// The boxes are one unit deep, so each is met half a unit before its centre: 5 gives 4.5, 7 gives
// 6.5 and 10 gives 9.5.
TEST_F(QueryTest, RaycastTakesTheNearestHitWithinDistanceOnTheMaskedLayers) {
    MakeBox(w.world(), "near", {0, 0, 5});
    MakeBox(w.world(), "far", {0, 0, 10}).SetLayer(6);
    MakeBox(w.world(), "ignored", {0, 0, 7}).SetLayer(Physics::kIgnoreRaycastLayer);
    struct Case {
        float maxDistance;
        LayerMask mask;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // The rows with 4.49 and 4.5 show that the distance limit is inclusive. Clearing bit 0 drops
    // "near", which keeps its default layer, so "ignored" at 6.5 comes before "far" at 9.5. With
    // only layer 6 a limit of 9.0 ends short of 9.5, and an empty mask hits nothing.
    const Case cases[] = {
        {100.0f, Physics::kDefaultRaycastLayers, "near", 4.5f},
        {100.0f, 1u << 6, "far", 9.5f},
        {100.0f, 1u << Physics::kIgnoreRaycastLayer, "ignored", 6.5f},
        {100.0f, Physics::kAllLayers & ~1u, "ignored", 6.5f},
        {4.49f, Physics::kAllLayers, nullptr, 0.0f},
        {4.5f, Physics::kAllLayers, "near", 4.5f},
        {9.0f, 1u << 6, nullptr, 0.0f},
        {Physics::kInfinity, 1u << 6, "far", 9.5f},
        {100.0f, 0u, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must come back in world units. Measured
        // in multiples of the direction, the face at 4.5 would be reported as 2.25.
        const bool found = physics().Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask);
        SCOPED_TRACE(testing::Message() << "maxDistance " << c.maxDistance << " mask " << c.mask);
        // A row that expects a miss has to leave here, because the checks below dereference
        // hit.object.
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.object->name(), c.expected);
        EXPECT_EQ(hit.collider, hit.object->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        // The ray travels along +z, so the outward normal of the face it enters points back along
        // -z.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

// The origin is the centre of a box reaching from -1 to 1. Neither the box's entry face behind the
// ray nor its exit face at z = 1 may count, which leaves the ball's surface at 4 - 0.5 = 3.5.
TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
    MakeBox(w.world(), "around", {0, 0, 0}, Vec3(2.0f));
    MakeBall(w.world(), "ahead", {0, 0, 4});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name(), "ahead");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_EQ(Names(physics().RaycastAll({0, 0, 0}, {0, 0, 1})),
              (std::vector<std::string>{"ahead"}));
    // From outside the same box is hit first.
    EXPECT_EQ(Names(physics().RaycastAll({0, 0, -5}, {0, 0, 1})),
              (std::vector<std::string>{"around", "ahead"}));
}

// The objects are created out of order along the ray, so a list in creation order would fail the
// comparison. "beside" starts at x = 2.5 and is never touched.
TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirstAndCanSkipTriggers) {
    MakeBox(w.world(), "c", {0, 0, 9});
    MakeBox(w.world(), "a", {0, 0, 3});
    MakeBall(w.world(), "b", {0, 0, 6}).GetComponent<Collider>()->SetTrigger(true);
    MakeBox(w.world(), "beside", {3, 0, 6});
    const auto all = physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-4f);
    // The final argument set to false leaves out the trigger "b" while the solid boxes on either
    // side of it stay in the list.
    EXPECT_EQ(Names(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f,
                                         Physics::kDefaultRaycastLayers, false)),
              (std::vector<std::string>{"a", "c"}));
    RaycastHit hit;
    // The origin at z = 4 is already past "a", which ends at 3.5, so the trigger is the first
    // thing ahead.
    ASSERT_TRUE(physics().Raycast({0, 0, 4}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name(), "b") << "triggers are hit by default";
}

TEST_F(QueryTest, SphereSweepIncludesCollidersOverlappingAtTheStart) {
    MakeBall(w.world(), "start", {0.8f, 0, 0}, 0.5f); // overlaps the swept sphere at rest
    MakeBox(w.world(), "path", {0, 0, 5});            // face at z = 4.5
    MakeBox(w.world(), "edge", {0.8f, 0, 8});         // near edge at x = 0.3, z = 7.5
    MakeBox(w.world(), "corner", {-0.8f, -0.8f, 8});  // near corner at (-0.3, -0.3, 7.5)
    MakeBox(w.world(), "wide", {1.2f, 0, 3});         // passes 0.7 to the side
    MakeBox(w.world(), "beyond", {0, 0, 20});         // past the distance
    MakeBox(w.world(), "masked", {0, 0, 2}).SetLayer(5);
    // The mask lets through every layer but 5. Without it "masked" at z = 2 would be touched at
    // distance 1 and come second in the list.
    const auto hits = physics().SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, ~(1u << 5));
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"start", "path", "edge", "corner"}));
    // An overlap is reported at exactly zero, not at a small or negative distance, and therefore
    // sorts ahead of everything touched later.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_NEAR(hits[0].point.x, 0.3f, 1e-4f) << "the nearest point of the overlapped collider";
    // The distance is how far the sphere's centre travels, while the point lies on the collider:
    // the face at 4.5 is touched after 4.5 - 0.5 = 4.0.
    EXPECT_NEAR(hits[1].distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hits[1].point.z, 4.5f, 1e-4f);
    // The sphere meets an edge or corner when the centre is 0.5 from it.
    EXPECT_NEAR(hits[2].distance, 7.5f - std::sqrt(0.25f - 0.09f), 1e-3f);
    EXPECT_NEAR(hits[2].point.x, 0.3f, 1e-3f);
    EXPECT_NEAR(hits[2].point.z, 7.5f, 1e-3f);
    // The corner is off the path by 0.3 in both x and y, so the squared offset is 0.18 and the
    // touch comes at about 7.24. The edge is off by 0.3 in x alone and is touched at 7.1, which is
    // why it is listed first.
    EXPECT_NEAR(hits[3].distance, 7.5f - std::sqrt(0.25f - 0.18f), 1e-3f);
    EXPECT_NEAR(hits[3].point.y, -0.3f, 1e-3f);
    // A sweep of zero length only reports what overlaps the sphere where it is.
    EXPECT_EQ(Names(physics().SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 0.0f)),
              (std::vector<std::string>{"start"}));
    // A zero direction cannot be normalised; it has to act as a sweep that goes nowhere, even
    // though the distance is 5.
    EXPECT_EQ(Names(physics().SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 0}, 5.0f)),
              (std::vector<std::string>{"start"}));
}

TEST_F(QueryTest, QueriesSeeChangesMadeSinceTheLastStep) {
    w.Frame();
    // Created this frame, moved after creation.
    SceneObject& box = MakeBox(w.world(), "box", {0, 0, 0});
    // If the query still used the place of creation, the ray would start inside the box and miss
    // it altogether.
    box.transform().SetPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    w.Frame();
    // Moved between steps, through its parent.
    SceneObject& parent = w->CreateObject("parent");
    box.transform().SetParent(&parent);
    // The parent was at the origin when the box joined it, so the box stayed at z = 5. Moving the
    // parent now carries it to 7, with its face at 6.5.
    parent.transform().SetPosition({0, 0, 2});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    // Resized, re-centred and scaled.
    box.GetComponent<BoxCollider>()->SetSize({1, 1, 3});
    // The depth of 3 is spread evenly about the centre at 7, so the near face moves to 7 - 1.5 =
    // 5.5.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // The centre is an offset in the box's own space: the shape now sits at 7 - 1 = 6 while the
    // object stays at 7, and the face is at 4.5.
    box.GetComponent<BoxCollider>()->SetCenter({0, 0, -1});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    parent.transform().SetLocalScale(Vec3(2.0f));
    // Box at 2 + 2 * 5 = 12, centre 12 - 2 * 1 = 10, half depth 3.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    // A dynamic body put somewhere else by its transform.
    SceneObject& ball = MakeBall(w.world(), "ball", {0, 10, 0});
    // Without gravity the ball is not pulled away from y = 10 during the frame, so the later move
    // is the only change under test.
    ball.AddComponent<Rigidbody>().SetUseGravity(false);
    w.Frame();
    ball.transform().SetPosition({0, 0, 1});
    // Starting at z = -3 puts the origin outside the ball, whose near surface is at 0.5. The box
    // is still on the same line, but farther away at 7.
    ASSERT_TRUE(physics().Raycast({0, 0, -3}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object, &ball);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

TEST_F(QueryTest, WithoutAutomaticSyncQueriesWaitForSyncTransforms) {
    SceneObject& box = MakeBox(w.world(), "box", {0, 0, 5});
    w.Frames(2); // the first frame is shorter than a physics step
    physics().SetAutoSyncTransforms(false);
    // With automatic sync off this move must not reach the queries yet: the next ray still finds
    // the old face at 4.5, and only after SyncTransforms the new one at 7.5.
    box.transform().SetPosition({0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    physics().SyncTransforms();
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

TEST_F(QueryTest, InactiveDisabledAndDestroyedCollidersTakeNoPart) {
    SceneObject& parent = w->CreateObject("parent");
    SceneObject& box = MakeBox(w.world(), "box", {0, 0, 5}, Vec3(1.0f), &parent);
    Collider& collider = *box.GetComponent<Collider>();
    // Counts the hits afresh at each call and steps no frame, so each switch below has to take
    // effect by the very next query.
    auto hits = [&] { return physics().RaycastAll({0, 0, 0}, {0, 0, 1}).size(); };
    ASSERT_EQ(hits(), 1u);
    collider.SetEnabled(false);
    EXPECT_EQ(hits(), 0u);
    collider.SetEnabled(true);
    EXPECT_EQ(hits(), 1u);
    box.SetActive(false);
    EXPECT_EQ(hits(), 0u);
    box.SetActive(true);
    // The box itself is active again here; an inactive parent alone is enough to take its collider
    // out.
    parent.SetActive(false);
    EXPECT_EQ(hits(), 0u);
    parent.SetActive(true);
    EXPECT_EQ(hits(), 1u);
    w->Destroy(box);
    EXPECT_EQ(hits(), 1u) << "destruction waits for the end of the frame";
    // The box goes at the end of this frame, so neither box nor collider may be used from here on.
    w.Frame();
    EXPECT_EQ(hits(), 0u);
    SceneObject& other = MakeBox(w.world(), "other", {0, 0, 5});
    EXPECT_EQ(hits(), 1u);
    // Only the collider is destroyed, not its object, and unlike Destroy above this takes effect
    // before the next query.
    w->DestroyImmediate(*other.GetComponent<Collider>());
    EXPECT_EQ(hits(), 0u);
}

// Only the root has a Rigidbody. The colliders on its two children must report that body as theirs
// and follow it as it falls, the trigger as well as the solid box.
TEST_F(QueryTest, CollidersOfABodyMoveWithIt) {
    SceneObject& root = w->CreateObject("root");
    root.transform().SetPosition({0, 5, 0});
    root.AddComponent<Rigidbody>();
    SceneObject& arm = MakeBox(w.world(), "arm", {2, 5, 0}, Vec3(1.0f), &root);
    SceneObject& sensor = MakeBall(w.world(), "sensor", {-2, 5, 0}, 0.5f, &root);
    sensor.GetComponent<Collider>()->SetTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({2, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object, &arm);
    EXPECT_EQ(hit.rigidbody, root.GetComponent<Rigidbody>());
    EXPECT_EQ(arm.GetComponent<Collider>()->attachedRigidbody(), root.GetComponent<Rigidbody>());
    w.RunFor(0.5f); // falls about 1.2
    const float y = root.transform().position().y;
    // Makes sure the body really fell; the checks below would also hold for one that never moved.
    EXPECT_LT(y, 4.0f);
    ASSERT_TRUE(physics().Raycast({2, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object, &arm);
    // Uses the height read from the root instead of a computed fall, so it compares collider and
    // transform whatever the exact drop: with y at 3.8 the top is at 4.3 and the distance is 5.7.
    // The sensor's radius equals the box's half height, so the same sum serves both.
    EXPECT_NEAR(hit.distance, 10.0f - (y + 0.5f), 1e-3f);
    ASSERT_TRUE(physics().Raycast({-2, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object, &sensor);
    EXPECT_NEAR(hit.distance, 10.0f - (y + 0.5f), 1e-3f);
}

// Queries bring up to date only what moved since the last one. Moves, turns, reparenting,
// switching off and on, destruction and recreation in a random order, with queries after some of
// them and steps now and then: every query must find every collider where its transforms put it.
TEST_F(QueryTest, EveryQueryFindsEachColliderWhereItsTransformsPutIt) {
    // Nothing in this test is scaled, so the radius is the same in world space however deeply a
    // ball is nested. A step that changed scales would need another expected distance.
    constexpr float kRadius = 0.25f;
    // The fixed seed repeats the same sequence on every run, so a step number in a failure message
    // can be reached again.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Gives multiples of 0.5 from -10 to 10: pick(41) runs from 0 to 40, less 20, halved.
    auto coordinate = [&] { return static_cast<float>(pick(41) - 20) * 0.5f; };
    // Plain pointers to objects the world owns. Whatever is destroyed must also leave this list,
    // since later steps and checks dereference every entry.
    std::vector<SceneObject*> objects;
    auto make = [&](SceneObject* parent) {
        SceneObject& o = w->CreateObject("o" + std::to_string(objects.size()), parent);
        o.transform().SetLocalPosition({coordinate(), 0.0f, coordinate()});
        // Every third object carries nothing: its moves still carry its children.
        if (objects.size() % 3 != 2) {
            auto& ball = o.AddComponent<SphereCollider>();
            ball.SetRadius(kRadius);
            ball.SetTrigger(objects.size() % 2 == 0);
        }
        objects.push_back(&o);
    };
    for (int i = 0; i < 12; ++i)
        make(nullptr);
    // A parent may be any object made so far, including one made by this loop, so chains several
    // levels deep can arise.
    for (int i = 0; i < 24; ++i)
        make(objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))]);
    // A kinematic body with a solid child one object down: the child moves with the body and with
    // the object between them.
    objects[1]->AddComponent<Rigidbody>().SetKinematic(true);

    auto check = [&](int step) {
        for (SceneObject* o : objects) {
            auto* ball = o->GetComponent<SphereCollider>();
            // Colliders that take no part in queries are passed over; the transforms of their
            // objects still matter to the children.
            if (!ball || !ball->enabled() || !o->activeInHierarchy()) continue;
            const Vec3 at = o->transform().position();
            // Balls can cover one another, so the ray collects every hit and looks for this
            // collider among them. It starts 10 above the centre and should meet the top after
            // 9.75.
            const auto hits =
                physics().RaycastAll(at + Vec3(0, 10, 0), {0, -1, 0}, 20.0f, Physics::kAllLayers);
            const auto it = std::find_if(hits.begin(), hits.end(),
                                         [&](const RaycastHit& h) { return h.collider == ball; });
            // A failed assertion leaves only this lambda; the loop over the steps goes on.
            ASSERT_NE(it, hits.end()) << o->name() << " after step " << step;
            EXPECT_NEAR(it->distance, 10.0f - kRadius, 1e-3f)
                << o->name() << " after step " << step;
        }
    };
    check(-1);
    for (int step = 0; step < 400; ++step) {
        SceneObject& o = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
        switch (pick(6)) {
        case 0:
            o.transform().SetPosition({coordinate(), 0.0f, coordinate()});
            break;
        case 1:
            o.transform().Rotate({0.0f, static_cast<float>(pick(360)), 0.0f});
            break;
        case 2: {
            SceneObject* parent =
                pick(3) == 0
                    ? nullptr
                    : objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
            // The second argument is drawn at random too, so both of its settings are exercised.
            o.transform().SetParent(parent, pick(2) == 0); // refused where it would make a cycle
            break;
        }
        case 3:
            o.SetActive(!o.activeSelf());
            break;
        case 4:
            if (auto* ball = o.GetComponent<SphereCollider>()) ball->SetEnabled(!ball->enabled());
            break;
        default:
            // Gone at once with its subtree; a new object may take a freed slot.
            if (&o == objects[1]) break;
            // The subtree is gathered before the destruction, while its objects can still be
            // asked. The removal relies on IsChildOf counting o as its own child, because o has to
            // leave the list as well.
            std::vector<SceneObject*> gone;
            for (SceneObject* x : objects) {
                if (x->IsChildOf(o)) gone.push_back(x);
            }
            w->DestroyImmediate(o);
            // Compares addresses only, since the objects behind these pointers are already gone.
            std::erase_if(objects, [&](SceneObject* x) {
                return std::find(gone.begin(), gone.end(), x) != gone.end();
            });
            make(nullptr);
            break;
        }
        // Steps 0, 3, 6 and so on go unchecked, so the next query has to absorb several changes at
        // once.
        if (step % 3 != 0) check(step);
        if (step % 50 == 49) w.Frame();
    }
}

// A walker's limbs ride on its kinematic body and turn together, as an animator turns them,
// some frames while the body moves too: each query finds every limb where it is now, including
// places outside the bounds the body had before.
TEST_F(QueryTest, LimbsTurnedTogetherAreFoundWhereTheyAre) {
    SceneObject& walker = w->CreateObject("walker");
    walker.AddComponent<Rigidbody>().SetKinematic(true);
    MakeBox(w.world(), "torso", {0, 0, 0}, Vec3(0.5f), &walker);
    std::vector<SceneObject*> pivots;
    std::vector<SceneObject*> limbs;
    for (int i = 0; i < 4; ++i) {
        SceneObject& pivot = w->CreateObject("pivot" + std::to_string(i), &walker);
        pivot.transform().SetLocalEulerAngles({0.0f, 90.0f * static_cast<float>(i), 0.0f});
        SceneObject& limb =
            MakeBox(w.world(), "limb" + std::to_string(i), {0, 0, 0}, Vec3(0.2f), &pivot);
        limb.transform().SetLocalPosition({0.0f, 0.0f, 1.5f});
        pivots.push_back(&pivot);
        limbs.push_back(&limb);
    }
    w.Frame();
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        for (SceneObject* pivot : pivots)
            pivot->transform().Rotate({0.0f, static_cast<float>(rng() % 360), 0.0f});
        if (round % 3 == 0)
            walker.transform().SetPosition({static_cast<float>(rng() % 9), 0.0f, 0.0f});
        if (round % 2 == 0) w.Frame();
        for (SceneObject* limb : limbs) {
            // Two limbs may turn to one place: the ray lists them all.
            const Vec3 at = limb->transform().position();
            const auto hits = physics().RaycastAll(at + Vec3(0, 5, 0), {0, -1, 0});
            const auto it = std::find_if(hits.begin(), hits.end(),
                                         [&](const RaycastHit& h) { return h.object == limb; });
            ASSERT_NE(it, hits.end()) << limb->name() << " in round " << round;
            EXPECT_NEAR(it->distance, 4.9f, 1e-3f) << limb->name() << " in round " << round;
        }
    }
}

TEST_F(QueryTest, CapsulesRunAlongTheirAxisWithTheObjectsScale) {
    SceneObject& o = w->CreateObject("capsule");
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleCollider::Axis::X);
    // The height includes the rounded ends: 4 in all puts the tips at x = +-2, with a straight
    // part from -1.5 to 1.5.
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4.0f);
    RaycastHit hit;
    // Straight down onto the body, then onto the rounded tip at x = 2.
    ASSERT_TRUE(physics().Raycast({1.0f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ASSERT_TRUE(physics().Raycast({5, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // At x = 2.2 the ray passes just beyond the tip, which a height counted without the caps would
    // put at 2.5.
    EXPECT_FALSE(physics().Raycast({2.2f, 5, 0}, {0, -1, 0}, hit));
    o.transform().SetLocalScale({2, 1, 1}); // length 8: tips at x = +-4
    ASSERT_TRUE(physics().Raycast({5, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
}

} // namespace
} // namespace pa
