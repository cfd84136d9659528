// The runner's HUD on every screen shape, before the start, on the run, in a machine window and on
// the result: no element overlaps
// another, leaves the screen or covers the runner, its cloth's gates or the machines ahead.
#include "tests/support/HudLayout.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "games/runner/GM.h"
#include "games/runner/Player.h"
#include "games/runner/UiController.h"
#include "games/runner/bot/RunnerBot.h"
#include "tests/games/runner/RunnerPlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Loomrun::test {
namespace {

// The cloth reaches this far behind the runner's own place; what lies further back is passed.
constexpr float kClothReach = 4.0f;

void ExpectSoundOnEveryScreen(pa::World& world, const std::string& when) {
    pa::test::HudLayoutOptions options;
    options.interactive = [&world](const pa::Collider& c) {
        const GM* gm = world.FindFirst<GM>();
        const Player* runner = gm ? gm->m_player.get() : nullptr;
        if (!runner || Player::Of(&c.object()) == runner) return true;
        return c.transform().position().z > runner->transform().position().z - kClothReach;
    };
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens())
        EXPECT_THAT(pa::test::HudLayoutProblems(world, screen.size, options), ::testing::IsEmpty())
            << screen.name << " " << when;
}

TEST(RunnerHudLayout, FitsEveryScreenBeforeTheStartOnTheRunInAWindowAndOnTheResult) {
    RunnerPlay play;
    ExpectSoundOnEveryScreen(play.world(), "before the start");
    play.world().Service<pa::Input>().SetScreenSize(540, 960);
    RunnerBot bot;
    const float start = play.world().time().time;
    play.RunUntil(
        [&] {
            bot.BeforeFrame(play.world());
            return play.world().time().time - start > 4.0f;
        },
        5.0f);
    ExpectSoundOnEveryScreen(play.world(), "on the run");
    ASSERT_TRUE(play.RunUntil(
        [&] {
            bot.BeforeFrame(play.world());
            return play.gm().m_isCrossMachine;
        },
        10.0f));
    play.Frame();
    ASSERT_TRUE(play.gm().m_ui->m_windowGroup->activeSelf());
    ExpectSoundOnEveryScreen(play.world(), "in a machine window");
    ASSERT_TRUE(play.RunUntil(
        [&] {
            bot.BeforeFrame(play.world());
            return play.gm().m_ui->m_winPanel->activeSelf();
        },
        30.0f));
    ExpectSoundOnEveryScreen(play.world(), "on the result");
}

} // namespace
} // namespace Loomrun::test
