// The shipped levels played through input: a run with no steering, the machine window, the
// object gates and their mirrors, the finish with its reward, Next, and the saved-scene redirect.
#include "engine/assets/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/visual/ClothRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "games/common/Progress.h"
#include "games/runner/FinishLine.h"
#include "games/runner/GM.h"
#include "games/runner/Gate.h"
#include "games/runner/Player.h"
#include "games/runner/UiController.h"
#include "games/runner/bot/RunnerBot.h"
#include "tests/games/runner/RunnerPlay.h"

#include <gtest/gtest.h>

namespace Loomrun::test {
namespace {

// Counts the objects on the cloth over all slots. An empty slot reference counts as zero instead
// of being followed.
int PlacedOnCloth(const Player& runner) {
    int n = 0;
    for (const auto& slot : runner.StampLogoPoses())
        n += slot ? slot->childCount() : 0;
    return n;
}

// Texels of image that are not the plain cloth colour: the printed ones.
int PrintedTexels(const pa::TextureImage& image, const pa::Color& cloth) {
    int changed = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            changed += glm::distance(image.Texel(x, y), cloth) > 0.05f;
    }
    return changed;
}

int PrintedTexels(const pa::ClothRenderer& cloth) {
    return PrintedTexels(cloth.image(), cloth.color());
}

// Level3 opens with a green machine and a press in the middle lane, a second green machine to the
// right: an unsteered run takes the first window and misses the second.
TEST(RunnerRun, UnsteeredRunPaintsItsLaneFillsInsideTheWindowAndPaysAtTheFinish) {
    RunnerPlay play("Level3", "Level3");
    GM& gm = play.gm();
    Player& runner = *gm.m_player;
    const auto* cloth = runner.Cloth()->GetComponent<pa::ClothRenderer>();
    ASSERT_EQ(PrintedTexels(*cloth), 0);
    EXPECT_FALSE(runner.isActive()) << "nothing moves before the start button";
    play.TapButton(*gm.m_ui->m_startBtn);
    ASSERT_TRUE(gm.m_isGameStarted);

    // Objects appear only while the window is open or just after it closed (a press that
    // started inside it lands 0.1 s later).
    float lastOpen = -1.0f, windowOpened = -1.0f, windowClosed = -1.0f;
    int placed = 0;
    auto* finish = play.world().FindFirst<FinishLine>();
    ASSERT_TRUE(play.RunUntil(
        [&] {
            const float now = play.world().time().time;
            if (gm.m_isCrossMachine) {
                lastOpen = now;
                if (windowOpened < 0.0f) windowOpened = now;
            } else if (windowOpened >= 0.0f && windowClosed < 0.0f) {
                windowClosed = now;
            }
            const int onCloth = PlacedOnCloth(runner);
            if (onCloth > placed) {
                EXPECT_GE(lastOpen, 0.0f) << "an object was placed before any window opened";
                EXPECT_LE(now - lastOpen, 0.25f) << "an object was placed outside the window";
                placed = onCloth;
            }
            return finish->m_isPlayerReached;
        },
        30.0f));
    EXPECT_NEAR(windowClosed - windowOpened, 2.0f, 0.05f);
    EXPECT_EQ(gm.m_correctCrossCount, 1);
    EXPECT_GT(placed, 0);

    // Logo gates in the middle lane printed, those of the side lanes did not.
    for (const Gate* gate : play.world().FindAll<Gate>()) {
        if (gate->Type != Gate::TYPE::StampLogo) continue;
        const bool onPath = std::abs(gate->transform().position().x) < 0.5f;
        EXPECT_EQ(gate->m_isStampLogoActive, !onPath) << gate->object().name();
    }
    EXPECT_GT(PrintedTexels(*cloth), 200);

    // Every object on the cloth is mirrored, faded out, on the character's slot of that index.
    for (std::size_t i = 0; i < runner.StampLogoPoses().size(); ++i) {
        const pa::SceneObject& clothSlot = *runner.StampLogoPoses()[i];
        const pa::SceneObject& characterSlot = *gm.m_characterStampPoses[i];
        ASSERT_EQ(characterSlot.childCount(), 1 + clothSlot.childCount()) << "slot " << i;
        if (clothSlot.childCount() == 0) continue;
        const auto* part = characterSlot.children()[1]->GetComponentInChildren<pa::MeshRenderer>();
        EXPECT_FLOAT_EQ(part->drawnMaterial(0)->alpha(), 0.0f);
        EXPECT_EQ(clothSlot.children()[0]->name(), characterSlot.children()[1]->name());
    }

    // The hand-over: the runner goes and the mirrors show.
    ASSERT_TRUE(play.RunUntil([&] { return !runner.object().activeSelf(); }, 5.0f));
    for (const auto& slot : gm.m_characterStampPoses) {
        if (slot->childCount() > 1) {
            const auto* part = slot->children()[1]->GetComponentInChildren<pa::MeshRenderer>();
            EXPECT_FLOAT_EQ(part->drawnMaterial(0)->alpha(), 1.0f);
        }
    }
    // The character's fourth skinned part wears the runner's material and the cloth's prints.
    const auto parts = gm.m_character->GetComponentsInChildren<pa::SkinnedMeshRenderer>(true);
    ASSERT_GT(parts.size(), GM::kWornSkinnedPart);
    const pa::SkinnedMeshRenderer& worn = *parts[GM::kWornSkinnedPart];
    EXPECT_EQ(worn.drawnMaterial(0), gm.m_playerMat.get());
    ASSERT_NE(worn.image(), nullptr) << "the printed picture vanished with the cloth";
    // Shrunk onto the front of the part, the prints keep a good share of their texels.
    EXPECT_GT(PrintedTexels(*worn.image(), cloth->color()), PrintedTexels(*cloth) / 2);
    // The reward was paid at the finish line, with the scene of the next level; the panel
    // shows 3 s after the hand-over.
    const Progress progress(play.world());
    EXPECT_EQ(progress.Level(), 2);
    EXPECT_EQ(progress.Coins(), 100);
    EXPECT_EQ(progress.SceneName(), "Level2");
    play.RunUntil([] { return false; }, 2.9f);
    EXPECT_FALSE(gm.m_ui->m_winPanel->activeSelf()) << "the panel waits 3 s";
    play.RunUntil([] { return false; }, 0.2f);
    EXPECT_EQ(progress.Level(), 2) << "paid once";
    EXPECT_EQ(progress.Coins(), 100);
    ASSERT_TRUE(gm.m_ui->m_winPanel->activeSelf());
    // The result tells what the run did: its machines, its filled slots and its stars.
    EXPECT_EQ(gm.m_ui->m_machinesText->text(), "Green machines: 1 of 2\nRed machines: 0");
    EXPECT_EQ(gm.m_ui->m_slotsText->text(), "Objects placed: " + std::to_string(placed) + " of 9");
    int lit = 0;
    for (int i = 0; i < gm.m_ui->m_starsObj->childCount(); ++i)
        lit += gm.m_ui->m_starsObj->child(i)->child(0)->activeSelf();
    EXPECT_EQ(lit, 2) << "the missed green machine costs a star";

    play.TapButton(*gm.m_ui->m_winBtn);
    EXPECT_EQ(progress.SceneName(), "Level2");
    play.Frame();
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeName(), "Level2");
}

