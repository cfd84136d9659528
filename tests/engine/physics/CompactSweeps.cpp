// Sphere sweeps answered from the physics world's compact copy of the placed shapes must equal
// those answered through the broadphase: the same colliders in the same order, at the same
// distances, points and normals, under every mask and trigger choice, and a sweep that takes the
// first hit a test accepts must take the first of those hits that it accepts; while the crowd
// moves, turns, grows, changes layers and modes, joins and leaves bodies, and falls under gravity,
// and when changes wait for an explicit sync.
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace pa {
namespace {

class CompactSweepTest : public ::testing::Test {
protected:
    Physics& physics() { return w->Service<Physics>(); }

    std::vector<RaycastHit> Sweep(bool compact, const Vec3& origin, float radius, const Vec3& dir,
                                  float maxDistance, LayerMask mask, bool triggers) {
        physics().SetCompactSweeps(compact);
        auto hits = physics().SphereCastAll(origin, radius, dir, maxDistance, mask, triggers);
        physics().SetCompactSweeps(true);
        return hits;
    }

    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        return test::HitNames(hits);
    }

    test::TestWorld w;
};

TEST_F(CompactSweepTest, AnswersEqualThoseOfTheBroadphaseOnRandomCrowds) {
    std::mt19937 rng(34);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto spot = [&] { return Vec3(uniform(-12, 12), uniform(-1, 3), uniform(-12, 12)); };
    auto turn = [&] { return Vec3(uniform(0, 360), uniform(0, 360), uniform(0, 360)); };

    // A ground far wider than a grid cell, and a dynamic and a kinematic body with colliders
    // below them.
    SceneObject& ground = test::MakeBox(w.world(), "ground", {0, -2, 0}, {60, 1, 60});
    SceneObject& faller = w->CreateObject("faller");
    faller.transform().SetPosition({3, 6, -2});
    faller.AddComponent<Rigidbody>();
    SceneObject& carrier = w->CreateObject("carrier");
    carrier.AddComponent<Rigidbody>().SetKinematic(true);
    std::vector<SceneObject*> crowd;
    auto make = [&] {
        const int n = static_cast<int>(crowd.size());
        SceneObject* parent = n % 7 == 3 ? &faller : n % 5 == 1 ? &carrier : nullptr;
        SceneObject& o = w->CreateObject("c" + std::to_string(n), parent);
        o.transform().SetPosition(spot());
        o.transform().SetEulerAngles(turn());
        if (n % 4 == 0) o.transform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1.5f});
        o.SetLayer(pick(4));
        Collider* c = nullptr;
        switch (n % 3) {
        case 0: {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({uniform(0.2f, 3), uniform(0.2f, 3), uniform(0.2f, 3)});
            c = &box;
            break;
        }
        case 1: {
            auto& ball = o.AddComponent<SphereCollider>();
            ball.SetRadius(uniform(0.1f, 1.5f));
            c = &ball;
            break;
        }
        default: {
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetRadius(uniform(0.1f, 0.8f));
            capsule.SetHeight(uniform(0.5f, 4));
            capsule.SetDirection(static_cast<CapsuleCollider::Axis>(pick(3)));
            c = &capsule;
            break;
        }
        }
        c->SetCenter({uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), 0});
        c->SetTrigger(pick(3) == 0);
        crowd.push_back(&o);
    };
    for (int i = 0; i < 160; ++i)
        make();

    struct Case {
        float radius;
        float maxDistance; // Physics::kInfinity: as far as the world reaches
        int direction;     // 0 random, 1 straight up, 2 none
        LayerMask mask;
        bool triggers;
    };
    const Case cases[] = {
        {2.5f, 2.5f, 1, Physics::kAllLayers, true}, // a fighter's search
        {1.0f, 4.0f, 0, Physics::kAllLayers, true},
        {0.5f, 6.0f, 0, (1u << 1) | (1u << 3), true},
        {3.0f, 0.0f, 0, Physics::kAllLayers, false},
        {0.0f, 5.0f, 0, Physics::kAllLayers, true},
        {1.5f, 3.0f, 2, 1u << 2, true},
        {0.3f, Physics::kInfinity, 0, Physics::kAllLayers, true},
        {2.0f, 2.0f, 0, 0u, true},
    };
    std::size_t compared = 0;
    auto compare = [&](int round) {
        for (const Case& c : cases) {
            for (int k = 0; k < 12; ++k) {
                const Vec3 origin = spot();
                Vec3 dir{0.0f};
                if (c.direction == 0)
                    dir = glm::normalize(Vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)) +
                                         Vec3(0, 0, 1e-3f));
                else if (c.direction == 1)
                    dir = {0, 1, 0};
                const auto a =
                    Sweep(true, origin, c.radius, dir, c.maxDistance, c.mask, c.triggers);
                const auto b =
                    Sweep(false, origin, c.radius, dir, c.maxDistance, c.mask, c.triggers);
                SCOPED_TRACE(testing::Message()
                             << "round " << round << " radius " << c.radius << " distance "
                             << c.maxDistance << " mask " << c.mask << " triggers " << c.triggers);
                ASSERT_EQ(Names(a), Names(b));
                for (std::size_t i = 0; i < a.size(); ++i) {
                    EXPECT_EQ(a[i].collider, b[i].collider);
                    EXPECT_EQ(a[i].rigidbody, b[i].rigidbody);
                    EXPECT_FLOAT_EQ(a[i].distance, b[i].distance);
                    EXPECT_LT(glm::length(a[i].point - b[i].point), 1e-5f);
                    EXPECT_LT(glm::length(a[i].normal - b[i].normal), 1e-5f);
                }
                compared += a.size();
                // A test that takes some colliders by name: the first taken of the full list.
                const int taking = k % 3;
                const Physics::ColliderTest take = [&](Collider&, SceneObject& o) {
                    return std::hash<std::string>{}(o.name()) % 3 != static_cast<unsigned>(taking);
                };
                const RaycastHit* expected = nullptr;
                for (const RaycastHit& h : b) {
                    if (take(*h.collider, *h.object)) {
                        expected = &h;
                        break;
                    }
                }
                for (const bool compact : {true, false}) {
                    physics().SetCompactSweeps(compact);
                    RaycastHit first;
                    const bool found = physics().SphereCastFirst(origin, c.radius, dir, take, first,
                                                                 c.maxDistance, c.mask, c.triggers);
                    physics().SetCompactSweeps(true);
                    ASSERT_EQ(found, expected != nullptr) << (compact ? "compact" : "broadphase");
                    if (!found) continue;
                    EXPECT_EQ(first.collider, expected->collider);
                    EXPECT_EQ(first.rigidbody, expected->rigidbody);
                    EXPECT_FLOAT_EQ(first.distance, expected->distance);
                    EXPECT_LT(glm::length(first.point - expected->point), 1e-5f);
                    EXPECT_LT(glm::length(first.normal - expected->normal), 1e-5f);
                }
            }
        }
    };

    compare(-1);
    for (int round = 0; round < 40; ++round) {
        // Now and then the changes wait for an explicit sync: both answers see the same
        // colliders, those that were placed, less those that went.
        const bool waits = round % 5 == 2;
        physics().SetAutoSyncTransforms(!waits);
        for (int change = 0; change < 12; ++change) {
            SceneObject& o = *crowd[static_cast<std::size_t>(pick(static_cast<int>(crowd.size())))];
            switch (pick(9)) {
            case 0:
                o.transform().SetPosition(spot());
                break;
            case 1:
                o.transform().Translate({uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f)});
                break;
            case 2:
                o.transform().SetEulerAngles(turn());
                break;
            case 3:
                o.transform().SetLocalScale(Vec3(uniform(0.5f, 2)));
                break;
            case 4:
                o.SetLayer(pick(4)); // its place stays: only its layer tells
                break;
            case 5:
                if (auto* c = o.GetComponent<Collider>()) c->SetTrigger(!c->isTrigger());
                break;
            case 6:
                if (auto* c = o.GetComponent<Collider>()) c->SetEnabled(!c->enabled());
                break;
            case 7:
                o.transform().SetParent(pick(2) == 0 ? nullptr : &carrier, true);
                break;
            default:
                w->DestroyImmediate(o);
                std::erase(crowd, &o);
                make();
                break;
            }
        }
        if (round % 4 == 1) carrier.transform().Translate({uniform(-1, 1), 0, uniform(-1, 1)});
        if (round % 10 == 7) {
            // The carrier's colliders become static, then join it again.
            auto* body = carrier.GetComponent<Rigidbody>();
            body->SetEnabled(!body->enabled());
        }
        if (round % 3 == 0) w.Frame(); // the faller falls, the carrier moves its colliders
        if (round == 20) ground.transform().SetPosition({0, -1.5f, 0});
        compare(round);
        if (waits) physics().SyncTransforms();
    }
    physics().SetAutoSyncTransforms(true);
    // Most sweeps meet something: the comparison is not one of empty lists.
    EXPECT_GT(compared, 5000u);
}

