// The classic wall on its shipped houses, played with Space and taps.
#include "engine/assets/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/GM.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/games/brick/BrickPlay.h"

#include <gtest/gtest.h>

namespace Brick::test {
namespace {

// Holds the bricks of the wall being built: the landed ones and the one still sliding. FindFirst
// is dereferenced unchecked, so the scene must contain a BricksHolder.
pa::SceneObject& Holder(BrickPlay& play) {
    return play.world().FindFirst<BricksHolder>()->object();
}

// True while a Space press would land a brick on a place that is not a rock. The three movement
// flags must all be set and the game not finished; a missing place or a place without Data counts
// as not free, and the null checks come before IsObs is read.
bool OverFreePlace(GM& gm) {
    const Brick* place = gm.currentLevelBrick();
    return !gm.m_isGameFinished && gm.m_canPickBrick && gm.m_cameraCanMove && gm.m_isMoveToNext &&
           place && place->Data && !place->Data->IsObs;
}

// Drops the sliding brick on every free place until the roof is on.
bool BuildHouse(BrickPlay& play, float maxSeconds = 120.0f) {
    GM* gm = play.classic();
    // At 60 frames a second, 120 seconds give about 7200 passes. A pass that presses Space steps
    // two frames, so the game time played can run past maxSeconds.
    const int frames = static_cast<int>(maxSeconds / BrickPlay::kFrame);
    for (int i = 0; i < frames && play.LogCount("Full Finish") == 0; ++i) {
        if (OverFreePlace(*gm))
            play.PressKey(pa::Key::Space);
        else
            play.Frame();
    }
    // The loop also ends when its passes run out, so the log is read again to tell a roofed house
    // from a timeout.
    return play.LogCount("Full Finish") > 0;
}

// Drops the sliding brick wherever drop(place) says, rocks included, until the roof is on;
// counts the drops in drops when given.
bool BuildHouseWhere(BrickPlay& play, const std::function<bool(const Brick&)>& drop,
                     float maxSeconds = 120.0f, int* drops = nullptr) {
    GM* gm = play.classic();
    const int frames = static_cast<int>(maxSeconds / BrickPlay::kFrame);
    for (int i = 0; i < frames && play.LogCount("Full Finish") == 0; ++i) {
        const Brick* place = gm->currentLevelBrick();
        // The same gate as OverFreePlace but without the rock test, which is left to drop. Calling
        // drop last means it sees a non-null place and is asked only when a press can act.
        if (!gm->m_isGameFinished && gm->m_canPickBrick && gm->m_cameraCanMove &&
            gm->m_isMoveToNext && place && drop(*place)) {
            play.PressKey(pa::Key::Space);
            if (drops) ++*drops;
        } else {
            play.Frame();
        }
    }
    return play.LogCount("Full Finish") > 0;
}

// Counts direct children by the start of their name: "_lb" for the places of the wall, "_b" for
// the player's bricks. rfind with position 0 matches at the start alone, and "_lb" does not start
// with "_b", so no child falls into both counts.
int CountBricks(const pa::SceneObject& wall, bool places) {
    int n = 0;
    for (const pa::SceneObject* c : wall.children()) {
        if (c->name().rfind(places ? "_lb" : "_b", 0) == 0) ++n;
    }
    return n;
}

TEST(ClassicWall, AHouseBuiltToTheRoofLogsFullFinishAndOffersTheNextHouse) {
    BrickPlay play("brick-classic");
    ASSERT_TRUE(BuildHouse(play)) << play.LogText();
    EXPECT_EQ(play.LogCount("OBS!!"), 0);
    GM* gm = play.classic();
    EXPECT_EQ(gm->houseIndex(), 1);
    // Every place of the 4 x 3 wall was filled and the wall sits on side 0.
    pa::SceneObject* house = play.world().FindObject("House");
    ASSERT_EQ(house->child(0)->childCount(), 1);
    EXPECT_EQ(CountBricks(*house->child(0)->child(0), false), 12);
    // A filled place leaves the wall, so a complete wall has twelve bricks and no "_lb" child
    // left.
    EXPECT_EQ(CountBricks(*house->child(0)->child(0), true), 0);
    EXPECT_EQ(Holder(play).childCount(), 0);
    // The roof went onto the house rotator, on top of the walls.
    pa::SceneObject* roof = play.world().FindObject("Roof");
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->parent(), play.world().FindObject("House Rotator"));
    // Three rows of 0.5 plus 0.5 put the roof at 2.0.
    EXPECT_NEAR(roof->transform().localPosition().y, 0.5f * 3 + 0.5f, 1e-4f);
    // The roof's corners stand around the frame.
    const pa::SceneObject* bones = roof->FindChild("Bones");
    EXPECT_NEAR(std::abs(bones->child(0)->transform().localPosition().x), 2.5f, 1e-4f);
    EXPECT_NEAR(bones->child(0)->transform().localPosition().y, 0.0f, 1e-4f);