TEST(RunnerRun, NoClothSlotEverHoldsTwoObjectsOnAnyLevel) {
    RunnerPlay play;
    RunnerBot bot;
    auto& scenes = play.world().Service<pa::SceneManager>();
    const Progress progress(play.world());
    int placed = 0;
    ASSERT_TRUE(play.RunUntil(
        [&] {
            bot.BeforeFrame(play.world());
            const GM* gm = play.world().FindFirst<GM>();
            const Player* runner = gm ? gm->m_player.get() : nullptr;
            if (runner && runner->object().activeSelf()) {
                for (const auto& slot : runner->StampLogoPoses()) {
                    EXPECT_LE(slot->childCount(), 1)
                        << scenes.activeName() << " slot " << slot->name() << " stacks";
                }
                placed = std::max(placed, PlacedOnCloth(*runner));
            }
            return progress.Level() == 6 || ::testing::Test::HasFailure();
        },
        5 * 25.0f));
    EXPECT_GT(placed, 0) << "the object presses placed something";
}

TEST(RunnerRun, NextAtTheLastLevelOpensTheLastSceneByName) {
    RunnerPlay play;
    auto& scenes = play.world().Service<pa::SceneManager>();
    Progress progress(play.world());
    const int count = scenes.sceneCount();
    ASSERT_EQ(count, 5);
    // A random draw would hit the last scene now and then: ask several times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        progress.SetLevel(count);
        UiController& ui = *play.gm().m_ui;
        ui.m_winPanel->SetActive(true);
        play.Frame();
        play.TapButton(*ui.m_winBtn);
        EXPECT_EQ(progress.SceneName(), "Level5") << "attempt " << attempt;
        play.RunUntil([&] { return !scenes.loadPending(); }, 1.0f);
        EXPECT_EQ(scenes.activeName(), "Level5") << "attempt " << attempt;
    }
}