TEST_F(CompactSweepTest, CollidersAtEqualDistancesComeInTheOrderTheyWereEnabled) {
    // Every ball overlaps the start of the sweep: all at distance 0.
    for (const char* name : {"c", "a", "d", "b"})
        test::MakeBall(w.world(), name, {0, 0, static_cast<float>(name[0] - 'a') * 0.4f});
    SceneObject& near = test::MakeBall(w.world(), "ahead", {0, 0, 5});
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "broadphase");
        EXPECT_EQ(
            Names(Sweep(compact, {0, 0, -1}, 2.0f, {0, 0, 1}, 10.0f, Physics::kAllLayers, true)),
            (std::vector<std::string>{"c", "a", "d", "b", "ahead"}));
    }
    // Enabled again, a collider counts as the newest.
    auto* a = w->FindObject("a")->GetComponent<Collider>();
    a->SetEnabled(false);
    a->SetEnabled(true);
    near.transform().SetPosition({0, 0, 0.25f});
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "broadphase");
        EXPECT_EQ(
            Names(Sweep(compact, {0, 0, -1}, 2.0f, {0, 0, 1}, 10.0f, Physics::kAllLayers, true)),
            (std::vector<std::string>{"c", "d", "b", "ahead", "a"}));
    }
}

} // namespace
} // namespace pa
