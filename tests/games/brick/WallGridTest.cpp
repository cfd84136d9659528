// Wall grid: places, names, level bricks, the house frame, the roof corners and wall archiving.
#include "games/brick/WallGrid.h"

#include "engine/core/World.h"
#include "games/brick/Brick.h"
#include "games/brick/BrickData.h"
#include "games/brick/BricksHolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <set>

namespace Brick {
namespace {

constexpr float kEps = 1e-5f;

void ExpectNear(const pa::Vec3& a, const pa::Vec3& b) {
    // The axes are compared one by one so that a failure says which of them is off.
    EXPECT_NEAR(a.x, b.x, kEps) << "x";
    EXPECT_NEAR(a.y, b.y, kEps) << "y";
    EXPECT_NEAR(a.z, b.z, kEps) << "z";
}

// A brick kind made in code: a template whose prototype carries a Brick component.
struct Kind {
    // Owns the template, while data.prefab only points at it. A Kind must therefore live as long
    // as bricks are cloned from its data.
    std::unique_ptr<pa::Template> tmpl;
    BrickData data;
    Kind(pa::World& w, const char* name) {
        // The prototype is made in the dormant scene, which keeps it out of the active scene where
        // the walls under test stand.
        pa::SceneObject& root = w.CreateUnborn(name, nullptr, &w.DormantScene());
        root.AddComponent<Brick>();
        tmpl = std::make_unique<pa::Template>(std::string("templates/test/") + name, root);
        data.prefab.asset = tmpl.get();
    }
};

struct WallGrid : ::testing::Test {
    // Members are built in this order and destroyed in reverse. The world must come first because
    // the kind and the holder are both created in it.
    pa::test::TestWorld w;
    Kind red{w.world(), "Red"};
    pa::SceneObject& holder = w->CreateObject("Holder");
    WallGrid() { holder.AddComponent<BricksHolder>(); }
};

TEST_F(WallGrid, LevelBricksOfASparseRowStandOnTheirOwnColumns) {
    holder.transform().SetPosition({10.0f, 1.0f, 0.0f});
    std::set<std::string> names;
    // The gap at 4 shows whether a brick takes its position from its column number or from its
    // order in the row.
    for (int column : {2, 3, 5}) {
        Brick* b = CreateLevelBrick(w.world(), red.data, holder, 3, column, 1.5f, 0.8f);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Row, 3);
        EXPECT_EQ(b->Column, column);
        EXPECT_EQ(b->Data.get(), &red.data);
        EXPECT_TRUE(b->isLevelBrick());
        EXPECT_EQ(b->object().parent(), &holder);
        // For column 5 in row 3 this is x = 5 * 1.5 = 7.5 and y = 3 * 0.8 = 2.4. The holder stands
        // away from the origin, so a position set in world space would not match.
        ExpectNear(b->transform().localPosition(), {column * 1.5f, 3 * 0.8f, 0.0f});
        // A result of 0 from rfind with start 0 means that the name begins with the prefix.
        EXPECT_EQ(b->object().name().rfind("_lb", 0), 0u) << b->object().name();
        names.insert(b->object().name());
    }
    EXPECT_EQ(holder.childCount(), 3);
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(WallGrid, BrickNamesSkipNumbersAlreadyInTheScene) {
    // A world with the same seed draws the same first number: occupy it.
    pa::World twin(1);
    const std::string first = UniqueBrickName(twin, twin.ActiveScene(), kLevelBrickPrefix);
    // The occupied name sits on a child object, so the search for free names has to look below the
    // roots of the scene.
    pa::SceneObject& taken = w->CreateObject("Wall");
    w->CreateObject(first, &taken);
    const std::string name = UniqueBrickName(w.world(), w->ActiveScene(), kLevelBrickPrefix);
    EXPECT_NE(name, first);
    EXPECT_EQ(name.rfind("_lb", 0), 0u);
    // Cuts off the three characters of "_lb" to get the number, which must lie from 1 up to but
    // not including kBrickNumberEnd.
    const int number = std::stoi(name.substr(3));
    EXPECT_GE(number, 1);
    EXPECT_LT(number, kBrickNumberEnd);
}

TEST_F(WallGrid, HouseFrameAndRoofCornersForAFrameOfFour) {
    pa::SceneObject& rotator = w->CreateObject("Rotator");
    pa::SceneObject& house = w->CreateObject("House", &rotator);
    for (int i = 0; i < 4; ++i)
        w->CreateObject("Side" + std::to_string(i), &house);
    LayoutHouseFrame(house, rotator, 4.0f, 0.75f);
    // The rotator stands at the middle of the frame, 4 / 2 = 2 on both axes. The house is shifted
    // back by the same amount, so its corner stays at the world origin and it turns about its
    // centre.
    ExpectNear(rotator.transform().position(), {2.0f, 0.0f, 2.0f});
    ExpectNear(house.transform().localPosition(), {-2.0f, 0.75f, -2.0f});
    // Sides are set in by 0.15 from the frame's edge, so the far ones stand at 4 - 0.15 = 3.85.
    const pa::Vec3 sides[4] = {{0.15f, 0, 0}, {0, 0, 3.85f}, {3.85f, 0, 4}, {4, 0, 0.15f}};
    for (int i = 0; i < 4; ++i)
        ExpectNear(house.child(i)->transform().localPosition(), sides[i]);

    pa::SceneObject& roof = w->CreateObject("Roof");
    // The roof is lowered so that the corners, expected at height 0 in world space, can only match
    // if the bones are placed in world and not in local coordinates.
    roof.transform().SetPosition({0.0f, -5.0f, 0.0f});
    pa::SceneObject& bones = w->CreateObject("Bones", &roof);
    for (int i = 0; i < 4; ++i)
        w->CreateObject("Bone" + std::to_string(i), &bones);
    PlaceRoofBones(bones, 4.0f);
    // Each corner lies half the frame plus 0.5 from the centre: 4 / 2 + 0.5 = 2.5.
    const pa::Vec3 corners[4] = {
        {2.5f, 0, -2.5f}, {-2.5f, 0, -2.5f}, {2.5f, 0, 2.5f}, {-2.5f, 0, 2.5f}};
    for (int i = 0; i < 4; ++i)
        ExpectNear(bones.child(i)->transform().position(), corners[i]);
}

TEST_F(WallGrid, ArchivingCopiesEverythingUnderTheHolderOntoTheSideAndEmptiesIt) {
    pa::SceneObject& side = w->CreateObject("Side");
    side.transform().SetPosition({0.15f, 1.0f, 0.0f});
    // The side is turned so that the zero local angles checked below mean that the copy follows
    // the side and does not keep the holder's orientation.
    side.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    holder.transform().SetPosition({0.0f, 2.0f, 0.0f});
    Brick* ghost = CreateLevelBrick(w.world(), red.data, holder, 0, 1, 1.0f, 1.0f);
    pa::SceneObject& built =
        CloneOnGrid(w.world(), red.data.prefab, holder, {0.0f, 0.0f, 0.0f}, kPlayerBrickPrefix);
    ASSERT_NE(ghost, nullptr);

    pa::SceneObject& copy = ArchiveWall(w.world(), holder, side, {0.5f, 0.0f, 0.0f});
    EXPECT_EQ(copy.parent(), &side);
    ExpectNear(copy.transform().localPosition(), {0.5f, 0.0f, 0.0f});
    ExpectNear(copy.transform().localEulerAngles(), {0.0f, 0.0f, 0.0f});
    // The unfilled place is copied along with the built brick, so a skipped pixel stays visible in
    // the archived wall.
    ASSERT_EQ(copy.childCount(), 2);
    EXPECT_NE(copy.FindChild(ghost->object().name()), nullptr);
    EXPECT_NE(copy.FindChild(built.name()), nullptr);
    // The copied ghost is no place to fill of the next wall.
    EXPECT_FALSE(copy.FindChild(ghost->object().name())->GetComponent<Brick>()->isLevelBrick());
    // The originals leave the holder only when the frame runs. The copy must not share their fate,
    // so its children are counted again afterwards.
    w.Frame();
    EXPECT_EQ(holder.childCount(), 0);
    EXPECT_EQ(copy.childCount(), 2);
}

TEST_F(WallGrid, ArchivingLeavesOutABrickAlreadyOnItsWayOut) {
    // A brick dropped on a rock vanishes in the same step that may finish the wall.
    pa::SceneObject& side = w->CreateObject("Side");
    pa::SceneObject& built =
        CloneOnGrid(w.world(), red.data.prefab, holder, {0.0f, 0.0f, 0.0f}, kPlayerBrickPrefix);
    pa::SceneObject& vanishing =
        CloneOnGrid(w.world(), red.data.prefab, holder, {1.0f, 0.0f, 0.0f}, kPlayerBrickPrefix);
    // The names are kept as strings because the objects themselves are gone by the time the copy
    // is searched.
    const std::string builtName = built.name();
    const std::string vanishingName = vanishing.name();
    // Destroying only marks the brick, which is still a child of the holder when ArchiveWall runs.
    // Copied without a check, it would come back as a lasting brick in the archive.
    w->Destroy(vanishing);

    pa::SceneObject& copy = ArchiveWall(w.world(), holder, side, {0.0f, 0.0f, 0.0f});
    w.Frame();
    ASSERT_EQ(copy.childCount(), 1);
    EXPECT_NE(copy.FindChild(builtName), nullptr);
    EXPECT_EQ(copy.FindChild(vanishingName), nullptr);
}

} // namespace
} // namespace Brick
