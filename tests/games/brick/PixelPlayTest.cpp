// The pixel wall as a player meets it: what glows, what the result shows, slow and idle players,
// the tap marker, and where Next leads.
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/visual/Outline.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/CamController.h"
#include "games/brick/GMPixel.h"
#include "games/brick/UI.h"
#include "tests/games/brick/BrickPlay.h"

#include <gtest/gtest.h>
#include <set>

namespace Brick::test {
namespace {

// Null counts as inactive. EXPECT_TRUE(Active(...)) therefore also proves that the object exists,
// while EXPECT_FALSE(Active(...)) passes for a missing object too.
bool Active(const pa::SceneObject* o) {
    return o && o->activeInHierarchy();
}

const pa::SceneObject* Hint(BrickPlay& play) {
    const pa::SceneObject* banner = play.world().FindObject("Level Banner");
    return banner ? banner->FindChild("Hint") : nullptr;
}

// Places of the picture left as ghosts on the archived walls.
int EmptyPlaces(BrickPlay& play) {
    // Walks the first four children of "House", then the walls under each, and counts the children
    // whose names begin with "_lb"; rfind with position 0 matches only at the start of a name.
    // "House" and its four sides must exist, and the count covers the whole picture only once the
    // last wall is archived, so call it after "Full Finish".
    int empty = 0;
    const pa::SceneObject* house = play.world().FindObject("House");
    for (int side = 0; side < 4; ++side) {
        for (const pa::SceneObject* wall : house->child(side)->children()) {
            for (const pa::SceneObject* c : wall->children())
                empty += c->name().rfind("_lb", 0) == 0 ? 1 : 0;
        }
    }
    return empty;
}

TEST(PixelPlay, ThePlaceToFillGlowsFromTheStartEvenWhenItIsAStone) {
    // Both pictures begin on a Stone place, whose template has its outline off.
    for (const char* level : {"Level5", "Level7"}) {
        SCOPED_TRACE(level);
        BrickPlay play("brick-pixel", level);
        ASSERT_TRUE(play.WaitForPlace(2.0f));
        play.Frames(40); // past the first highlight
        const Brick* place = play.pixel()->currentLevelBrick();
        ASSERT_NE(place, nullptr);
        // Guards the case itself: if the picture no longer began on an obstacle, the outline
        // checks below would say nothing about stones.
        EXPECT_TRUE(place->Data->IsObstacle());
        const auto* outline = place->object().GetComponent<pa::Outline>();
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->enabled()) << "the tracked place does not glow";
        // An enabled outline alone is not enough, it must also be opaque white.
        EXPECT_EQ(outline->outlineColor(), pa::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

TEST(PixelPlay, TwoToFiveWrongPixelsRateTwoStarsAndOfferNext) {
    // The two ends of the two-star range.
    for (const int wrong : {2, 5}) {
        SCOPED_TRACE(wrong);
        BrickPlay play("brick-pixel");
        ASSERT_TRUE(play.BuildPixelLevel(wrong)) << play.LogText();
        GMPixel* gm = play.pixel();
        // Checked first, because the star and button checks below mean something only if the bot
        // really left this many wrong pixels.
        EXPECT_EQ(gm->m_wrongPixelsCount, wrong);
        EXPECT_TRUE(Active(play.world().FindObject("Stars2")));
        EXPECT_FALSE(Active(play.world().FindObject("Stars3")));
        EXPECT_FALSE(Active(play.world().FindObject("Stars1")));
        EXPECT_TRUE(Active(play.world().FindObject("Confetti")));
        EXPECT_TRUE(Active(&gm->nextButton()->object()));
        EXPECT_FALSE(Active(&gm->reloadButton()->object()));
        EXPECT_TRUE(Active(play.world().FindObject("Level Banner")));
        EXPECT_FALSE(Active(Hint(play))) << "the in-play hint shows on the result";

        play.Frames(60);
        play.Tap(BrickPlay::ScreenOf(*gm->nextButton()));
        play.Frames(2);
        // Stored levels count from 1 and build indices from 0, so level 2 is the scene at index 1.
        EXPECT_EQ(play.StoredLevel(), 2);
        EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), 1);
    }
}

TEST(PixelPlay, ASlowPlayerLeavingHolesIsNotRatedPerfect) {
    // Taps the right colour 1.5 s after each place is ready: the brick drifts off some places
    // before the tap, and each hole so left is a wrong pixel.
    BrickPlay play("brick-pixel", "Level10");
    GMPixel* gm = play.pixel();
    int taps = 0;
    // The cap of 400 counts taps only. A pass that finds nothing to tap does not raise it, so a
    // stalled wall is ended by WaitForPlace failing instead.
    while (play.LogCount("Full Finish") == 0 && taps < 400) {
        if (!play.WaitForPlace(30.0f)) break;
        play.Frames(90);
        // The game ran on during the 90 frames, so the place seen as ready may be gone or the wall
        // finished. Without this second look the tap below could go through a null place.
        if (!gm->m_canPickBrick || !gm->currentLevelBrick() || gm->m_isGameFinished) continue;
        play.TapButton(*play.ButtonFor(gm->currentLevelBrick()->Data.get()));
        ++taps;
    }
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("Full Finish") > 0; }, 30.0f))
        << play.LogText();
    const int empty = EmptyPlaces(play);
    // Two holes at least, the lower end of the two-star range tested above, so that hiding the
    // three stars is really put to the test.
    ASSERT_GT(empty, 1) << "the slow player left no holes; the case proves nothing";
    EXPECT_EQ(gm->m_wrongPixelsCount, empty) << "every hole, and only the holes, are wrong";
    EXPECT_FALSE(Active(play.world().FindObject("Stars3")));
}

