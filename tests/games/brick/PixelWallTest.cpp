// The pixel wall on its shipped scenes, played through taps on the colour buttons and the HUD.
#include "engine/assets/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/CamController.h"
#include "games/brick/GMPixel.h"
#include "tests/games/brick/BrickPlay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Brick::test {
namespace {

// A null object counts as inactive. So EXPECT_FALSE(Active(Find(...))) also holds when the name
// finds nothing, while EXPECT_TRUE needs the object to exist and to be shown.
bool Active(const pa::SceneObject* o) {
    return o && o->activeInHierarchy();
}

pa::SceneObject* Find(pa::World& w, const char* name) {
    return w.FindObject(name);
}

// The result of FindFirst is dereferenced at once, so the scene in play must contain a
// BricksHolder.
pa::SceneObject& Holder(BrickPlay& play) {
    return play.world().FindFirst<BricksHolder>()->object();
}

// The level brick at a place of the wall in play, or nullptr.
Brick* LevelBrickAt(BrickPlay& play, int row, int column) {
    for (pa::SceneObject* c : Holder(play).children()) {
        Brick* b = c->GetComponent<Brick>();
        // A place that has been filled may still hang under the holder until the frame has run.
        // The destroyPending check makes it count as gone from the moment of the drop.
        if (b && b->isLevelBrick() && !c->destroyPending() && b->Row == row && b->Column == column)
            return b;
    }
    return nullptr;
}

// Bricks under the holder that are built (not places, not the moving brick).
int BuiltBricks(BrickPlay& play) {
    int n = 0;
    for (pa::SceneObject* c : Holder(play).children()) {
        const Brick* b = c->GetComponent<Brick>();
        // Ghosts left by skipped places are level bricks and so stay out of the count. A skipped
        // place followed by one real drop gives 1, not 2.
        if (b && !b->isLevelBrick() && !b->ISTemp && !c->destroyPending()) ++n;
    }
    return n;
}

const pa::Text* LevelLabel(BrickPlay& play) {
    const pa::SceneObject* o = Find(play.world(), "Level Text");
    return o ? o->GetComponent<pa::Text>() : nullptr;
}

// Sets a field of the pixel manager the way a scene file does.
void SetField(GMPixel& gm, const char* json) {
    // The context carries neither an object lookup nor an asset database, so this suits plain
    // values such as a bool. A field that names an object or an asset needs the fuller context
    // that SetFields in RulesTest.cpp builds.
    pa::ReadContext ctx;
    ctx.file = "test";
    gm.type()->ReadFields(static_cast<pa::Component*>(&gm), nlohmann::json::parse(json), ctx);
}

TEST(PixelWall, ACleanFirstLevelRatesThreeStarsAndNextOpensTheSecond) {
    BrickPlay play("brick-pixel");
    ASSERT_TRUE(play.BuildPixelLevel(0)) << play.LogText();
    GMPixel* gm = play.pixel();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->m_wrongPixelsCount, 0);
    EXPECT_TRUE(Active(Find(play.world(), "Stars3")));
    EXPECT_FALSE(Active(Find(play.world(), "Stars2")));
    EXPECT_FALSE(Active(Find(play.world(), "Stars1")));
    EXPECT_TRUE(Active(Find(play.world(), "Confetti")));
    EXPECT_FALSE(Active(gm->buildButtonParent()));
    ASSERT_NE(gm->nextButton(), nullptr);
    EXPECT_TRUE(Active(&gm->nextButton()->object()));
    EXPECT_FALSE(Active(&gm->reloadButton()->object()));
    EXPECT_EQ(play.StoredLevel(), 2) << "a passed house is stored at its result";

    play.Frames(60); // the button's pulse
    play.Tap(BrickPlay::ScreenOf(*gm->nextButton()));
    play.Frames(2);
    EXPECT_EQ(play.StoredLevel(), 2) << "and Next stores nothing more";
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), 1);
    ASSERT_NE(play.pixel(), nullptr);
    play.Frames(2);
    ASSERT_NE(LevelLabel(play), nullptr);
    EXPECT_EQ(LevelLabel(play)->text(), "Level 2");
}

