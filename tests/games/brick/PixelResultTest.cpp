// The pixel wall as a new player meets it: quick taps at the end of a level do not leave it, the
// tap marker leaves the pressed button in sight, the result shows the whole house, and the first
// brick of the first level waits for the first tap.
#include "engine/assets/SceneManager.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "games/brick/Brick.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GMPixel.h"
#include "games/brick/UI.h"
#include "tests/games/brick/BrickPlay.h"

#include <gtest/gtest.h>

namespace Brick::test {
namespace {

// A screen size in pixels. The two sizes below are one screen held upright and then on its side,
// so a layout that fits just one orientation fails.
struct Screen {
    int width;
    int height;
};
constexpr Screen kScreens[] = {{540, 960}, {960, 540}};

// Where the colour buttons stand on the screen, as circles (centre, radius).
struct Circle {
    pa::Vec2 centre;
    float radius;
};
// The radius is measured rather than assumed: a point 0.15 world units along the button's own
// right axis is projected next to its centre, and the pixel distance between the two is the
// radius. It therefore follows the camera and the screen size, and the circles hold just for the
// moment they are taken.
std::vector<Circle> ColourButtons(BrickPlay& play) {
    std::vector<Circle> out;
    for (BuildBtn* b : play.world().FindAll<BuildBtn>()) {
        const pa::Transform& t = b->transform();
        const pa::Vec2 c = play.ScreenOf(t.position());
        const pa::Vec2 e = play.ScreenOf(t.position() + t.right() * 0.15f);
        out.push_back({c, glm::length(e - c)});
    }
    return out;
}

// Clamping the centre into the rectangle gives the rectangle's nearest point, or the centre itself
// when it lies inside. For a rectangle from (100, 100) to (200, 150) and a centre at (210, 120),
// that point is (200, 120), 10 pixels away: a radius of 15 overlaps, while a radius of exactly 10
// merely touches and does not count.
bool Overlaps(const pa::UiRect& r, const Circle& c) {
    const pa::Vec2 nearest = glm::clamp(c.centre, r.min, r.max);
    return glm::length(nearest - c.centre) < c.radius;
}

// Steps two frames after the change, so that callers measure positions under the new size and not
// the one the session started with.
void SetScreen(BrickPlay& play, const Screen& screen) {
    play.world().Service<pa::Input>().SetScreenSize(screen.width, screen.height);
    play.Frames(2);
}

TEST(PixelResult, ItsButtonsTakeNoPressForAMomentAndStandWhereNoColourButtonWas) {
    for (const Screen& screen : kScreens) {
        for (const int wrong : {0, 6}) { // Next Level, and Try again after one star
            SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                         ", wrong " + std::to_string(wrong));
            BrickPlay play("brick-pixel", "Level1");
            SetScreen(play, screen);
            play.Frames(75);
            // Measured before the level is built, because at the result the colour buttons' parent
            // is inactive and the camera moves to its ending view. The circles keep the places
            // where a player's thumb was still tapping.
            const std::vector<Circle> colours = ColourButtons(play);
            ASSERT_FALSE(colours.empty());
            ASSERT_TRUE(play.BuildPixelLevel(wrong)) << play.LogText();
            GMPixel* gm = play.pixel();
            pa::Button* offered = wrong == 0 ? gm->nextButton() : gm->reloadButton();
            ASSERT_TRUE(offered && offered->object().activeInHierarchy());
            const pa::UiRect rect =
                offered->object().GetComponent<pa::RectTransform>()->ScreenRect();
            for (const Circle& c : colours)
                EXPECT_FALSE(Overlaps(rect, c)) << "the result button covers a colour button";

            // Taps on it for half a second do nothing; one after 0.6 s is taken.
            const pa::Ref<GMPixel> level(gm);
            const float shown = play.world().time().time;
            // The time is checked before each tap, so the last one starts under 0.55 s. The loop
            // ends because tapping steps frames, which moves the world's clock on.
            while (play.world().time().time - shown < 0.55f)
                play.Tap(BrickPlay::ScreenOf(*offered));
            // A scene change asked for by a tap needs frames to happen; checking at once could
            // miss it.
            play.Frames(2);
            // The reference turns false once the manager is destroyed with its scene. This is what
            // catches Try again: reloading Level1 leaves the build index at 0, so the index check
            // alone would not notice.
            EXPECT_TRUE(level) << "a tap in the first moment left the level";
            EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), 0);
            // With the two frames above, this puts eight frames between the last refused tap and
            // the next, to carry the clock past 0.6 s.
            play.Frames(6);
            play.Tap(BrickPlay::ScreenOf(*offered));
            play.Frames(2);
            EXPECT_FALSE(level) << "the button takes presses after the moment";
        }
    }
}

