#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Gustorb {

/// The shooter's HUD: the level and coin labels and the start button while waiting, and the win
/// and lose panels, which pay the reward when they show and reload the level on their buttons.
class UIController : public pa::Component {
public:
    /// Coins paid for a won game.
    static constexpr int kWinCoins = 100;
    /// Coins paid for a lost game.
    static constexpr int kLoseCoins = 20;

    /// Raised when the start button is pressed.
    pa::Event<> OnGameStartBtnClick;

    /// Describes the fields and the callable HideAll for scene files.
    static void Describe(pa::TypeBuilder<UIController>& t);

    /// Fills the level and coin labels and attaches the buttons.
    void Start() override;

    /// Pays the result's reward now (true: won), when the result is decided, and shows its
    /// panel invokeTime seconds from now, the coin label showing the balance after the reward.
    void ShowResult(bool status, int invokeTime);
    /// Hides every element of the HUD.
    void HideAll();

    /// The start button.
    pa::Button* startButton() const { return m_startBtn.get(); }
    /// The win panel's button.
    pa::Button* winButton() const { return m_winBtn.get(); }
    /// The lose panel's button.
    pa::Button* loseButton() const { return m_loseBtn.get(); }
    /// The panel shown on a win.
    pa::SceneObject* winPanel() const { return m_winPanel.get(); }
    /// The panel shown on a loss.
    pa::SceneObject* losePanel() const { return m_losePanel.get(); }
    /// The level label.
    pa::Text* levelText() const { return m_levelText.get(); }
    /// The coin label.
    pa::Text* coinText() const { return m_coinText.get(); }
    /// The small level label shown while playing (in its group), once the start group is gone.
    pa::Text* playLevelText() const { return m_playLevelText.get(); }

private:
    pa::Routine ShowResulty(bool status, int invokeTime);
    void OnStart();

    pa::Ref<pa::SceneObject> m_winPanel;
    pa::Ref<pa::SceneObject> m_losePanel;
    pa::Ref<pa::Button> m_loseBtn;
    pa::Ref<pa::Button> m_winBtn;
    pa::Ref<pa::Button> m_startBtn;
    pa::Ref<pa::SceneObject> m_startParentObj;
    pa::Ref<pa::Text> m_levelText;
    pa::Ref<pa::SceneObject> m_levelParentObj;
    pa::Ref<pa::Text> m_coinText;
    pa::Ref<pa::Text> m_playLevelText;
    pa::Ref<pa::SceneObject> m_playLevelParentObj;
};

} // namespace Gustorb
