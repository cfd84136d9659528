// The exact ray and sweep tests against many random placements, checked by their definition:
// at the reported distance the shapes touch, a little earlier they do not, and a miss never
// passes through the shape.
#include "engine/physics/detail/ShapeGeometry.h"

#include <gtest/gtest.h>
#include <random>

namespace pa::detail {
namespace {

// Distance from p to the nearest point of the shape. The ray test reads a value above zero as
// outside, and the sweep test compares it with the moving sphere's radius.
float Gap(const WorldShape& s, const Vec3& p) {
    return glm::length(ClosestPoint(s, p) - p);
}

class ShapeGeometryTest : public ::testing::TestWithParam<WorldShape::Kind> {
protected:
    // GoogleTest builds a new fixture for each test and kind, so every one starts again from seed
    // 7 and a failure repeats.
    std::mt19937 rng{7};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vec3 Point(float r) { return {Uniform(-r, r), Uniform(-r, r), Uniform(-r, r)}; }
    Vec3 Direction() {
        Vec3 d;
        do {
            d = Point(1.0f);
        } while (glm::length(d) < 0.1f);
        return glm::normalize(d);
    }
    // Fills the fields of every kind whichever one is tested, so the number of draws stays the
    // same and each kind meets the same placements.
    WorldShape RandomShape() {
        WorldShape s;
        s.kind = GetParam();
        s.center = Point(1.0f);
        s.rotation =
            glm::normalize(Quat(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
        s.halfExtents = {Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)};
        s.radius = Uniform(0.1f, 1.0f);
        // Half the capsule's core segment along its turned y axis. A length near zero is allowed
        // and leaves almost a sphere.
        const Vec3 axis = s.rotation * Vec3(0, Uniform(0.0f, 1.5f), 0);
        s.segA = s.center - axis;
        s.segB = s.center + axis;
        return s;
    }
};

TEST_P(ShapeGeometryTest, RayEntersWhereItFirstTouchesTheSurface) {
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        const WorldShape s = RandomShape();
        const Vec3 o = Point(4.0f);
        // Origin and centre are at most 5 apart on each axis, about 8.7 in all, and no shape
        // extends more than about 2.6 from its centre. A length of 20 therefore passes every
        // shape, and a miss is never just a ray that ended too soon.
        const Vec3 d = glm::normalize(s.center + Point(1.2f) - o);
        ShapeHit h;
        const bool hit = RayEnter(s, o, d, 20.0f, h);
        if (Contains(s, o)) {
            EXPECT_FALSE(hit) << "a ray from inside reports nothing";
            continue;
        }
        if (hit) {
            ++hits;
            EXPECT_NEAR(h.distance, glm::length(h.point - o), 1e-3f);
            EXPECT_LT(Gap(s, h.point), 2e-3f) << "the point lies on the shape";
            EXPECT_NEAR(glm::length(h.normal), 1.0f, 1e-3f);
            EXPECT_LE(glm::dot(h.normal, d), 1e-3f) << "the ray enters against the normal";
            // The shapes are convex, so one point outside just before the entry proves that all
            // earlier ones are outside too. Nearer than 0.02 that point would lie behind the
            // origin.
            if (h.distance > 0.02f) {
                EXPECT_GT(Gap(s, o + d * (h.distance - 0.02f)), 0.0f) << "nothing earlier";
            }
        } else {
            // Walks the ray in steps of 0.005, so a cut through a corner shorter than that can go
            // unnoticed.
            for (float t = 0.0f; t < 20.0f; t += 0.005f)
                ASSERT_FALSE(Contains(s, o + d * t)) << "a missing ray passes through, t " << t;
        }
    }
    // Keeps the test from passing with the checks on hits hardly run.
    EXPECT_GT(hits, 300) << "the random rays are aimed at the shapes";
}

TEST_P(ShapeGeometryTest, SphereSweepStopsAtTheFirstTouch) {
    int hits = 0, overlaps = 0;
    for (int i = 0; i < 1500; ++i) {
        const WorldShape s = RandomShape();
        const float r = Uniform(0.05f, 0.8f);
        const Vec3 o = Point(4.0f);
        const Vec3 d = glm::normalize(s.center + Point(2.0f) - o);
        const float reach = 10.0f;
        ShapeHit h;
        const bool hit = SphereSweep(s, o, r, d, reach, h);
        // Unlike a ray from inside, a sweep that starts touching or overlapping must report a hit,
        // at exactly zero.
        if (Gap(s, o) <= r) {
            ASSERT_TRUE(hit);
            EXPECT_EQ(h.distance, 0.0f);
            ++overlaps;
            continue;
        }
        if (hit) {
            ++hits;
            const Vec3 centre = o + d * h.distance;
            EXPECT_NEAR(Gap(s, centre), r, 2e-3f) << "touching at the reported distance";
            EXPECT_LT(glm::length(ClosestPoint(s, centre) - h.point), 2e-3f);
            if (h.distance > 0.02f) {
                EXPECT_GT(Gap(s, o + d * (h.distance - 0.02f)), r) << "not touching before";
            }
        } else {
            // The margin lets a graze count either way: with r at 0.5, a miss may come as near as
            // 0.498.
            for (float t = 0.0f; t <= reach; t += 0.005f)
                ASSERT_GT(Gap(s, o + d * t), r - 2e-3f) << "a miss never comes closer than r";
        }
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(overlaps, 10);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeGeometryTest,
                         ::testing::Values(WorldShape::Kind::Box, WorldShape::Kind::Sphere,
                                           WorldShape::Kind::Capsule),
                         [](const auto& info) {
                             switch (info.param) {
                             case WorldShape::Kind::Box:
                                 return "Box";
                             case WorldShape::Kind::Sphere:
                                 return "Sphere";
                             case WorldShape::Kind::Capsule:
                                 return "Capsule";
                             }
                             // Gives the lambda a return value on the path after the switch.
                             return "";
                         });

// The table of kinds is in the order of the kinds: each answers with its own geometry (the tests
// above cannot tell, since a kind's tests only compare its functions with each other).
TEST(ShapeKinds, EachKindAnswersWithItsOwnGeometry) {
    WorldShape box;
    box.kind = WorldShape::Kind::Box;
    box.halfExtents = Vec3(0.5f);
    WorldShape sphere;
    sphere.kind = WorldShape::Kind::Sphere;
    sphere.radius = 0.5f;
    WorldShape capsule;
    capsule.kind = WorldShape::Kind::Capsule;
    capsule.radius = 0.25f;
    capsule.segA = {0, -0.5f, 0};
    capsule.segB = {0, 0.5f, 0};
    // No two kinds share the same column of answers, so swapped entries fail. The corner is 0.78
    // from the origin, outside the sphere's 0.5; the last point is 0.2 above segB, within the
    // capsule's 0.25.
    const struct {
        Vec3 point;
        bool inBox, inSphere, inCapsule;
    } cases[] = {
        {{0.45f, 0.45f, 0.45f}, true, false, false}, // a corner of the box
        {{0.48f, 0.0f, 0.0f}, true, true, false},    // beside the capsule
        {{0.0f, 0.7f, 0.0f}, false, false, true},    // the capsule's top
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Contains(box, c.point), c.inBox) << "box";
        EXPECT_EQ(Contains(sphere, c.point), c.inSphere) << "sphere";
        EXPECT_EQ(Contains(capsule, c.point), c.inCapsule) << "capsule";
    }
}

} // namespace
} // namespace pa::detail