TEST(PixelResult, TheTapMarkerRingsThePressedButtonAndLeavesItsCapInSight) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        BrickPlay play("brick-pixel", "Level1");
        SetScreen(play, screen);
        // There is no current level brick until a place is highlighted, and the next line reads
        // its kind to pick the button.
        ASSERT_TRUE(play.WaitForPlace());
        BuildBtn* button = play.ButtonFor(play.pixel()->currentLevelBrick()->Data.get());
        ASSERT_NE(button, nullptr);
        // A press off the button's centre, as a thumb lands.
        const pa::Transform& t = button->transform();
        const pa::Vec2 centre = play.ScreenOf(t.position());
        const float radius = glm::length(play.ScreenOf(t.position() + t.right() * 0.15f) - centre);
        // The offset is about 0.67 of the radius, so the press still lands on the button while
        // being clearly away from its centre.
        play.Tap(centre + pa::Vec2(radius * 0.6f, -radius * 0.3f));

        const pa::SceneObject* marker = play.world().FindObject("Tap Marker");
        ASSERT_NE(marker, nullptr);
        const auto* image = marker->GetComponent<pa::Image>();
        ASSERT_GT(image->color().a, 0.0f) << "the marker shows the tap";
        ASSERT_TRUE(image->sprite());
        EXPECT_EQ(image->sprite()->shape(), pa::Sprite::Shape::None) << "a ring, not a filled disc";
        // The children are drawn with the marker, so a filled disc among them would hide the
        // button just as a filled marker would.
        for (const pa::SceneObject* child : marker->children()) {
            const auto* inner = child->GetComponent<pa::Image>();
            ASSERT_TRUE(inner && inner->sprite());
            EXPECT_EQ(inner->sprite()->shape(), pa::Sprite::Shape::None) << child->name();
        }
        const pa::UiRect rect = marker->GetComponent<pa::RectTransform>()->ScreenRect();
        const float hole = 0.5f * UI::kRingHole * rect.size().x;
        // One circle lies inside another when the distance between centres plus the inner radius
        // is at most the outer radius; half a pixel is allowed for rounding. With a button radius
        // of 40, a ring centred on the button needs a hole radius of at least 39.5, but one
        // centred on the press, 26.8 pixels away, would need 66.3.
        EXPECT_LE(glm::length(rect.center() - centre) + radius, hole + 0.5f)
            << "the ring crosses the button";
    }
}

