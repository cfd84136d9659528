/*
 * Drives the HUD through one game: Start fills the labels and hooks up the buttons, OnStart swaps
 * the waiting elements for the play label and announces the start, and ShowResult pays out and
 * brings up a panel after a delay. The panel's button then reloads the active scene, so the next
 * game begins with Start again. Payment and panel are separate steps: the coins are settled at
 * once, and only the panel waits.
 */
#include "games/shooter/UIController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

#include <string>

namespace Gustorb {

using pa::games::SetShown;

void UIController::Describe(pa::TypeBuilder<UIController>& t) {
    t.Group("UI")
        .Field("m_winPanel", &UIController::m_winPanel)
        .Required()
        .Field("m_losePanel", &UIController::m_losePanel)
        .Required()
        .Field("m_loseBtn", &UIController::m_loseBtn)
        .Required()
        .Field("m_winBtn", &UIController::m_winBtn)
        .Required()
        .Field("m_startBtn", &UIController::m_startBtn)
        .Required()
        .Field("m_startParentObj", &UIController::m_startParentObj)
        .Field("m_levelText", &UIController::m_levelText)
        .Field("m_levelParentObj", &UIController::m_levelParentObj)
        .Field("m_coinText", &UIController::m_coinText)
        .Field("m_playLevelText", &UIController::m_playLevelText)
        .Field("m_playLevelParentObj", &UIController::m_playLevelParentObj);
    t.Method("HideAll", &UIController::HideAll);
}

void UIController::Start() {
    const Progress progress(world());
    const std::string level = std::to_string(pa::games::PlayedLevel(world()));
    if (m_levelText) m_levelText->SetText(level);
    // The start group's big number goes with it; in play the level stays in sight up here.
    if (m_playLevelText) m_playLevelText->SetText("LEVEL " + level);
    if (m_coinText) m_coinText->SetText(std::to_string(progress.Coins()));
    // Winning and losing differ in panel and reward, not in what the button does.
    for (const pa::Ref<pa::Button>& button : {m_winBtn, m_loseBtn}) {
        if (button)
            button->onClick().AddListener(*this, [this] { pa::games::ReloadActiveScene(world()); });
    }
    if (m_startBtn) m_startBtn->onClick().AddListener(*this, [this] { OnStart(); });
}

void UIController::OnStart() {
    // The HUD is switched before the event is raised, so listeners already find it in its playing
    // state.
    SetShown(m_levelParentObj, false);
    SetShown(m_startParentObj, false);
    SetShown(m_playLevelParentObj, true);
    OnGameStartBtnClick.Raise();
}

// Call it once per result: each call goes through PayResult and starts another wait.
void UIController::ShowResult(bool status, int invokeTime) {
    // A player who leaves during the delay keeps what the result earned.
    const int coins = Progress(world()).PayResult(status, kWinCoins, kLoseCoins);
    if (m_coinText) m_coinText->SetText(std::to_string(coins));
    StartRoutine(ShowResulty(status, invokeTime));
}

// Both parameters are taken by value because the routine resumes after ShowResult has returned;
// references to its arguments would dangle by then.
pa::Routine UIController::ShowResulty(bool status, int invokeTime) {
    co_await pa::Seconds(static_cast<float>(invokeTime));
    SetShown(status ? m_winPanel : m_losePanel, true);
}

// Does not stop a ShowResulty that is still waiting, so a panel due later is shown even after this
// call.
void UIController::HideAll() {
    SetShown(m_winPanel, false);
    SetShown(m_losePanel, false);
    SetShown(m_loseBtn, false);
    SetShown(m_winBtn, false);
    SetShown(m_startBtn, false);
    SetShown(m_startParentObj, false);
    SetShown(m_levelText, false);
    SetShown(m_levelParentObj, false);
    SetShown(m_coinText, false);
    SetShown(m_playLevelText, false);
    SetShown(m_playLevelParentObj, false);
}

} // namespace Gustorb
