// The dot battle's HUD on every screen shape, in each state it shows: before Play, in play (with
// the giant's call and, in a push match, the tug), and on the win and the lose panel. No element
// overlaps another, leaves the screen or covers a dot cell or a board's wall.
#include "tests/support/HudLayout.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "games/dotbattle/Player.h"
#include "games/dotbattle/UI.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace dotbattle_test;

// The boards' walls (the colliders the fighters hit) and the dot cells.
constexpr int kBoardLayer = 2;
constexpr int kCellLayer = 7;
// The level label comes in from above the screen at the start; it has settled after this.
constexpr float kLevelSlideSeconds = 1.1f;

void ExpectSound(Match& m, const pa::test::ScreenShape& screen, const std::string& when) {
    pa::test::HudLayoutOptions options;
    options.interactive = [](const pa::Collider& c) {
        const int layer = c.object().layer();
        return layer == kBoardLayer || layer == kCellLayer;
    };
    EXPECT_THAT(pa::test::HudLayoutProblems(m.world(), screen.size, options), ::testing::IsEmpty())
        << screen.name << " " << when;
}

struct Scene {
    const char* build;
    const char* name;
    int level;
};

class DotBattleHudLayout : public ::testing::TestWithParam<Scene> {};

TEST_P(DotBattleHudLayout, FitsEveryScreenBeforePlayInPlayAndOnTheResult) {
    const Scene& scene = GetParam();
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens()) {
        Match m(scene.level, scene.build, scene.name, false, screen.size);
        Mathc3::UI* hud = m.hud();
        ASSERT_NE(hud, nullptr);
        m.RunUntil([] { return false; }, kLevelSlideSeconds); // the level label slides in
        ExpectSound(m, screen, "before Play");

        m.Tap(hud->playButton());
        ASSERT_FALSE(Match::Shown(&hud->playButton()->object())) << screen.name;
        ExpectSound(m, screen, "in play");
        // The call to let go for a giant shows while a long chain is drawn.
        hud->releaseGiantText()->object().SetActive(true);
        ExpectSound(m, screen, "with the giant's call");

        Mathc3::Board::SendBoardDestroyed.Raise(m.world());
        ASSERT_TRUE(Match::Shown(hud->winPanel())) << screen.name;
        ExpectSound(m, screen, "on the win panel");
    }
}

TEST_P(DotBattleHudLayout, FitsEveryScreenOnTheLosePanel) {
    const Scene& scene = GetParam();
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens()) {
        Match m(scene.level, scene.build, scene.name, false, screen.size);
        m.RunUntil([] { return false; }, kLevelSlideSeconds);
        m.Tap(m.hud()->playButton());
        pa::TemplateRef t{&m.world().Service<pa::AssetDatabase>().LoadTemplate(
            "templates/dotbattle/Fighter.json")};
        Mathc3::Player* fighter = m.world().Instantiate(t).GetComponent<Mathc3::Player>();
        Mathc3::Board* player = m.board(false);
        while (player->health() > 0)
            player->Damage(*fighter);
        ASSERT_TRUE(Match::Shown(m.hud()->losePanel())) << screen.name;
        ExpectSound(m, screen, "on the lose panel");
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, DotBattleHudLayout,
                         ::testing::Values(Scene{"dotbattle", "Match", 1},
                                           Scene{"dotbattle", "BossMatch", 5},
                                           Scene{"dotbattle-push", "Push", 6}),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