TEST(PixelWall, NextFollowsTheStoredLevelNotTheScene) {
    struct Case {
        int stored;
        bool random;
    };
    for (const Case c : {Case{9, false}, Case{10, true}}) {
        SCOPED_TRACE(c.stored);
        BrickPlay play("brick-pixel", "Level2", c.stored);
        ASSERT_TRUE(play.BuildPixelLevel(0)) << play.LogText();
        // A scene opened by name is played as its own level; Next still climbs the stored one.
        EXPECT_EQ(LevelLabel(play)->text(), "Level 2");
        play.Frames(60);
        play.Tap(BrickPlay::ScreenOf(*play.pixel()->nextButton()));
        play.Frames(2);
        EXPECT_EQ(play.StoredLevel(), c.stored + 1);
        auto& scenes = play.world().Service<pa::SceneManager>();
        if (!c.random) {
            EXPECT_EQ(scenes.activeBuildIndex(), 2);
        }
        EXPECT_GE(scenes.activeBuildIndex(), 0);
        EXPECT_LT(scenes.activeBuildIndex(), scenes.sceneCount());
    }
}

TEST(PixelWall, NextFromTheBuildsLastSceneOpensAScene) {
    // The last scene of the build played with a level below ten (opened by name, say): there is
    // no following scene, yet next must lead somewhere and add exactly one level.
    BrickPlay play("brick-pixel", "Level10", 3);
    auto& scenes = play.world().Service<pa::SceneManager>();
    // Checks the premise: if scenes were added after Level10, this test would no longer exercise
    // the end of the build.
    ASSERT_EQ(scenes.activeBuildIndex(), scenes.sceneCount() - 1);
    GMPixel* before = play.pixel();
    ASSERT_NE(before->nextButton(), nullptr);
    // Nothing has been built, so the level is not won. The handler is invoked directly instead of
    // tapping the button on the screen.
    before->nextButton()->onClick().Invoke();
    // The click only requests the load; the scene changes while the next frames run. That is why
    // the indexes are read after Frames(2).
    EXPECT_TRUE(scenes.loadPending());
    play.Frames(2);
    // From 3 to 4: exactly one level is added, although no scene follows this one.
    EXPECT_EQ(play.StoredLevel(), 4);
    EXPECT_EQ(play.LogCount("LoadScene"), 0) << play.LogText();
    EXPECT_GE(scenes.activeBuildIndex(), 0);
    EXPECT_LT(scenes.activeBuildIndex(), scenes.sceneCount());
}

TEST(PixelWall, ThePlaceLeftAtTheEndOfARowStaysAGhostAndTheNextRowIsJudgedOnItsOwn) {
    // Level 8's bottom row has one place; waiting lets the brick drift past it (the first level's
    // first brick waits for the first tap instead).
    BrickPlay play("brick-pixel", "Level8");
    GMPixel* gm = play.pixel();
    ASSERT_EQ(gm->levelRows()[0].LevelBricks.size(), 1u);
    const int tip = gm->levelRows()[0].LevelBricks[0].Column;
    const int nextFirst = gm->levelRows()[1].LevelBricks[0].Column;
    play.Frames(60);
    // Not skipped before its place even exists.
    EXPECT_EQ(play.LogCount("Next Row"), 0);
    ASSERT_NE(gm->currentLevelBrick(), nullptr);
    EXPECT_EQ(gm->currentLevelBrick()->Column, tip);
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("Next Row") == 1; }, 20.0f))
        << play.LogText();
    ASSERT_NE(LevelBrickAt(play, 0, tip), nullptr);
    EXPECT_EQ(gm->m_currentRow, 1);
    ASSERT_TRUE(play.WaitForPlace());
    Brick* place = gm->currentLevelBrick();
    EXPECT_EQ(place->Row, 1);
    EXPECT_EQ(place->Column, nextFirst);
    play.TapButton(*play.ButtonFor(place->Data.get()));
    play.Frames(20);
    EXPECT_EQ(gm->m_wrongPixelsCount, 1) << "the skipped place is a wrong pixel, the right one not";
    EXPECT_NE(LevelBrickAt(play, 0, tip), nullptr) << "the skipped place was built over";
    EXPECT_EQ(LevelBrickAt(play, 1, nextFirst), nullptr);
    EXPECT_EQ(BuiltBricks(play), 1);
}

