#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/runner/RunRating.h"

#include <string>

namespace Loomrun {

/// The stamp runner's HUD: level and coin labels, the start button, the result panels with their
/// reward, and the next and retry buttons that open a level scene by name.
class UiController : public pa::Component {
public:
    /// Coins paid for a won level.
    static constexpr int kWinCoins = 100;
    /// Coins paid for a lost level.
    static constexpr int kLoseCoins = 20;

    /// Raised when the start button is clicked.
    pa::Event<> OnGameStartBtnClick;

    static void Describe(pa::TypeBuilder<UiController>& t);

    /// Fills the labels and attaches the button handlers.
    void Start() override;
    /// Hides every HUD element.
    void HideAll();
    /// Pays the result (status true: won) once, when it is decided: the coins, on a win the
    /// level with the name of the scene that level opens, so that a player who leaves before
    /// Next comes back to that scene; the coin label shows the balance after.
    void PayResult(bool status);
    /// After invokeTime seconds shows the win (status true) or lose panel (paying the result
    /// first if nothing did).
    void ShowResult(bool status, int invokeTime);
    /// Shows the bar of the open machine window filled by the share left (hidden at 0).
    void ShowMachineWindow(float left);
    /// Writes the run's machines and filled slots on the win panel and lights its stars.
    void ShowRunSummary(const RunSummary& run);
    /// The scene name "Level" followed by level.
    static std::string LevelSceneName(int level);

    pa::Ref<pa::SceneObject> m_winPanel;
    pa::Ref<pa::SceneObject> m_losePanel;
    pa::Ref<pa::Button> m_loseBtn;
    pa::Ref<pa::Button> m_winBtn;
    pa::Ref<pa::Button> m_startBtn;
    pa::Ref<pa::SceneObject> m_startParentObj;
    pa::Ref<pa::Text> m_levelText;
    pa::Ref<pa::SceneObject> m_levelParentObj;
    pa::Ref<pa::Text> m_coinText;
    pa::Ref<pa::SceneObject> m_windowGroup;
    pa::Ref<pa::Image> m_windowFill;
    pa::Ref<pa::Text> m_machinesText;
    pa::Ref<pa::Text> m_slotsText;
    pa::Ref<pa::SceneObject> m_starsObj;

private:
    void OnStartClick();
    void OnNextClick();
    void OnRetryClick();
    void OpenLevelScene(const std::string& name);
    /// The scene the next button opens at the saved level.
    std::string NextSceneName();
    pa::Routine Result(bool status, int invokeTime);

    bool m_paid = false;
    std::string m_nextScene; // chosen when a win was paid
};

} // namespace Loomrun
