// Punches and shakes: they swing about the start and end exactly on it.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace pa {
namespace {

// Plays punch and shake tweens in small test worlds, one frame at a time, and checks where the
// transform stands after each step. A table of factories drives the shared test that each kind
// leaves its start value and returns to it on the frame its duration runs out. The later tests
// sample a single property per frame: the extremes of a punch, or a whole shake path collected by
// ShakePath. Each run builds its own world, so frame counts begin again and the seed passed in
// decides a shake's path.
enum class Channel { Position, Scale, Rotation };

// The channel's value as a vector of offsets from a start value: positions and scales as they
// are, rotations as the angle of the turn from the start, in degrees, per axis of the turn.
Vec3 Read(const Transform& t, Channel c) {
    switch (c) {
    case Channel::Position:
        return t.localPosition();
    case Channel::Scale:
        return t.localScale();
    case Channel::Rotation: {
        const Quat q = t.localRotation();
        return glm::degrees(glm::eulerAngles(q)); // small angles: close to the Euler offset
    }
    }
    // Reached only when c holds none of the named channels, since each case above returns.
    return {};
}

// The values differ from axis to axis, so a tween that came back to zero position or unit scale,
// or mixed up two axes, fails the final comparison.
void Place(Transform& t) {
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1.5f, 2});
    t.SetLocalEulerAngles({10, 20, 30});
}

// One row of the table: make starts the tween on the transform it is given, and channel tells the
// test which value to watch for movement.
struct PunchCase {
    const char* name;
    Channel channel;
    std::function<Tween(Transform&)> make;
};

// Every duration here is 0.1 s, which is 6 frames of 1/60 s. The test's loop of five frames plus
// one more depends on that, so a row with another length would break its completion check.
const PunchCase kPunches[] = {
    {"position", Channel::Position,
     [](Transform& t) {
         return Tween::PunchPosition(t, {0, 1, 0}, 0.1f, 2, 1.0f);
     }},
    {"scale", Channel::Scale,
     [](Transform& t) {
         return Tween::PunchScale(t, {0.5f, 0.5f, 0}, 0.1f, 2, 0.5f);
     }},
    {"rotation", Channel::Rotation,
     [](Transform& t) {
         return Tween::PunchRotation(t, {0, 0, 20}, 0.1f, 2, 1.0f);
     }},
    {"shake position", Channel::Position,
     [](Transform& t) { return Tween::ShakePosition(t, 0.1f, 0.1f, 1, 90.0f, true, false); }},
    {"shake scale", Channel::Scale,
     [](Transform& t) { return Tween::ShakeScale(t, 0.5f, 0.1f, 5, 90.0f, true); }},
    {"shake rotation", Channel::Rotation,
     [](Transform& t) {
         return Tween::ShakeRotation(t, Vec3{0, 0, 15}, 0.1f, 10, 90.0f, false);
     }},
};

TEST(TweenPunchShake, EveryKindSwingsAndEndsExactlyAtTheStart) {
    for (const PunchCase& c : kPunches) {
        // A new world per case restarts frameCount, which is why each case can expect completion
        // in frame 6.
        test::TestWorld w;
        Transform& t = w->CreateObject("o").transform();
        Place(t);
        const Vec3 position = t.localPosition();
        const Vec3 scale = t.localScale();
        const Quat rotation = t.localRotation();
        const Vec3 start = Read(t, c.channel);

        // No frame has the number -1, so the value doubles as "not completed yet".
        std::int64_t completedAt = -1;
        c.make(t).OnComplete(w.world(), [&] { completedAt = w->time().frameCount; });
        float farthest = 0.0f;
        for (int i = 0; i < 5; ++i) {
            w.Frame();
            // The start reading is subtracted here, so the distance counts from the placed values,
            // whichever channel is read.
            farthest = std::max(farthest, glm::length(Read(t, c.channel) - start));
        }
        EXPECT_GT(farthest, 1e-3f) << c.name << " never moved";
        EXPECT_EQ(completedAt, -1) << c.name;
        w.Frame(); // 0.1 s
        EXPECT_EQ(completedAt, 6) << c.name;
        // All three properties are compared, not just the animated one, so a tween that disturbs a
        // neighbouring property fails too.
        EXPECT_EQ(t.localPosition(), position) << c.name;
        EXPECT_EQ(t.localScale(), scale) << c.name;
        // A quaternion and its negative are the same orientation, so the dot product of equal
        // rotations may be 1 or -1; the absolute value accepts both.
        EXPECT_NEAR(std::fabs(glm::dot(t.localRotation(), rotation)), 1.0f, 1e-6f) << c.name;
        // Rotations are left to the tolerant check above, because an exact comparison of Euler
        // angles would trip over rounding.
        if (c.channel != Channel::Rotation) {
            EXPECT_EQ(Read(t, c.channel), start) << c.name;
        }
    }
}