TEST(PixelWall, ASkippedPlaceRightBelowTheNextRowsFirstIsNotFoundAgain) {
    // The flag's pole: rows 0 and 1 are one place each, in the same column. Lifted onto row 1,
    // the brick hangs over the ghost left in row 0 before row 1's place exists.
    BrickPlay play("brick-pixel", "Level3");
    GMPixel* gm = play.pixel();
    // These checks pin the shape the case needs: two rows of one place each, one right above the
    // other.
    ASSERT_EQ(gm->levelRows()[0].LevelBricks.size(), 1u);
    ASSERT_EQ(gm->levelRows()[1].LevelBricks.size(), 1u);
    const int pole = gm->levelRows()[0].LevelBricks[0].Column;
    ASSERT_EQ(gm->levelRows()[1].LevelBricks[0].Column, pole);
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("Next Row") == 1; }, 20.0f))
        << play.LogText();
    // The row counter moves on before the new row's bricks are looked at, so some frames are left
    // for row 1 to be laid out and its place highlighted.
    play.Frames(30);
    EXPECT_EQ(gm->m_currentRow, 1);
    ASSERT_NE(LevelBrickAt(play, 1, pole), nullptr) << "row 1 was never laid out";
    ASSERT_NE(gm->currentLevelBrick(), nullptr);
    EXPECT_EQ(gm->currentLevelBrick()->Row, 1);
    // All level bricks of row 0 are counted, because LevelBrickAt returns the first match and
    // would not reveal a second ghost at the same place.
    int rowZeroPlaces = 0;
    for (pa::SceneObject* c : Holder(play).children()) {
        const Brick* b = c->GetComponent<Brick>();
        if (b && b->isLevelBrick() && b->Row == 0) ++rowZeroPlaces;
    }
    EXPECT_EQ(rowZeroPlaces, 1) << "row 0 was laid out again";

    play.TapButton(*play.ButtonFor(gm->currentLevelBrick()->Data.get()));
    play.Frames(20);
    EXPECT_EQ(gm->m_wrongPixelsCount, 1) << "only the skipped place is wrong";
    EXPECT_EQ(LevelBrickAt(play, 1, pole), nullptr);
    EXPECT_NE(LevelBrickAt(play, 0, pole), nullptr) << "the skipped place was built over";
    ASSERT_TRUE(play.WaitForPlace());
    // Row 1 had a single place, so filling it must lead straight to row 2.
    EXPECT_EQ(gm->currentLevelBrick()->Row, 2);
}

TEST(PixelWall, ADropBeforeTheHighlightIsJudgedAgainstThePlaceItLandsOn) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        BrickPlay play("brick-pixel", "Level2");
        // Stops as soon as the place exists, which is earlier than its highlight. That gap is the
        // moment under test, so WaitForPlace would be too late here.
        ASSERT_TRUE(play.RunUntil([&] { return LevelBrickAt(play, 0, 1) != nullptr; }, 1.0f));
        GMPixel* gm = play.pixel();
        EXPECT_EQ(gm->currentLevelBrick(), nullptr) << "before the highlight";
        // The kind is taken from the place before the tap, since the place's level brick is gone
        // once the drop has landed.
        const BrickData* expected = LevelBrickAt(play, 0, 1)->Data.get();
        play.TapButton(right ? *play.ButtonFor(expected) : *play.ButtonOtherThan(expected));
        play.Frames(20);
        // The same drop is made twice, once with the place's own kind and once with another. Both
        // fill the place, but only the second counts as a wrong pixel.
        EXPECT_EQ(gm->m_wrongPixelsCount, right ? 0 : 1);
        EXPECT_EQ(LevelBrickAt(play, 0, 1), nullptr);
        EXPECT_EQ(BuiltBricks(play), 1);
        ASSERT_TRUE(play.WaitForPlace());
        // Play goes on from column 1 to column 2, so a drop made before the highlight uses up its
        // place exactly once.
        EXPECT_EQ(gm->currentLevelBrick()->Column, 2);
    }
}

