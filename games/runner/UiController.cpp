/*
 * Runs the level HUD from the saved progress and the results handed to it. Start fills the labels
 * and attaches the button handlers; PayResult settles the coins and, on a win, picks the next
 * scene; ShowResult goes through PayResult before it opens a panel after a delay. Next and retry
 * both end in OpenLevelScene, which loads a scene and stores its name. The paid flag and the kept
 * scene name tie the payment to the later click on Next.
 */
#include "games/runner/UiController.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

namespace Loomrun {

namespace {
using pa::games::SetShown;
constexpr std::string_view kLevelScenePrefix = "Level";
} // namespace

void UiController::Describe(pa::TypeBuilder<UiController>& t) {
    t.Group("UI")
        .Field("m_winPanel", &UiController::m_winPanel)
        .Required()
        .Field("m_losePanel", &UiController::m_losePanel)
        .Field("m_loseBtn", &UiController::m_loseBtn)
        .Field("m_winBtn", &UiController::m_winBtn)
        .Required()
        .Field("m_startBtn", &UiController::m_startBtn)
        .Required()
        .Field("m_startParentObj", &UiController::m_startParentObj)
        .Field("m_levelText", &UiController::m_levelText)
        .Field("m_levelParentObj", &UiController::m_levelParentObj)
        .Field("m_coinText", &UiController::m_coinText)
        .Group("Run")
        .Field("m_windowGroup", &UiController::m_windowGroup)
        .Field("m_windowFill", &UiController::m_windowFill)
        .Field("m_machinesText", &UiController::m_machinesText)
        .Field("m_slotsText", &UiController::m_slotsText)
        .Field("m_starsObj", &UiController::m_starsObj);
}

void UiController::ShowMachineWindow(float left) {
    SetShown(m_windowGroup, left > 0.0f);
    if (m_windowFill) m_windowFill->SetFillAmount(left);
}

void UiController::ShowRunSummary(const RunSummary& run) {
    if (m_machinesText) {
        m_machinesText->SetText("Green machines: " + std::to_string(run.correctCrossings) + " of " +
                                std::to_string(run.correctMachines) +
                                "\nRed machines: " + std::to_string(run.wrongCrossings));
    }
    if (m_slotsText) {
        m_slotsText->SetText("Objects placed: " + std::to_string(run.filledSlots) + " of " +
                             std::to_string(run.slots));
    }
    // Each star of the display holds its lit look as its first child.
    if (pa::SceneObject* stars = m_starsObj.get()) {
        const int lit = StarsFor(run);
        for (int i = 0; i < stars->childCount(); ++i) {
            pa::SceneObject* star = stars->child(i);
            // Both states are written, so a star lit earlier goes dark again: with a rating of 2,
            // children 0 and 1 are lit and child 2 is turned off. A star without children is
            // skipped.
            if (star->childCount() > 0) star->child(0)->SetActive(i < lit);
        }
    }
}

std::string UiController::LevelSceneName(int level) {
    return std::string(kLevelScenePrefix) + std::to_string(level);
}

void UiController::Start() {
    const Progress progress(world());
    if (m_levelText) m_levelText->SetText(std::to_string(pa::games::PlayedLevel(world())));
    if (m_coinText) m_coinText->SetText(std::to_string(progress.Coins()));
    if (m_winBtn) m_winBtn->onClick().AddListener(*this, [this] { OnNextClick(); });
    if (m_loseBtn) m_loseBtn->onClick().AddListener(*this, [this] { OnRetryClick(); });
    if (m_startBtn) m_startBtn->onClick().AddListener(*this, [this] { OnStartClick(); });
}

void UiController::OnStartClick() {
    SetShown(m_levelParentObj, false);
    SetShown(m_startParentObj, false);
    // Raised last, so listeners run with the start and level groups already hidden.
    OnGameStartBtnClick.Raise();
}

// The result panels are hidden too, so a call made after Result has shown one takes it away again.
void UiController::HideAll() {
    SetShown(m_winPanel, false);
    SetShown(m_losePanel, false);
    SetShown(m_loseBtn, false);
    SetShown(m_winBtn, false);
    SetShown(m_startBtn, false);
    SetShown(m_startParentObj, false);
    SetShown(m_levelText, false);
    SetShown(m_levelParentObj, false);
    SetShown(m_coinText, false);
}

void UiController::OpenLevelScene(const std::string& name) {
    world().Service<pa::SceneManager>().LoadScene(name);
    Progress(world()).SetSceneName(name);
}

std::string UiController::NextSceneName() {
    const int level = Progress(world()).Level();
    const int count = world().Service<pa::SceneManager>().sceneCount();
    if (level - 1 < count) return LevelSceneName(level);
    // Levels count from 1 and Range leaves out its upper bound: with 5 scenes, level 5 still opens
    // Level5, while level 6 draws one of Level1 to Level5.
    return LevelSceneName(world().random().Range(1, count + 1));
}

void UiController::OnNextClick() {
    // The scene chosen when the win was paid, which the store already names.
    OpenLevelScene(m_nextScene.empty() ? NextSceneName() : m_nextScene);
}

void UiController::OnRetryClick() {
    // The saved level may have run past the build (it keeps growing on every win): retry the
    // last level scene then, rather than ask for a scene that does not exist.
    const int count = world().Service<pa::SceneManager>().sceneCount();
    const int level = Progress(world()).Level();
    // With 5 scenes, saved level 8 retries Level5. A count of 0 skips the limit, which would
    // otherwise produce the name Level0.
    OpenLevelScene(LevelSceneName(count > 0 ? std::min(level, count) : level));
}

void UiController::PayResult(bool status) {
    // The first result decides: a later call pays nothing, even with the other status.
    if (m_paid) return;
    m_paid = true;
    Progress progress(world());
    const int coins = progress.PayResult(status, kWinCoins, kLoseCoins);
    if (m_coinText) m_coinText->SetText(std::to_string(coins));
    if (!status) return;
    // Has to follow the payment, because NextSceneName reads the saved level that the win has just
    // raised. The name is kept since a second random draw on Next could differ from the one stored
    // here.
    m_nextScene = NextSceneName();
    progress.SetSceneName(m_nextScene);
}

void UiController::ShowResult(bool status, int invokeTime) {
    PayResult(status);
    StartRoutine(Result(status, invokeTime));
}

pa::Routine UiController::Result(bool status, int invokeTime) {
    // The coins are settled before this wait begins, so leaving during it costs the player only
    // the panel.
    co_await pa::Seconds(static_cast<float>(invokeTime));
    SetShown(status ? m_winPanel : m_losePanel, true);
}

} // namespace Loomrun