    pa::SceneObject* finished = play.world().FindObject("Finished");
    ASSERT_NE(finished, nullptr);
    play.Frames(2);
    pa::Button* next = finished->FindChild("Box")->FindChild("Next")->GetComponent<pa::Button>();
    play.Tap(BrickPlay::ScreenOf(*next));
    play.Frames(2);
    // The build index counts from 0 and the stored level from 1, so the second house is index 1
    // and level 2.
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), 1);
    EXPECT_EQ(play.StoredLevel(), 2) << "the house reached is remembered";
}

TEST(ClassicWall, ATapOutsideTheUiDropsTheBrick) {
    BrickPlay play("brick-classic");
    GM* gm = play.classic();
    ASSERT_TRUE(play.RunUntil([&] { return OverFreePlace(*gm); }, 5.0f));
    play.Tap({270.0f, 400.0f});
    play.Frames(10);
    EXPECT_EQ(CountBricks(Holder(play), false), 2) << "one landed, the next one sliding";
    // The drop filled column 0, and the next brick is already meant for column 1.
    EXPECT_EQ(gm->m_currentColumn, 1);
}

TEST(ClassicWall, ABrickDroppedOnARockVanishesAndTheNextOneIsLockedForASecond) {
    // House 2: a rock at row 1, column 2.
    BrickPlay play("brick-classic", "House2");
    GM* gm = play.classic();
    // Fill row 0 and row 1 up to the rock, then drop on the rock.
    const int frames = static_cast<int>(60.0f / BrickPlay::kFrame);
    for (int i = 0; i < frames; ++i) {
        const Brick* place = gm->currentLevelBrick();
        // Tested before any drop: OverFreePlace is false over a rock, so without this break the
        // brick would slide on past it. Waiting for both flags makes the next Space press count as
        // a drop.
        if (place && place->Row == 1 && place->Column == 2 && gm->m_canPickBrick &&
            gm->m_cameraCanMove)
            break;
        if (OverFreePlace(*gm))
            play.PressKey(pa::Key::Space);
        else
            play.Frame();
    }
    ASSERT_TRUE(gm->currentLevelBrick() && gm->currentLevelBrick()->Data->IsObs);
    // Kept as an address to compare by identity later, which shows that the same rock object is
    // still there and not a new one in its place.
    pa::SceneObject* rock = &gm->currentLevelBrick()->object();
    play.PressKey(pa::Key::Space);
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("OBS!!") == 1; }, 1.0f));
    // The next brick is sliding again once m_cameraCanMove returns, while m_canPickBrick stays
    // false: that pair of values is the locked state checked below.
    ASSERT_TRUE(play.RunUntil([&] { return gm->m_cameraCanMove; }, 1.0f));
    EXPECT_NE(gm->currentLevelBrick(), nullptr);
    EXPECT_EQ(gm->currentLevelBrick() ? &gm->currentLevelBrick()->object() : nullptr, rock)
        << "the rock stays";
    // The column counter has moved on from 2 to 3 although the current level brick is still the
    // rock just hit.
    EXPECT_EQ(gm->m_currentColumn, 3);
    EXPECT_FALSE(gm->m_canPickBrick);
    // The locked brick shakes its scale.
    pa::SceneObject* locked = gm->currentBrick();
    ASSERT_NE(locked, nullptr);
    float deviation = 0.0f;
    // Half a second of frames, well inside the one-second lock, so m_canPickBrick must still be
    // false afterwards. The largest distance from the resting scale of 0.48 is kept, since a
    // single frame could catch the shake at its midpoint.
    for (int i = 0; i < 30; ++i) {
        play.Frame();
        deviation = std::max(deviation, std::abs(locked->transform().localScale().y - 0.48f));
    }
    EXPECT_GT(deviation, 0.01f);
    EXPECT_FALSE(gm->m_canPickBrick);
    const int bricks = CountBricks(Holder(play), false);
    play.PressKey(pa::Key::Space);
    EXPECT_TRUE(gm->m_cameraCanMove) << "no drop while locked: the brick still slides";
    play.Frames(10);
    EXPECT_EQ(CountBricks(Holder(play), false), bricks);
    // 30 frames of shaking, two for the key and ten more have used about 0.7 seconds of the lock,
    // so one further second is enough for it to end.
    ASSERT_TRUE(play.RunUntil([&] { return gm->m_canPickBrick; }, 1.0f));
    EXPECT_EQ(play.LogCount("ActivePickBrick"), 1);
}