TEST(PixelWall, AColourChosenWhileTheNextBrickSpawnsOnlyRecolours) {
    BrickPlay play("brick-pixel", "Level2");
    ASSERT_TRUE(play.WaitForPlace());
    GMPixel* gm = play.pixel();
    play.TapButton(*play.ButtonFor(gm->currentLevelBrick()->Data.get()));
    // The drop has begun; the next place is not known yet.
    ASSERT_FALSE(gm->m_canPickBrick);
    // A kind different from the current one is needed, or the change of colour could not be seen.
    BuildBtn* other = play.ButtonOtherThan(gm->currentBrickData());
    play.TapButton(*other);
    play.Frames(30);
    EXPECT_EQ(gm->currentBrickData(), other->data());
    ASSERT_NE(gm->currentBrick(), nullptr);
    // The choice must reach both the manager and the brick already moving. Checking the manager
    // alone would miss a brick that kept its old kind.
    EXPECT_EQ(gm->currentBrick()->GetComponent<Brick>()->Data.get(), other->data());
    // Still one brick: the first tap dropped it, and the second one dropped nothing.
    EXPECT_EQ(BuiltBricks(play), 1);
    EXPECT_TRUE(gm->m_canPickBrick);
}

TEST(PixelWall, QuickDropsDoNotSinkTheCamera) {
    // Each landing dips the camera and lifts it back; a drop made while the last dip is still
    // running must not leave the camera lower than it was.
    BrickPlay play("brick-pixel", "Level2");
    ASSERT_TRUE(play.WaitForPlace());
    const pa::Transform& rig = play.world().FindFirst<CamController>()->transform();
    // The height is taken before the first drop, so no dip is running and the value can serve as
    // the level to return to.
    const float rest = rig.localPosition().y;
    GMPixel* gm = play.pixel();
    // The counter grows only when a tap is made, and every other pass just advances one frame.
    // Each drop therefore comes at the earliest moment the manager allows, which is when dips
    // overlap.
    for (int drops = 0; drops < 12;) {
        if (gm->m_canPickBrick && gm->currentLevelBrick()) {
            play.TapButton(*play.ButtonFor(gm->currentLevelBrick()->Data.get()));
            ++drops;
        } else {
            play.Frame();
        }
    }
    // Leaves time for the last dip to end; measured right after the twelfth tap, the camera could
    // still be on its way.
    play.Frames(30);
    EXPECT_EQ(BuiltBricks(play), 12);
    EXPECT_NEAR(rig.localPosition().y, rest, 1e-4f);
}

TEST(PixelWall, AButtonWithoutAKindIsIgnored) {
    BrickPlay play("brick-pixel", "Level2");
    ASSERT_TRUE(play.WaitForPlace());
    GMPixel* gm = play.pixel();
    const BrickData* before = gm->currentBrickData();
    // The event is raised directly with a null kind, which stands for a button that has no data
    // assigned.
    BuildBtn::OnBuildBtnClicked.Raise(play.world(), nullptr);
    play.Frames(20);
    EXPECT_EQ(gm->currentBrickData(), before);
    EXPECT_EQ(BuiltBricks(play), 0);
    EXPECT_TRUE(gm->m_canPickBrick);
    // A normal tap afterwards shows that the ignored press has not left the manager locked.
    play.TapButton(*play.ButtonFor(gm->currentLevelBrick()->Data.get()));
    play.Frames(20);
    EXPECT_EQ(BuiltBricks(play), 1);
}

