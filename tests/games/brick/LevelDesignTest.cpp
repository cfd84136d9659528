// The shipped levels: every picture fits its house and its screen, every kind has a button, and
// every level of both builds can be finished with the mouse (and the pixel ones without a wrong
// pixel).
#include "engine/assets/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GM.h"
#include "games/brick/GMPixel.h"
#include "games/brick/WallGrid.h"
#include "tests/games/brick/BrickPlay.h"

#include <gtest/gtest.h>
#include <set>

namespace Brick::test {
namespace {

constexpr float kWidth = 540.0f;
constexpr float kHeight = 960.0f;
// Serves as three limits: the least width of a button, the least distance between two button
// centres, and, halved to 24, the margin above a button's centre that the picture must clear.
constexpr float kMinButtonPixels = 48.0f;

// Error lines of the log (a scene with a broken reference says so when its manager starts).
std::string Errors(pa::World& w) {
    // Each error ends in a newline and a quiet log gives an empty string, so comparing the result
    // with "" prints the offending lines when a test fails.
    std::string out;
    for (const auto& l : w.log().lines()) {
        if (l.level == pa::Log::Level::Error) out += l.text + "\n";
    }
    return out;
}

// The play started here lives only long enough to ask for the count; the tests then start a play
// of their own for each scene.
int SceneCount(const std::string& build) {
    BrickPlay play(build);
    return play.world().Service<pa::SceneManager>().sceneCount();
}

TEST(LevelDesign, EveryPictureFitsItsHouseHasItsButtonsAndStaysOnScreen) {
    const int count = SceneCount("brick-pixel");
    // The number of pixel scenes is pinned, so adding or removing one means changing this line
    // too.
    EXPECT_EQ(count, 10);
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("pixel scene " + std::to_string(level));
        BrickPlay play("brick-pixel", std::to_string(level));
        GMPixel* gm = play.pixel();
        ASSERT_NE(gm, nullptr);
        // A full row starting at column 0 makes the frame as wide as the picture.
        int widest = 0;
        int lastColumn = 0;
        std::set<const BrickData*> kinds;
        for (const auto& row : gm->levelRows()) {
            // front() and back() below are undefined on an empty row, hence an assert that ends
            // the test.
            ASSERT_FALSE(row.LevelBricks.empty());
            widest = std::max(widest, static_cast<int>(row.LevelBricks.size()));
            EXPECT_GE(row.LevelBricks.front().Column, 0);
            lastColumn = std::max(lastColumn, row.LevelBricks.back().Column);
            for (const auto& place : row.LevelBricks)
                kinds.insert(place.BrickData.get());
        }
        // Columns count from 0, so a row filling columns 0 to 7 has 8 places and a last column of
        // 7, and both sides are 8. If every row started at column 1 and ended at 7, widest would
        // be 7 and the check would fail. Only the last place of each row is read, which relies on
        // rows being ordered by column.
        EXPECT_EQ(lastColumn + 1, widest);
        std::vector<pa::Vec2> buttons;
        play.Frames(75); // the camera has turned
        for (const BrickData* kind : kinds) {
            BuildBtn* button = play.ButtonFor(kind);
            ASSERT_NE(button, nullptr) << "no button for a kind of the picture";
            const pa::Vec3 at = button->object().transform().position();
            const pa::Vec2 centre = play.ScreenOf(at);
            const pa::Vec2 edge = play.ScreenOf(at + button->object().transform().right() * 0.125f);
            // The edge point lies 0.125 units from the centre along the button's own right, so
            // twice the projected distance is the on-screen width of a 0.25 unit span, whichever
            // way the button is turned.
            EXPECT_GE(2.0f * glm::length(edge - centre), kMinButtonPixels);
            EXPECT_GT(centre.x, 0.0f);
            EXPECT_LT(centre.x, kWidth);
            EXPECT_GT(centre.y, 0.0f);
            // The centre is added to the list only after this loop: each pair is compared once,
            // and no button is compared with itself at distance 0.
            for (const pa::Vec2& other : buttons)
                EXPECT_GT(glm::length(other - centre), kMinButtonPixels);
            buttons.push_back(centre);
        }
        // Each kind has already been given a button, and the spacing check keeps those apart, so
        // equal counts leave no room for a button without a kind in the picture.
        EXPECT_EQ(play.world().FindAll<BuildBtn>().size(), kinds.size()) << "a button too many";
        // Screen y grows upwards here: the highest button sets the limit, and a centre at y 100
        // gives 124. For the same reason the banner's lower edge is its min.y.
        float buttonsTop = 0.0f;
        for (const pa::Vec2& b : buttons)
            buttonsTop = std::max(buttonsTop, b.y + kMinButtonPixels * 0.5f);
        const auto* banner =
            play.world().FindObject("Level Banner")->GetComponent<pa::RectTransform>();
        const float bannerBottom = banner->ScreenRect().min.y;

        // Wall k is built with the holder k + 1 rows up.
        const pa::Vec3 holder0 = play.world().FindFirst<BricksHolder>()->transform().position();
        // The higher walls are not played but calculated: the holder's position is read once, and
        // wall 2 is tested by moving each place 2 units up from where wall 0 has it.
        for (int wall = 0; wall < gm->wallToBuildCount(); ++wall) {
            for (const auto& row : gm->levelRows()) {
                for (const auto& place : row.LevelBricks) {
                    const pa::Vec3 p = holder0 + GridPosition(place.Row, place.Column, 1.0f, 1.0f) +
                                       pa::Vec3(0.0f, static_cast<float>(wall), 0.0f);
                    // Two opposite corners of the face at z - 0.5 stand for the whole place, lower
                    // left and upper right.
                    for (const pa::Vec3 corner :
                         {p + pa::Vec3(-0.5f, -0.5f, -0.5f), p + pa::Vec3(0.5f, 0.5f, -0.5f)}) {
                        const pa::Vec2 s = play.ScreenOf(corner);
                        EXPECT_GT(s.x, 0.0f);
                        EXPECT_LT(s.x, kWidth);
                        EXPECT_GT(s.y, buttonsTop) << "row " << place.Row << " behind the buttons";
                        EXPECT_LT(s.y, bannerBottom) << "row " << place.Row << " under the banner";
                    }
                }
            }
        }
    }
}

TEST(LevelDesign, EveryPixelLevelCanBeFinishedWithThreeStarsByTapping) {
    const int count = SceneCount("brick-pixel");
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("pixel scene " + std::to_string(level));
        // The third argument is the stored level, which counts from 1 while scenes count from 0:
        // scene 0 runs as level 1.
        BrickPlay play("brick-pixel", std::to_string(level), level + 1);
        ASSERT_TRUE(play.BuildPixelLevel(0, 600.0f)) << play.LogText();
        EXPECT_EQ(play.pixel()->m_wrongPixelsCount, 0);
        EXPECT_EQ(play.pixel()->houseIndex(), play.pixel()->wallToBuildCount());
        EXPECT_EQ(Errors(play.world()), "");
        // The step from one row to the next is logged, so the last row of a wall adds nothing: 8
        // rows on 2 walls give 7 * 2 = 14 lines.
        EXPECT_EQ(play.LogCount("Next Row"),
                  static_cast<int>(play.pixel()->levelRows().size() - 1) *
                      play.pixel()->wallToBuildCount());
    }
}

