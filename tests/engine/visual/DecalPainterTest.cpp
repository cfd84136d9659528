// Decal stamps: kept on the nearest target in its own space, previews replace each other.
#include "engine/visual/DecalPainter.h"

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// Two possible targets far apart, a cloth at (0, 1, 0) and a wall at (10, 0, 0), and a painter on
// a third object. Tests paint near the cloth, so it is the expected target as long as it is alive.
struct DecalFixture : ::testing::Test {
    void SetUp() override {
        near = &w->CreateObject("cloth");
        far = &w->CreateObject("wall");
        near->transform().SetPosition({0, 1, 0});
        far->transform().SetPosition({10, 0, 0});
        painter = &w->CreateObject("gate").AddComponent<DecalPainter>();
        painter->SetTargets({near->ref(), far->ref()});
        painter->SetSize({0.5f, 0.25f});
    }
    test::TestWorld w;
    SceneObject* near = nullptr;
    SceneObject* far = nullptr;
    DecalPainter* painter = nullptr;
};

TEST_F(DecalFixture, AStampRidesOnTheNearestTarget) {
    const Quat down = AngleAxis(90.0f, kRight); // forward points at -y
    // The point is about 0.36 from the cloth and 9.85 from the wall. After the rotation come the
    // preview flag, priority, opacity and seed.
    const DecalStamp& stamp = painter->Paint({0.2f, 1.0f, 0.3f}, down, false, 0, 1.0f, 0);
    EXPECT_EQ(stamp.target.get(), near);
    EXPECT_EQ(stamp.size, Vec2(0.5f, 0.25f));
    ASSERT_EQ(painter->stamps().size(), 1u);

    // The cloth runs on and turns; the stamp stays where it was painted on it.
    near->transform().SetPosition({0, 1, 5});
    // The stamp sits at (0.2, 0, 0.3) in the cloth's space. A quarter turn about the up axis makes
    // that (0.3, 0, -0.2), and adding the new position gives (0.3, 1, 4.8).
    near->transform().SetRotation(AngleAxis(90.0f, kUp));
    const DecalStamp& kept = painter->stamps()[0];
    Vec3 world = near->transform().TransformPoint(kept.position);
    EXPECT_NEAR(glm::distance(world, Vec3(0.3f, 1.0f, 5.0f - 0.2f)), 0.0f, 1e-4f);
    // The stored rotation is relative to the target, so the target's rotation has to be applied on
    // top of it.
    Vec3 forward = near->transform().rotation() * kept.rotation * kForward;
    EXPECT_NEAR(forward.y, -1.0f, 1e-4f) << "still projected straight down";
}

TEST_F(DecalFixture, PreviewsReplaceEachOtherAndFinalStampsAddUp) {
    painter->Paint({0, 1, 0}, Quat(1, 0, 0, 0), true);
    painter->Paint({0, 1, 0.1f}, Quat(1, 0, 0, 0), true);
    // The second preview has replaced the first by now. Final stamps leave that preview in place
    // at index 0, so this one is found at index 1.
    painter->Paint({0, 1, 0.2f}, Quat(1, 0, 0, 0), false, 2, 0.5f, 7);
    painter->Paint({0, 1, 0.3f}, Quat(1, 0, 0, 0), false);
    ASSERT_EQ(painter->stamps().size(), 3u);
    int previews = 0;
    for (const DecalStamp& s : painter->stamps())
        previews += s.preview ? 1 : 0;
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(painter->stamps()[1].priority, 2);
    EXPECT_EQ(painter->stamps()[1].opacity, 0.5f);
    EXPECT_EQ(painter->stamps()[1].seed, 7);
}

TEST_F(DecalFixture, WithoutALiveTargetTheStampStaysInTheWorld) {
    // One target is destroyed and the other inactive, and neither may take the stamp. Its position
    // then stays in world coordinates.
    w->DestroyImmediate(*near);
    far->SetActive(false);
    const DecalStamp& stamp = painter->Paint({1, 2, 3}, Quat(1, 0, 0, 0));
    EXPECT_FALSE(stamp.target);
    EXPECT_EQ(stamp.position, Vec3(1, 2, 3));
}

} // namespace
} // namespace pa