// Stars lit on the win panel once a run of scene ends, played by the bot or not steered at all.
int StarsOfARun(const std::string& scene, bool byBot) {
    RunnerPlay play(scene, scene);
    RunnerBot bot;
    UiController& ui = *play.gm().m_ui;
    if (!byBot) play.TapButton(*ui.m_startBtn);
    const bool shown = play.RunUntil(
        [&] {
            if (byBot) bot.BeforeFrame(play.world());
            return ui.m_winPanel->activeSelf();
        },
        40.0f);
    EXPECT_TRUE(shown) << scene;
    int lit = 0;
    for (int i = 0; i < ui.m_starsObj->childCount(); ++i)
        lit += ui.m_starsObj->child(i)->child(0)->activeSelf();
    return lit;
}

TEST(RunnerLevels, EachAsksForSteeringAndTheBotEarnsEveryStar) {
    for (const char* scene : {"Level1", "Level2", "Level3", "Level4", "Level5"}) {
        EXPECT_LT(StarsOfARun(scene, false), 3) << scene << " gives every star to a straight run";
        EXPECT_EQ(StarsOfARun(scene, true), 3) << scene << " cannot be played to three stars";
    }
}

TEST(RunnerRun, SavedSceneNameRedirectsAFreshLevelScene) {
    // The saved name is in place before the level scene opens, so the redirect has already
    // happened when the constructor returns.
    RunnerPlay play("", "Level3");
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeName(), "Level3");
}

TEST(RunnerRun, BotFinishesEveryLevelAndAdvances) {
    RunnerPlay play;
    RunnerBot bot;
    auto& scenes = play.world().Service<pa::SceneManager>();
    const Progress progress(play.world());
    ASSERT_TRUE(play.RunUntil(
        [&] {
            bot.BeforeFrame(play.world());
            // The level counter starts at 1 and goes up with each win, so 6 means that five levels
            // are done. The limit allows 25 s for each, and five rewards of 100 make the 500 coins
            // below.
            return progress.Level() == 6;
        },
        5 * 25.0f));
    EXPECT_EQ(progress.Coins(), 500);
    play.RunUntil(
        [&] {
            bot.BeforeFrame(play.world());
            return scenes.activeName() != "Level5";
        },
        3.0f);
    // Which level follows the fifth is left open: any name that begins with "Level" and stands in
    // the build list is accepted.
    const std::string next = progress.SceneName();
    EXPECT_TRUE(next.rfind("Level", 0) == 0 && scenes.build().IndexOf(next) >= 0) << next;
}

} // namespace
} // namespace Loomrun::test