TEST(PixelPlay, AnIdleBrickStaysOnThePictureAndSoDoesTheCamera) {
    for (const char* level : {"Level1", "Level10"}) {
        SCOPED_TRACE(level);
        BrickPlay play("brick-pixel", level);
        GMPixel* gm = play.pixel();
        const pa::SceneObject& rig = play.world().FindFirst<CamController>()->object();
        const float width = static_cast<float>(gm->maxColumns());
        // Tracks only drift towards higher x, the greatest local x of any waiting brick in two
        // minutes without input. The limit is one unit past the picture's width: 9 for 8 columns.
        float farthest = 0.0f;
        for (int i = 0; i < static_cast<int>(120.0f / BrickPlay::kFrame); ++i) {
            play.Frame();
            // There may be no current brick in a given frame; such frames are passed over.
            if (const pa::SceneObject* brick = gm->currentBrick())
                farthest = std::max(farthest, brick->transform().localPosition().x);
            // Asserted in every frame, not just at the end, so a camera that strays and comes back
            // is caught too.
            ASSERT_GT(rig.transform().position().x, -1.0f);
            ASSERT_LT(rig.transform().position().x, width + 1.0f);
        }
        EXPECT_LT(farthest, width + 1.0f) << "the waiting brick drifted off the picture";
    }
}

TEST(PixelPlay, TheTapMarkerDrawsUnderTheHudAndHidesWhileAPanelIsShown) {
    BrickPlay play("brick-pixel");
    auto& input = play.world().Service<pa::Input>();
    const float w = static_cast<float>(input.screenWidth());
    const float h = static_cast<float>(input.screenHeight());
    pa::SceneObject* marker = &play.world().FindFirst<UI>()->object();
    // The list is in drawing order, so the marker is beneath the HUD only if its items, its own
    // and its direct children's, all come before the first foreign one. Marker, child, banner
    // passes; marker, banner, child fails. A list without the marker passes as well, which is why
    // its alpha is asserted before this is called.
    auto drawnFirst = [&] {
        const auto items = pa::BuildUiDrawList(play.world(), w, h);
        bool other = false;
        for (const pa::UiDrawItem& item : items) {
            const bool mine = item.object == marker || item.object->parent() == marker;
            if (mine && other) return false;
            other |= !mine;
        }
        return true;
    };
    play.Tap({w * 0.5f, h * 0.8f}); // over the level banner
    ASSERT_GT(marker->GetComponent<pa::Image>()->color().a, 0.0f) << "the marker never showed";
    EXPECT_TRUE(drawnFirst()) << "the marker draws over the HUD";

    ASSERT_TRUE(play.BuildPixelLevel(0)) << play.LogText();
    play.Frames(2);
    const pa::SceneObject* stars = play.world().FindObject("Stars3");
    ASSERT_TRUE(Active(stars));
    // The tap lands on the result panel itself, and both the marker's image and its child's must
    // stay fully transparent.
    play.Tap(stars->GetComponent<pa::RectTransform>()->ScreenRect().center());
    EXPECT_FLOAT_EQ(marker->GetComponent<pa::Image>()->color().a, 0.0f);
    EXPECT_FLOAT_EQ(marker->child(0)->GetComponent<pa::Image>()->color().a, 0.0f);
}

