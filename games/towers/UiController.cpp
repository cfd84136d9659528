/*
 * Fills the labels once at start, then reacts to the level's outcome and to the two result
 * buttons. PayResult saves the reward and ShowResult displays it; each keeps its own flag, so a
 * result may be paid first and shown later, or just shown, and is still paid once. ShowResult pays
 * before it reads the balance, which is why the coin label includes the reward. The next button
 * leads through OnNext to a scene picked from the saved level.
 */
#include "games/towers/UiController.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

#include <algorithm>
#include <string>

using pa::games::SetShown;

void UiController::Describe(pa::TypeBuilder<UiController>& t) {
    t.Group("UI")
        .Field("m_levelText", &UiController::m_levelText)
        .Field("m_coinText", &UiController::m_coinText)
        .Field("m_winPanel", &UiController::m_winPanel)
        .Required()
        .Field("m_losePanel", &UiController::m_losePanel)
        .Required()
        .Field("m_winCoinText", &UiController::m_winCoinText)
        .Field("m_loseCoinText", &UiController::m_loseCoinText)
        .Field("m_nextBtn", &UiController::m_nextBtn)
        .Required()
        .Field("m_tryAgainBtn", &UiController::m_tryAgainBtn)
        .Required();
}

void UiController::Start() {
    const Progress progress(world());
    if (m_levelText) m_levelText->SetText(pa::games::LevelLabel(pa::games::PlayedLevel(world())));
    if (m_coinText) m_coinText->SetText(std::to_string(progress.Coins()));
    if (m_winCoinText) m_winCoinText->SetText("+" + std::to_string(kWinCoins));
    if (m_loseCoinText) m_loseCoinText->SetText("+" + std::to_string(kLoseCoins));
    SetShown(m_winPanel, false);
    SetShown(m_losePanel, false);
    if (m_nextBtn) m_nextBtn->onClick().AddListener(*this, [this] { OnNext(); });
    if (m_tryAgainBtn)
        m_tryAgainBtn->onClick().AddListener(*this,
                                             [this] { pa::games::ReloadActiveScene(world()); });
}

void UiController::PayResult(bool won) {
    // The first result stands: a later call, even with the opposite result, adds nothing.
    if (m_paid) return;
    m_paid = true;
    Progress(world()).PayResult(won, kWinCoins, kLoseCoins);
}

void UiController::ShowResult(bool won) {
    if (m_shown) return;
    m_shown = true;
    PayResult(won); // a result shown without a decision before it is paid now
    if (m_coinText) m_coinText->SetText(std::to_string(Progress(world()).Coins()));
    SetShown(won ? m_winPanel : m_losePanel, true);
}

// In a build of 12 scenes, level 3 gives index 2 and level 11 gives randomIndex. With 4 scenes,
// level 10 is held at index 3, and with none the result is 0.
int UiController::BuildIndexFor(int level, int sceneCount, int randomIndex) {
    if (level > kLastOrderedLevel) return randomIndex;
    return std::clamp(level - 1, 0, std::max(sceneCount - 1, 0));
}

void UiController::OnNext() {
    auto& scenes = world().Service<pa::SceneManager>();
    const int count = scenes.sceneCount();
    // Drawn on each press, even when an ordered level ignores it, so the world's random sequence
    // moves on either way.
    const int random = world().random().Range(0, count);
    scenes.LoadScene(BuildIndexFor(Progress(world()).Level(), count, random));
}
