// Both walls' HUDs on every screen shape, in play and on the result panel: no element overlaps
// another, leaves the screen or covers a colour button or a level brick of the wall.
#include "tests/support/HudLayout.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GM.h"
#include "games/brick/GMPixel.h"
#include "games/brick/UI.h"
#include "games/brick/WallGrid.h"
#include "tests/games/brick/BrickPlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brick::test {
namespace {

// The screen the plays run on between the checks.
constexpr int kPlayWidth = 540;
constexpr int kPlayHeight = 960;

bool Interactive(const pa::Collider& c) {
    return c.object().layer() == kLevelBrickLayer || c.object().GetComponent<BuildBtn>();
}

// The colour buttons and level bricks partly off the screen, by name: their x extent through the
// main camera (a button is 0.3 wide, a brick 1).
std::vector<std::string> PlayAreaOffScreen(BrickPlay& play, pa::Vec2 screen) {
    std::vector<std::string> off;
    for (const pa::Collider* c : play.world().FindAll<pa::Collider>()) {
        if (!c->enabled() || !Interactive(*c) || !c->object().activeInHierarchy()) continue;
        const pa::Transform& t = c->transform();
        const float half = c->object().GetComponent<BuildBtn>() ? 0.15f : 0.5f;
        for (const float side : {-half, half}) {
            const pa::Vec2 s = play.ScreenOf(t.position() + t.right() * side);
            if (s.x < 0.0f || s.x > screen.x || s.y < 0.0f || s.y > screen.y) {
                off.push_back(c->object().name());
                break;
            }
        }
    }
    return off;
}

// Each screen gets a frame of its own first: the camera frames the wall for the screen's shape.
void ExpectSoundOnEveryScreen(BrickPlay& play, const std::string& when) {
    pa::test::HudLayoutOptions options;
    options.interactive = Interactive;
    // The tap marker sits wherever the player last tapped: on the button tapped, by design.
    options.ignore = [](const pa::SceneObject& o) { return o.GetComponent<UI>() != nullptr; };
    auto& input = play.world().Service<pa::Input>();
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens()) {
        input.SetScreenSize(static_cast<int>(screen.size.x), static_cast<int>(screen.size.y));
        play.Frame();
        EXPECT_THAT(pa::test::HudLayoutProblems(play.world(), screen.size, options),
                    ::testing::IsEmpty())
            << screen.name << " " << when;
        EXPECT_THAT(PlayAreaOffScreen(play, screen.size), ::testing::IsEmpty())
            << screen.name << " " << when;
    }
    input.SetScreenSize(kPlayWidth, kPlayHeight);
    play.Frame();
}

int SceneCount(const std::string& build) {
    BrickPlay play(build);
    return play.world().Service<pa::SceneManager>().sceneCount();
}

TEST(BrickHudLayout, EveryPixelLevelFitsEveryScreenInPlay) {
    const int count = SceneCount("brick-pixel");
    for (int level = 0; level < count; ++level) {
        BrickPlay play("brick-pixel", std::to_string(level));
        ASSERT_TRUE(play.WaitForPlace());
        play.Frames(75); // the camera has turned to the wall
        const std::string name = "pixel scene " + std::to_string(level);
        ExpectSoundOnEveryScreen(play, "in play on " + name);
        // The first drop swaps the level banner for the Restart button.
        GMPixel* gm = play.pixel();
        play.TapButton(*play.ButtonFor(gm->currentLevelBrick()->Data.get()));
        ASSERT_TRUE(play.WaitForPlace());
        ExpectSoundOnEveryScreen(play, "after the first drop on " + name);
    }
}

TEST(BrickHudLayout, ThePixelResultFitsEveryScreenWithEveryStarCount) {
    // No wrong pixel earns three stars and the Next button, every drop wrong one star and Retry.
    for (const bool wrong : {false, true}) {
        BrickPlay play("brick-pixel", "2");
        ASSERT_TRUE(play.BuildPixelLevel([wrong](int) { return wrong; })) << play.LogText();
        play.Frames(120); // the result has settled
        ExpectSoundOnEveryScreen(play,
                                 wrong ? "on the one-star result" : "on the three-star result");
    }
}

TEST(BrickHudLayout, EveryHouseFitsEveryScreenInPlayAndOnTheResult) {
    const int count = SceneCount("brick-classic");
    for (int house = 0; house < count; ++house) {
        const std::string name = "classic scene " + std::to_string(house);
        BrickPlay play("brick-classic", std::to_string(house));
        GM* gm = play.classic();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(play.RunUntil([&] { return gm->m_canPickBrick && gm->m_cameraCanMove; }));
        ExpectSoundOnEveryScreen(play, "in play on " + name);
        // Dropping at every chance roofs the house, some places left empty.
        ASSERT_TRUE(play.RunUntil(
            [&] {
                if (play.LogCount("Full Finish") > 0) return true;
                if (!gm->m_isGameFinished && gm->m_canPickBrick && gm->m_cameraCanMove &&
                    gm->m_isMoveToNext)
                    play.PressKey(pa::Key::Space);
                return false;
            },
            300.0f))
            << play.LogText();
        play.Frames(120);
        ExpectSoundOnEveryScreen(play, "on the result of " + name);
    }
}

} // namespace
} // namespace Brick::test