// No key is pressed in this test, so the wall ends purely by the brick sliding past all of its
// places.
TEST(ClassicWall, RowsPassedWithoutADropStayEmptyAndTheLastOneEndsTheWall) {
    BrickPlay play("brick-classic");
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("GameOver--") == 1; }, 60.0f));
    // Three rows have two changes between them; the end of the last row ends the wall instead.
    EXPECT_EQ(play.LogCount("Next Row"), 2);
    // LogCount matches parts of lines, and "Full Finish" contains "Finish" too, so this count of 1
    // holds only before the roof is on. In the same way "GameOver--null" is also counted as
    // "GameOver--".
    EXPECT_EQ(play.LogCount("Finish"), 1);
    EXPECT_EQ(play.LogCount("GameOver--null"), 1) << "the sliding brick is removed";
    pa::SceneObject* house = play.world().FindObject("House");
    ASSERT_EQ(house->child(0)->childCount(), 1);
    EXPECT_EQ(CountBricks(*house->child(0)->child(0), true), 12);
    EXPECT_EQ(CountBricks(*house->child(0)->child(0), false), 0);
    // The places left on the house are out of the moving brick's ray: the next wall, turned
    // beside this one, must not take them for its own.
    auto& physics = play.world().Service<pa::Physics>();
    for (const pa::SceneObject* place : house->child(0)->child(0)->children()) {
        // The ray starts 0.8 above the place and is 1.0 long, so it reaches 0.2 below the place's
        // position and would hit a collider still on the level brick layer.
        const pa::Vec3 above = place->transform().position() + pa::kUp * 0.8f;
        EXPECT_TRUE(physics.RaycastAll(above, -pa::kUp, 1.0f, kLevelBrickMask).empty())
            << place->name();
    }
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("Full Finish") == 1; }, 10.0f));
}

TEST(ClassicWall, ADropJustAfterSlidingPastARockAtARowsEndLandsOnTheNewRow) {
    // House 3: row 1 ends with a rock. The brick slides past every place of rows 0 and 1; a
    // drop right after it reaches row 2 builds there, not "on the rock" of the row below.
    BrickPlay play("brick-classic", "House3");
    GM* gm = play.classic();
    // Places are stored row by row, so 2 * columns - 1 is the last place of row 1: index 7 for a
    // wall four columns wide.
    ASSERT_TRUE(
        gm->levelBricks()[static_cast<std::size_t>(2 * gm->columns() - 1)].BrickData->IsObs);
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("Next Row") == 2; }, 30.0f));
    ASSERT_EQ(gm->m_currentRow, 2);
    // Pressed with no frame in between, since the case under test is the moment when the rock of
    // row 1 could still be taken for the current place.
    play.PressKey(pa::Key::Space);
    play.Frames(20);
    EXPECT_EQ(play.LogCount("OBS!!"), 0);
    EXPECT_EQ(CountBricks(Holder(play), false), 2) << "the dropped brick and the next one";
    EXPECT_EQ(gm->m_currentRow, 2);
    EXPECT_EQ(gm->m_currentColumn, 1);
}