TEST(PixelPlay, NextFromLevelTenOpensARandomSceneAndStoresEleven) {
    // Scene and stored level are set apart on purpose: the second scene is open while the stored
    // level is already 10.
    BrickPlay play("brick-pixel", "Level2", 10);
    auto& scenes = play.world().Service<pa::SceneManager>();
    bool offTheFollowing = false;
    // A random pick can happen to be the following scene, so one press proves nothing. Eight are
    // made, and a single one that leads elsewhere is enough.
    for (int press = 0; press < 8; ++press) {
        const int from = scenes.activeBuildIndex();
        // Invoking the handler directly spares building the wall each time. The manager is fetched
        // anew on every pass because the press before it opened another scene.
        play.pixel()->nextButton()->onClick().Invoke();
        play.Frames(3);
        if (press == 0) {
            EXPECT_EQ(play.StoredLevel(), 11);
        }
        ASSERT_GE(scenes.activeBuildIndex(), 0);
        ASSERT_LT(scenes.activeBuildIndex(), scenes.sceneCount());
        offTheFollowing |= scenes.activeBuildIndex() != from + 1;
        ASSERT_NE(play.pixel(), nullptr);
    }
    // Each press stores one level more, whichever scene it opens: 10 + 8 = 18.
    EXPECT_EQ(play.StoredLevel(), 18);
    EXPECT_TRUE(offTheFollowing) << "past level ten Next still walks the build in order";
}

TEST(PixelPlay, AWrongBrickLandsWithAShakeALowSoundAndARedFlashARightOneAsBefore) {
    BrickPlay play("brick-pixel");
    GMPixel* gm = play.pixel();
    for (const bool wrong : {true, false}) {
        SCOPED_TRACE(wrong ? "wrong colour" : "right colour");
        ASSERT_TRUE(play.WaitForPlace());
        const Brick* place = gm->currentLevelBrick();
        // Place and brick are both noted before the tap, since the manager moves on to the next
        // ones after a drop. The Ref lets the wait below test that the brick still exists.
        const pa::Vec3 at = place->object().transform().localPosition();
        BuildBtn* button =
            wrong ? play.ButtonOtherThan(place->Data.get()) : play.ButtonFor(place->Data.get());
        pa::Ref<pa::SceneObject> brick = gm->currentBrick();
        play.TapButton(*button);
        ASSERT_TRUE(play.RunUntil(
            [&] { return brick && brick->transform().localPosition().y <= at.y + 1e-4f; }, 1.0f));
        play.Frame();
        const auto* outline = brick->GetComponent<pa::Outline>();
        // Tells the flash from the white glow of a tracked place, whose green of 1.0 fails the
        // second limit.
        const bool red = outline->enabled() && outline->outlineColor().r > 0.8f &&
                         outline->outlineColor().g < 0.3f;
        EXPECT_EQ(red, wrong) << "the outline's flash";
        const pa::SceneObject* low = brick->FindChild("Wrong FX");
        EXPECT_EQ(low != nullptr, wrong) << "the low sound";
        if (low) {
            EXPECT_TRUE(low->GetComponent<pa::AudioSource>()->isPlaying());
        }
        bool landingEffect = false;
        for (const pa::SceneObject* c : brick->children())
            landingEffect |= c->name().ends_with("Build FX");
        EXPECT_EQ(landingEffect, !wrong) << "the landing effect";
        // Takes the largest sideways offset over 30 frames. The wrong brick must pass 0.02 and the
        // right one must not, yet by the end both have to be within 0.0001 of the place with their
        // outline off.
        float sideways = 0.0f;
        for (int i = 0; i < 30; ++i) {
            play.Frame();
            sideways = std::max(sideways, std::abs(brick->transform().localPosition().x - at.x));
        }
        EXPECT_EQ(sideways > 0.02f, wrong) << "the shake";
        EXPECT_NEAR(brick->transform().localPosition().x, at.x, 1e-4f) << "it settles on its place";
        EXPECT_FALSE(outline->enabled()) << "the flash is over";
    }
}

} // namespace
} // namespace Brick::test