TEST(LevelDesign, EveryHouseGrowsAndCanBeRoofedWithTheSlidingBrickInView) {
    const int count = SceneCount("brick-classic");
    EXPECT_GE(count, 3);
    // Starting both at zero makes the first house prove that it has places and a moving brick;
    // each later house must then beat the one before it in both.
    int lastPlaces = 0;
    float lastSpeed = 0.0f;
    for (int house = 0; house < count; ++house) {
        SCOPED_TRACE("classic scene " + std::to_string(house));
        BrickPlay play("brick-classic", std::to_string(house));
        GM* gm = play.classic();
        ASSERT_NE(gm, nullptr);
        const int places = gm->rows() * gm->columns();
        EXPECT_EQ(static_cast<int>(gm->levelBricks().size()), places);
        EXPECT_GT(places, lastPlaces);
        EXPECT_GT(gm->brickSpeed(), lastSpeed);
        lastPlaces = places;
        lastSpeed = gm->brickSpeed();
        int obstacles = 0;
        for (const auto& place : gm->levelBricks())
            obstacles += place.BrickData && place.BrickData->IsObs ? 1 : 0;
        if (house >= 1) {
            EXPECT_GT(obstacles, 0) << "later houses have rocks";
            EXPECT_GE(gm->wallToBuildCount(), 2);
        }

        // At most 300 seconds of game time, turned into frames. A house that is never roofed
        // leaves the loop here and fails on the "Full Finish" count below.
        const int frames = static_cast<int>(300.0f / BrickPlay::kFrame);
        int outOfView = 0;
        for (int i = 0; i < frames && play.LogCount("Full Finish") == 0; ++i) {
            const Brick* place = gm->currentLevelBrick();
            // While the brick can be dropped (not while it spawns from above).
            const pa::SceneObject* brick = gm->currentBrick();
            // The height limit rises by half a unit with each row: in row 4 the brick counts once
            // its local y is under 3.01.
            if (gm->m_canPickBrick && gm->m_cameraCanMove && brick &&
                brick->transform().localPosition().y <
                    0.5f * static_cast<float>(gm->m_currentRow) + 1.01f) {
                const pa::Vec2 s = play.ScreenOf(brick->transform().position());
                // The top 15 percent of the screen counts as out of view as well, so the brick
                // must stay at or below y 816 of 960.
                if (s.x < 0.0f || s.x > kWidth || s.y < 0.0f || s.y > kHeight * 0.85f) ++outOfView;
            }
            // Space is held back while the tracked place is a rock or has no data, which is why
            // the log must show no "OBS!!" afterwards.
            if (!gm->m_isGameFinished && gm->m_canPickBrick && gm->m_cameraCanMove &&
                gm->m_isMoveToNext && place && place->Data && !place->Data->IsObs)
                play.PressKey(pa::Key::Space);
            else
                play.Frame();
        }
        EXPECT_EQ(play.LogCount("Full Finish"), 1) << play.LogText();
        EXPECT_EQ(play.LogCount("OBS!!"), 0);
        EXPECT_EQ(outOfView, 0) << "frames with the sliding brick out of view";
        EXPECT_EQ(Errors(play.world()), "");
    }
}

} // namespace
} // namespace Brick::test