TEST(ClassicWall, ThePreparedRowSlidesAtAThirdOfTheSpeedUntilADropOrOneSecondLater) {
    BrickPlay play("brick-classic");
    GM* gm = play.classic();
    const float tuned = 1.1f;
    ASSERT_TRUE(play.RunUntil([&] { return gm->currentBrick() != nullptr; }, 3.0f));
    play.Frame();
    EXPECT_FLOAT_EQ(gm->brickSpeed(), tuned / 3.0f);
    // 72 frames are 1.2 seconds, just past the second after which the full speed returns.
    play.Frames(72);
    EXPECT_FLOAT_EQ(gm->brickSpeed(), tuned);

    // The next row: slowed again, and a drop restores the speed at once.
    ASSERT_TRUE(play.RunUntil([&] {
        // The condition also plays: it presses Space, which steps frames of its own, and then
        // reads the row. The wait therefore stops as soon as row 1 begins, while the slow speed
        // still applies.
        if (OverFreePlace(*gm)) play.PressKey(pa::Key::Space);
        return gm->m_currentRow == 1;
    }));
    EXPECT_FLOAT_EQ(gm->brickSpeed(), tuned / 3.0f);
    ASSERT_TRUE(play.RunUntil([&] { return OverFreePlace(*gm); }, 1.0f));
    play.PressKey(pa::Key::Space);
    EXPECT_FLOAT_EQ(gm->brickSpeed(), tuned);
}

TEST(ClassicWall, TwoWallsTurnTheHouseAQuarterAndRaiseTheRoofOverBoth) {
    BrickPlay play("brick-classic", "House2");
    GM* gm = play.classic();
    pa::SceneObject* rotator = play.world().FindObject("House Rotator");
    ASSERT_TRUE(play.RunUntil(
        [&] {
            if (OverFreePlace(*gm)) play.PressKey(pa::Key::Space);
            // Row 0 is also true at the start of the first wall, so the house index is what tells
            // the second wall apart; the brick must exist before its start is checked.
            return gm->houseIndex() == 1 && gm->m_currentRow == 0 && gm->currentBrick();
        },
        90.0f));
    // The second wall starts from the first place of row 0 with the house turned.
    EXPECT_EQ(gm->m_currentColumn, 0);
    play.Frames(90);
    const pa::Vec3 e = rotator->transform().eulerAngles();
    // Euler angles read 270 for a quarter turn of -90 degrees. The 90 frames before this give the
    // turn 1.5 seconds to end.
    EXPECT_NEAR(e.y, 270.0f, 0.5f);
    ASSERT_TRUE(BuildHouse(play)) << play.LogText();
    EXPECT_EQ(gm->houseIndex(), 2);
    pa::SceneObject* roof = play.world().FindObject("Roof");
    // Four rows here: 0.5 * 4 + 0.5 = 2.5. The height follows the rows of one wall, not the number
    // of walls.
    EXPECT_NEAR(roof->transform().localPosition().y, 0.5f * 4 + 0.5f, 1e-4f);
    pa::SceneObject* house = play.world().FindObject("House");
    EXPECT_EQ(house->child(1)->childCount(), 1);
    EXPECT_EQ(house->child(2)->childCount(), 0);
}

