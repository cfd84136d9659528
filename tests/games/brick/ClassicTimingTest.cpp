// The classic wall rewards watching the brick: a house with no place filled is not passed, and
// the later houses lose places to a player who presses Space at a steady beat without looking.
#include "engine/assets/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/brick/ClassicResult.h"
#include "games/brick/GM.h"
#include "games/common/Progress.h"
#include "tests/games/brick/BrickPlay.h"

#include <gtest/gtest.h>

namespace Brick::test {
namespace {

const pa::SceneObject& Box(BrickPlay& play) {
    return *play.world().FindObject("Finished")->FindChild("Box");
}
std::string TextOf(const pa::SceneObject& o) {
    const auto* text = o.GetComponent<pa::Text>();
    return text ? text->text() : std::string();
}

TEST(ClassicTiming, AHouseWithNoPlaceFilledIsNotPassedAndStoresNothing) {
    BrickPlay play("brick-classic");
    ASSERT_TRUE(play.RunUntil([&] { return play.LogCount("Full Finish") > 0; }, 120.0f));
    play.Frames(2);
    const pa::SceneObject& box = Box(play);
    ASSERT_TRUE(box.activeInHierarchy());
    EXPECT_EQ(TextOf(*box.FindChild("Title")), "Not built!");
    EXPECT_EQ(TextOf(*box.FindChild("Score")), "0 of 12 places");
    EXPECT_FALSE(box.FindChild("Next")->activeSelf()) << "no way on to the next house";
    const pa::SceneObject* again = box.FindChild("Again");
    ASSERT_TRUE(again->activeSelf());
    EXPECT_EQ(TextOf(*again->FindChild("Caption")), "Try Again");
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), 0);
    EXPECT_EQ(play.StoredLevel(), 1) << "the house was not passed";
    const std::string key = Progress::ScopedKey("brick-classic", Progress::kLevelKey);
    EXPECT_EQ(play.world().Service<pa::PreferenceStore>().GetInt(key, -1), -1) << "nothing stored";

    const pa::Ref<GM> built(play.classic());
    play.Tap(BrickPlay::ScreenOf(*again->GetComponent<pa::Button>()));
    play.Frames(3);
    EXPECT_FALSE(built) << "the house is built again from the start";
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), 0) << "the same house";
}

// Presses Space every beat seconds, whatever the brick does, until the roof is on; returns the
// places filled and the house's places.
std::pair<int, int> PlayBlind(const std::string& house, float beat) {
    BrickPlay play("brick-classic", house);
    const int every = std::max(2, static_cast<int>(beat / BrickPlay::kFrame));
    for (int i = 0; i < static_cast<int>(300.0f / BrickPlay::kFrame); ++i) {
        if (play.LogCount("Full Finish") > 0) break;
        if (i % every == 0)
            play.PressKey(pa::Key::Space);
        else
            play.Frame();
    }
    const ClassicResult* result = play.world().FindFirst<ClassicResult>();
    if (play.LogCount("Full Finish") == 0 || !result) return {-1, -1};
    return {result->FilledPlaces(), result->WallPlaces()};
}

TEST(ClassicTiming, LaterHousesLosePlacesToAPlayerWhoDoesNotWatchTheBrick) {
    for (const char* house : {"House2", "House3", "House4"}) {
        for (const float beat : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
            SCOPED_TRACE(std::string(house) + " beat " + std::to_string(beat));
            const auto [filled, places] = PlayBlind(house, beat);
            ASSERT_GT(places, 0) << "the house was not finished";
            // Two misses or more: a blind beat earns two stars at best.
            EXPECT_GT(places - filled, kMaxMissesForThreeStars) << filled << " of " << places;
        }
    }
}

} // namespace
} // namespace Brick::test