TEST(TweenPunchShake, PunchGoesOutTowardsStrengthThenSpringsPastTheStart) {
    test::TestWorld w;
    Transform& t = w->CreateObject("dot").transform();
    Tween::PunchPosition(t, {0, 1, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    float high = 0.0f, low = 0.0f;
    // 60 frames cover the whole duration of 1 s, so both extremes are seen.
    for (int i = 0; i < 60; ++i) {
        w.Frame();
        // An axis with zero strength must stay at exactly zero, with no tolerance.
        EXPECT_EQ(t.localPosition().x, 0.0f);
        EXPECT_EQ(t.localPosition().z, 0.0f);
        high = std::max(high, t.localPosition().y);
        low = std::min(low, t.localPosition().y);
    }
    // The curve is seen only once per frame, so the highest sample may fall slightly short of the
    // true peak.
    EXPECT_NEAR(high, 1.0f, 0.02f) << "the first swing reaches the full strength";
    EXPECT_LT(low, -0.5f) << "elasticity 1 swings to the other side";
    EXPECT_GT(low, -1.0f) << "later swings are smaller";

    // Without elasticity it never crosses to the other side.
    Transform& stiff = w->CreateObject("stiff").transform();
    Tween::PunchPosition(stiff, {0, 1, 0}, 1.0f, 2, 0.0f);
    for (int i = 0; i < 60; ++i) {
        w.Frame();
        EXPECT_GE(stiff.localPosition().y, 0.0f);
    }
}

// Positions of a shake, frame by frame, in a world of the given seed.
std::vector<Vec3> ShakePath(std::uint64_t seed, bool fadeOut, bool snapping, Vec3 strength,
                            float randomness = 90.0f) {
    test::TestWorld w(seed);
    Transform& t = w->CreateObject("o").transform();
    // A start away from the origin shows that the shake is added to the start value instead of
    // replacing it.
    t.SetLocalPosition({5, 5, 5});
    Tween::ShakePosition(t, strength, 1.0f, 10, randomness, fadeOut, snapping)
        .SetEase(Ease::Linear);
    std::vector<Vec3> path;
    // path[i] holds the offset after frame i + 1, so path[5] belongs to 0.1 s and path[59] to the
    // end of the tween.
    for (int i = 0; i < 60; ++i) {
        w.Frame();
        path.push_back(t.localPosition() - Vec3(5, 5, 5));
    }
    return path;
}

TEST(TweenPunchShake, ShakeStaysWithinStrengthPerAxis) {
    const Vec3 strength{0.5f, 0.2f, 0.0f};
    const std::vector<Vec3> path = ShakePath(7, true, false, strength);
    float farthest = 0.0f;
    for (const Vec3& p : path) {
        // The slack covers the rounding from adding an offset to 5 and subtracting 5 again.
        EXPECT_LE(std::fabs(p.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(p.y), strength.y + 1e-5f);
        EXPECT_EQ(p.z, 0.0f) << "no strength on z";
        farthest = std::max(farthest, glm::length(p));
    }
    EXPECT_GT(farthest, 0.05f);
    EXPECT_EQ(path.back(), Vec3(0.0f));
}

TEST(TweenPunchShake, FadingShrinksTheOffsetsTowardsTheEnd) {
    // Looks at the entries from "from" up to but not including "to". The range 45 to 55 stops
    // short of the last frames, because even a steady shake is back at its start at the end.
    const auto largest = [](const std::vector<Vec3>& path, std::size_t from, std::size_t to) {
        float m = 0.0f;
        for (std::size_t i = from; i < to; ++i)
            m = std::max(m, glm::length(path[i]));
        return m;
    };
    // Seed and strength are the same for both paths, so the fade flag is the only difference
    // between them.
    const std::vector<Vec3> fading = ShakePath(7, true, false, Vec3(1.0f));
    const std::vector<Vec3> steady = ShakePath(7, false, false, Vec3(1.0f));
    EXPECT_GT(largest(fading, 0, 15), 0.5f);
    EXPECT_LT(largest(fading, 45, 55), 0.4f);
    EXPECT_GT(largest(steady, 45, 55), 0.5f);
}

TEST(TweenPunchShake, ShakeSwingsBackAndForthWithoutRandomness) {
    // With randomness 0 every offset points opposite the one before.
    const std::vector<Vec3> path = ShakePath(3, false, false, Vec3(1.0f), 0.0f);
    const Vec3 first = path[5]; // frame 6: the first offset at 1/11 s is just past
    // Entry 10 is frame 11, at 0.183 s, just past the second offset at 2/11 s = 0.182 s.
    const Vec3 second = path[10];
    EXPECT_LT(glm::dot(first, second), 0.0f);
}

TEST(TweenPunchShake, ShakeDrawsFromTheWorldsRandomSource) {
    const Vec3 strength(1.0f);
    // Each call builds its own world, so equal paths can only come from the equal seeds; the
    // comparison is exact, float by float.
    EXPECT_EQ(ShakePath(11, true, false, strength), ShakePath(11, true, false, strength));
    EXPECT_NE(ShakePath(11, true, false, strength), ShakePath(12, true, false, strength));
}

TEST(TweenPunchShake, SnappingShakesToWholeUnits) {
    // ShakePath starts at whole coordinates, so a whole position gives a whole offset as well.
    for (const Vec3& p : ShakePath(5, false, true, Vec3(3.0f))) {
        EXPECT_EQ(p, glm::round(p));
    }
}

TEST(TweenPunchShake, RepeatedShakeEndsAtTheStart) {
    // The wall builder shakes a brick's scale 30 times over.
    test::TestWorld w;
    Transform& t = w->CreateObject("brick").transform();
    int done = 0;
    // 30 loops of 0.1 s last 3 s. The completion belongs to the whole run: after 2.9 s, with 29
    // loops behind it, it must not have fired once.
    Tween::ShakeScale(t, 0.1f, 0.1f, 10, 90.0f, true).SetLoops(30).OnComplete(w.world(), [&] {
        ++done;
    });
    w.RunFor(2.9f);
    EXPECT_EQ(done, 0);
    w.RunFor(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t.localScale(), Vec3(1.0f));
}

} // namespace
} // namespace pa