TEST(ClassicWall, ARoofedHouseIsRatedByItsFilledPlacesAndARestartBeginsAtTheNextHouse) {
    struct Case {
        bool fillRowZero;
        const char* score;
        int stars;
    };
    // Skipping row 0 leaves its four places empty, so 12 - 4 = 8 places are filled and one star is
    // lost.
    for (const Case& c : {Case{true, "12 of 12 places", 3}, Case{false, "8 of 12 places", 2}}) {
        SCOPED_TRACE(c.score);
        pa::test::TempDir dir;
        // Each case gets a store of its own; with a shared one the second case would open at the
        // house the first had reached. The directory outlives both plays, and the inner block ends
        // the first play before the second opens the same file.
        const std::string prefs = (dir / "prefs.db").string();
        {
            BrickPlay play("brick-classic", "", 0, prefs);
            ASSERT_TRUE(BuildHouseWhere(
                play, [&](const Brick& place) { return c.fillRowZero || place.Row > 0; }));
            play.Frames(2);
            const pa::SceneObject* finished = play.world().FindObject("Finished");
            ASSERT_TRUE(finished && finished->activeInHierarchy());
            // The result box lies on a shade over the house.
            const pa::SceneObject* box = finished->FindChild("Box");
            EXPECT_EQ(box->FindChild("Score")->GetComponent<pa::Text>()->text(), c.score);
            const pa::SceneObject* stars = box->FindChild("Stars");
            ASSERT_EQ(stars->childCount(), 3);
            // A star that is earned has full alpha and the others less: with two stars, children 0
            // and 1 are opaque and child 2 is not.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(stars->child(i)->GetComponent<pa::Image>()->color().a == 1.0f,
                          i < c.stars)
                    << "star " << i + 1;
            EXPECT_FALSE(play.world().FindObject("Banner")->FindChild("Hint")->activeSelf())
                << "the in-play hint left on the result";
            EXPECT_EQ(play.StoredLevel(), 2) << "the house reached is remembered";
            // A tap on the panel leaves the tap marker hidden: it never covers "Roof on!".
            const pa::SceneObject* title = box->FindChild("Title");
            play.Tap(title->GetComponent<pa::RectTransform>()->ScreenRect().center());
            const pa::SceneObject* marker = play.world().FindObject("Tap Marker");
            ASSERT_NE(marker, nullptr);
            EXPECT_FLOAT_EQ(marker->GetComponent<pa::Image>()->color().a, 0.0f);
        }
        // No scene is named and level 0 stores nothing beforehand, so the house opened here comes
        // from the file the first play left.
        BrickPlay again("brick-classic", "", 0, prefs);
        EXPECT_EQ(again.world().Service<pa::SceneManager>().activeBuildIndex(), 1)
            << "a restart begins at House 1 again";
    }
}

TEST(ClassicWall, ABrickDroppedOnARockIsNotInTheArchivedWall) {
    // House 3 has rocks; every place gets a drop, rocks included.
    BrickPlay play("brick-classic", "House3");
    GM* gm = play.classic();
    int drops = 0;
    ASSERT_TRUE(BuildHouseWhere(
        play, [](const Brick&) { return true; }, 240.0f, &drops))
        << play.LogText();
    const int onRocks = play.LogCount("OBS!!");
    ASSERT_GT(onRocks, 0) << "no brick was dropped on a rock";

    const pa::SceneObject* house = play.world().FindObject("House");
    int archived = 0;
    for (int side = 0; side < gm->wallToBuildCount(); ++side) {
        const pa::SceneObject* wall = house->child(side)->FindChild("Bricks");
        ASSERT_NE(wall, nullptr) << "side " << side;
        archived += CountBricks(*wall, false);
        // No player brick stands where a rock is.
        for (const pa::SceneObject* c : wall->children()) {
            const Brick* rock = c->GetComponent<Brick>();
            // Leaves only the rocks of the wall: children without a Brick or without Data are
            // passed over before IsObstacle is asked.
            if (!rock || !rock->Data || !rock->Data->IsObstacle()) continue;
            for (const pa::SceneObject* other : wall->children()) {
                if (other->name().rfind("_b", 0) != 0) continue;
                // Both are children of the same wall, so local positions compare directly;
                // anything within 0.1 would be standing on the rock's own place.
                EXPECT_GT(glm::distance(other->transform().localPosition(),
                                        c->transform().localPosition()),
                          0.1f)
                    << "a brick dropped on the rock at row " << rock->Row << ", column "
                    << rock->Column << " stayed";
            }
        }
    }
    int bricksInScene = 0;
    for (const Brick* b : play.world().FindAll<Brick>())
        bricksInScene += b->object().name().rfind("_b", 0) == 0 ? 1 : 0;
    // Each counted drop either hit a rock and logged "OBS!!" or stayed in a wall, so the two
    // numbers must add up to all drops.
    EXPECT_EQ(archived, drops - onRocks) << "a brick dropped on a rock was archived";
    // The scene-wide count also covers bricks outside the archived walls, so a leftover under the
    // holder or elsewhere would make it larger.
    EXPECT_EQ(bricksInScene, archived) << "a dropped brick outlived its rock";
}

} // namespace
} // namespace Brick::test
