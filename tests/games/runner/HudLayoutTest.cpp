// The runner's HUD on every screen shape, before the start and on the run: no element overlaps
// another, leaves the screen or covers the runner, its cloth's gates or the machines ahead.
#include "tests/support/HudLayout.h"

#include "engine/input/Input.h"
#include "games/runner/GM.h"
#include "games/runner/bot/RunnerBot.h"
#include "tests/games/runner/RunnerPlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Loomrun::test {
namespace {

void ExpectSoundOnEveryScreen(pa::World& world, const std::string& when) {
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens())
        EXPECT_THAT(pa::test::HudLayoutProblems(world, screen.size), ::testing::IsEmpty())
            << screen.name << " " << when;
}

TEST(RunnerHudLayout, FitsEveryScreenBeforeTheStartAndOnTheRun) {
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
}

} // namespace
} // namespace Loomrun::test