TEST(PixelResult, TheResultFramesEveryWallOfTheHouseBesideItsPanel) {
    struct Case {
        const char* scene;
        int level;
    };
    for (const Screen& screen : kScreens) {
        for (const Case c : {Case{"Level1", 1}, Case{"Level5", 5}, Case{"Level10", 10}}) {
            SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            BrickPlay play("brick-pixel", c.scene, c.level);
            SetScreen(play, screen);
            ASSERT_TRUE(play.BuildPixelLevel(0, 600.0f)) << play.LogText();
            // The camera settles on its ending view.
            play.Frames(120);
            GMPixel* gm = play.pixel();
            const pa::SceneObject* house = play.world().FindObject("House");
            ASSERT_NE(house, nullptr);
            pa::UiRect panel;
            // A build without wrong pixels rates three stars, hence this object. The rectangle of
            // its active child is kept; the assertion below covers the case where none is active.
            for (const pa::SceneObject* o : play.world().FindObject("Stars3")->children()) {
                if (o->activeSelf()) panel = o->GetComponent<pa::RectTransform>()->ScreenRect();
            }
            ASSERT_GT(panel.size().x, 0.0f) << "no stars panel shown";
            const pa::UiRect button =
                gm->nextButton()->object().GetComponent<pa::RectTransform>()->ScreenRect();
            const pa::UiRect screenRect{
                {0.0f, 0.0f},
                {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
            int bricks = 0;
            int outside = 0;
            for (const Brick* b : play.world().FindAll<Brick>()) {
                // Bricks outside the house are left out, as the ending view need not show them.
                if (!b->object().IsChildOf(*house)) continue;
                ++bricks;
                for (const float x : {-0.5f, 0.5f}) {
                    for (const float y : {-0.5f, 0.5f}) {
                        // These are the four corners of the brick's local z = -0.5 face, taken
                        // through its transform so that turned walls are measured where they
                        // really stand. Corners are counted, not bricks, so one hidden brick can
                        // add four.
                        const pa::Vec2 s =
                            play.ScreenOf(b->transform().TransformPoint({x, y, -0.5f}));
                        if (!screenRect.Contains(s) || panel.Contains(s) || button.Contains(s))
                            ++outside;
                    }
                }
            }
            // Without any bricks the count of hidden corners would be zero and the test would pass
            // on an empty house.
            EXPECT_GT(bricks, 0);
            EXPECT_EQ(outside, 0) << "corners of the house out of sight or under the result";
        }
    }
}

TEST(PixelResult, OnTheFirstLevelTheFirstBrickWaitsForTheFirstTap) {
    BrickPlay play("brick-pixel", "Level1", 1);
    SetScreen(play, kScreens[0]);
    GMPixel* gm = play.pixel();
    ASSERT_TRUE(play.WaitForPlace());
    const pa::SceneObject* brick = gm->currentBrick();
    ASSERT_NE(brick, nullptr);
    // The drift shows in the local x, so an unchanged value after the long wait means the brick
    // stood still.
    const float x = brick->transform().localPosition().x;
    play.Frames(6 * 60); // far longer than the drift over a place takes
    EXPECT_EQ(gm->currentBrick(), brick);
    EXPECT_FLOAT_EQ(brick->transform().localPosition().x, x) << "the first brick drifted";
    EXPECT_EQ(play.LogCount("Next Row"), 0) << "the first place was skipped";
    EXPECT_EQ(gm->m_wrongPixelsCount, 0);
    // The banner says what the drift means.
    const pa::SceneObject* hintObject = play.world().FindObject("Hint");
    ASSERT_NE(hintObject, nullptr);
    const std::string& hint = hintObject->GetComponent<pa::Text>()->text();
    EXPECT_NE(hint.find("drift"), std::string::npos) << hint;
    EXPECT_NE(hint.find("hole"), std::string::npos) << hint;

    // The first tap builds it; the next brick drifts as the rules say.
    play.TapButton(*play.ButtonFor(gm->currentLevelBrick()->Data.get()));
    // The null check matters: between two bricks there may be no current one, and null also
    // differs from the first brick, which would end the wait too early.
    ASSERT_TRUE(play.RunUntil([&] { return gm->currentBrick() && gm->currentBrick() != brick; }));
    ASSERT_TRUE(play.WaitForPlace());
    const pa::SceneObject* next = gm->currentBrick();
    // Taken after the wait for a place, so the comparison covers the next brick's drift alone and
    // not its arrival.
    const float from = next->transform().localPosition().x;
    play.Frames(60);
    EXPECT_GT(next->transform().localPosition().x, from) << "later bricks drift";
}

TEST(PixelResult, OnLaterLevelsTheFirstBrickDriftsAtOnce) {
    BrickPlay play("brick-pixel", "Level2", 2);
    SetScreen(play, kScreens[0]);
    GMPixel* gm = play.pixel();
    ASSERT_TRUE(play.WaitForPlace());
    const pa::SceneObject* brick = gm->currentBrick();
    const float x = brick->transform().localPosition().x;
    // No tap is made here, so a larger x can come from the drift alone; this is the counterpart to
    // the waiting brick of the first level.
    play.Frames(60);
    EXPECT_GT(brick->transform().localPosition().x, x);
}

} // namespace
} // namespace Brick::test