TEST(PixelWall, WrongPixelsAddUpOverWallsAndTheSecondWallIsArchivedAtTheFirstsHeight) {
    // The tree: two walls of 26 places, stones in its bottom row.
    BrickPlay play("brick-pixel", "Level5");
    GMPixel* gm = play.pixel();
    float holderDuringSecondWall = 0.0f;
    // Drops are numbered from 0 across both walls, so 0 to 25 belong to the first and 26 is the
    // first of the second. Drop 3 is wrong in the first wall and drops 27 and 30 in the second,
    // which makes 1 + 2 = 3. At drop 26 the function also notes the holder's height.
    const auto wrongAt = [&](int drop) {
        if (drop == 26) holderDuringSecondWall = Holder(play).transform().position().y;
        return drop == 3 || drop == 27 || drop == 30;
    };
    ASSERT_TRUE(play.BuildPixelLevel(wrongAt)) << play.LogText();
    EXPECT_EQ(gm->m_wrongPixelsCount, 3);
    EXPECT_EQ(gm->houseIndex(), 2);
    // Three wrong pixels fall in the two-star range, so the rating uses the sum over both walls.
    // Each wall rated alone would have 1 or 2.
    EXPECT_TRUE(Active(Find(play.world(), "Stars2")));
    EXPECT_EQ(play.LogCount("OBS!!"), 0);
    // The holder is at height 2 while the second wall is built, yet its archived copy must start
    // at height 1 like the first one, as checked below.
    EXPECT_FLOAT_EQ(holderDuringSecondWall, 2.0f);

    // Both copies stand on their sides with row 0 at the same height.
    pa::SceneObject* house = Find(play.world(), "House");
    ASSERT_NE(house, nullptr);
    // Starts far above any brick, so the first brick compared always replaces it.
    float lowest[2] = {1e9f, 1e9f};
    for (int side = 0; side < 2; ++side) {
        // Each finished side holds one child, the archived wall, and the bricks are that wall's
        // children.
        ASSERT_EQ(house->child(side)->childCount(), 1);
        for (pa::SceneObject* b : house->child(side)->child(0)->children())
            lowest[side] = std::min(lowest[side], b->transform().position().y);
    }
    EXPECT_NEAR(lowest[0], 1.0f, 1e-4f);
    EXPECT_NEAR(lowest[1], lowest[0], 1e-4f);
    // Two walls were built, so the third side must still be empty.
    EXPECT_EQ(house->child(2)->childCount(), 0);
}

TEST(PixelWall, AWallEndedByDriftingPastItsLastPlaceLeavesTheNextWallPlayable) {
    BrickPlay play("brick-pixel", "Level5");
    GMPixel* gm = play.pixel();
    const int lastRow = static_cast<int>(gm->levelRows().size()) - 1;
    // Build the first wall up to its very last place, then let the brick drift past it.
    while (play.WaitForPlace()) {
        Brick* place = gm->currentLevelBrick();
        // Columns of this wall count up to columns() itself, so this is the last place of the last
        // row. The loop leaves it highlighted and empty.
        if (place->Row == lastRow && place->Column == gm->columns()) break;
        play.TapButton(*play.ButtonFor(place->Data.get()));
    }
    // With no further tap the brick drifts past the last place, and the wall has to end without a
    // drop.
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("Finish") == 1; }, 20.0f));
    // Goes on from the current state and builds the second wall without mistakes, so the one wrong
    // pixel counted below comes from the skipped place.
    ASSERT_TRUE(play.BuildPixelLevel(0)) << play.LogText();
    EXPECT_EQ(gm->houseIndex(), 2);
    EXPECT_EQ(gm->m_wrongPixelsCount, 1) << "the last place, skipped";
}

