// The tower conquest's HUD on every screen shape and every shipped level, in play and on the win
// and the lose panel: no element overlaps another, leaves the screen or covers a tower.
#include "tests/support/HudLayout.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "games/towers/UiController.h"
#include "tests/games/towers/TowersKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using towers_test::Level;

// The towers, generators and operators alike.
constexpr int kTowerLayer = 8;

void ExpectSoundOnEveryScreen(Level& g, const std::string& when) {
    pa::test::HudLayoutOptions options;
    options.interactive = [](const pa::Collider& c) { return c.object().layer() == kTowerLayer; };
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens()) {
        // The screen turns or changes; the next frame frames the board for it.
        g.world().Service<pa::Input>().SetScreenSize(static_cast<int>(screen.size.x),
                                                     static_cast<int>(screen.size.y));
        g.Frame();
        EXPECT_THAT(pa::test::HudLayoutProblems(g.world(), screen.size, options),
                    ::testing::IsEmpty())
            << screen.name << " " << when;
    }
}

class TowersHudLayout : public ::testing::TestWithParam<int> {};

TEST_P(TowersHudLayout, FitsEveryScreenInPlayAndOnBothResults) {
    const int level = GetParam();
    const std::string scene = "Level" + std::to_string(level);
    {
        Level g(scene, level);
        ExpectSoundOnEveryScreen(g, scene + " in play");
        g.hud()->ShowResult(true);
        ASSERT_TRUE(Level::Shown(g.hud()->winPanel()));
        ExpectSoundOnEveryScreen(g, scene + " on the win panel");
    }
    Level g(scene, level);
    g.hud()->ShowResult(false);
    ASSERT_TRUE(Level::Shown(g.hud()->losePanel()));
    ExpectSoundOnEveryScreen(g, scene + " on the lose panel");
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TowersHudLayout, ::testing::Range(1, 11));

} // namespace