TEST(PixelWall, TappingAPlaceBuildsItOnlyInClickToBuildMode) {
    for (const bool clickMode : {false, true}) {
        SCOPED_TRACE(clickMode);
        BrickPlay play("brick-pixel", "Level2");
        // The mode is switched before any frame of the test runs, so the wall is laid out with it
        // already set.
        if (clickMode) SetField(*play.pixel(), R"({"m_ActiveClickToBuild": true})");
        ASSERT_TRUE(play.RunUntil([&] { return LevelBrickAt(play, 0, 3) != nullptr; }, 1.0f));
        play.Frames(40);
        play.Tap(play.ScreenOf(LevelBrickAt(play, 0, 3)->object().transform().position()));
        play.Frames(30);
        // One expectation covers both modes: the place is gone exactly when the mode is on.
        EXPECT_EQ(LevelBrickAt(play, 0, 3) == nullptr, clickMode);
        EXPECT_EQ(BuiltBricks(play), clickMode ? 1 : 0);
    }
}

// Two pixel walls in two worlds at once (tests do this, and the program does while it switches
// builds): a tap on a colour button or a place in one never builds in the other.
TEST(PixelWall, TapsInAnotherWorldBuildNothingHere) {
    for (const bool clickMode : {false, true}) {
        SCOPED_TRACE(clickMode);
        BrickPlay here("brick-pixel", "Level2");
        BrickPlay there("brick-pixel", "Level2");
        // Both worlds are brought to the same state, with a place waiting and the same mode.
        // Otherwise the zero in the untouched world could simply mean that it was not ready to
        // build.
        for (BrickPlay* p : {&here, &there}) {
            if (clickMode) SetField(*p->pixel(), R"({"m_ActiveClickToBuild": true})");
            ASSERT_TRUE(p->RunUntil([&] { return LevelBrickAt(*p, 0, 3) != nullptr; }, 1.0f));
            ASSERT_TRUE(p->WaitForPlace());
            p->Frames(40);
        }
        if (clickMode) {
            there.Tap(there.ScreenOf(LevelBrickAt(there, 0, 3)->object().transform().position()));
        } else {
            const Brick* place = there.pixel()->currentLevelBrick();
            ASSERT_TRUE(place && place->Data);
            there.TapButton(*there.ButtonFor(place->Data.get()));
        }
        // Both worlds run on after the tap, so a build started by mistake in the other one would
        // have time to show.
        there.Frames(30);
        here.Frames(30);
        EXPECT_EQ(BuiltBricks(there), 1);
        EXPECT_EQ(BuiltBricks(here), 0);
        // The place matching the one tapped in click mode must still be open in the untouched
        // world.
        EXPECT_NE(LevelBrickAt(here, 0, 3), nullptr);
    }
}

TEST(PixelWall, SixWrongPixelsRateOneStarAndOfferOnlyTheReload) {
    BrickPlay play("brick-pixel");
    // Six is the smallest count that earns one star; five would still give two, as
    // StarsByWrongPixels shows.
    ASSERT_TRUE(play.BuildPixelLevel(6)) << play.LogText();
    GMPixel* gm = play.pixel();
    EXPECT_EQ(gm->m_wrongPixelsCount, 6);
    EXPECT_TRUE(Active(Find(play.world(), "Stars1")));
    EXPECT_FALSE(Active(Find(play.world(), "Stars3")));
    EXPECT_FALSE(Active(Find(play.world(), "Confetti")));
    // With the next button hidden, a one-star result leaves the player no way to advance the
    // stored level.
    EXPECT_FALSE(Active(&gm->nextButton()->object()));
    ASSERT_TRUE(Active(&gm->reloadButton()->object()));

    play.Frames(60);
    play.Tap(BrickPlay::ScreenOf(*gm->reloadButton()));
    play.Frames(2);
    // Reloading keeps both the level number and the scene. Only the count of wrong pixels starts
    // again, read from a freshly fetched manager.
    EXPECT_EQ(play.StoredLevel(), 1);
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), 0);
    EXPECT_EQ(play.pixel()->m_wrongPixelsCount, 0);
}

} // namespace
} // namespace Brick::test
