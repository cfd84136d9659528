#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// The tower conquest's HUD: the level and coin labels, and the result panels. A won level pays
/// kWinCoins and one level and offers the next; a lost one pays kLoseCoins and offers a retry.
class UiController : public pa::Component {
public:
    /// Coins added for a won level.
    static constexpr int kWinCoins = 100;
    /// Coins added for a lost level.
    static constexpr int kLoseCoins = 20;
    /// Levels up to this one have a scene of their own at build index level - 1; later levels
    /// open a random scene of the build.
    static constexpr int kLastOrderedLevel = 10;

    static void Describe(pa::TypeBuilder<UiController>& t);

    /// Fills the labels and attaches the buttons.
    void Start() override;

    /// Saves the reward of the level's result (true: won), once, when it is decided.
    void PayResult(bool won);
    /// Shows the result of the level (true: won) with the coin balance after its reward, once.
    void ShowResult(bool won);
    /// The build index that plays level (its own scene up to kLastOrderedLevel, then a random one).
    static int BuildIndexFor(int level, int sceneCount, int randomIndex);

    /// The win panel's button to the next level.
    pa::Button* nextButton() const { return m_nextBtn.get(); }
    /// The lose panel's button that plays the level again.
    pa::Button* tryAgainButton() const { return m_tryAgainBtn.get(); }
    /// The panel shown on a win.
    pa::SceneObject* winPanel() const { return m_winPanel.get(); }
    /// The panel shown on a loss.
    pa::SceneObject* losePanel() const { return m_losePanel.get(); }

private:
    void OnNext();

    pa::Ref<pa::Text> m_levelText;
    pa::Ref<pa::Text> m_coinText;
    pa::Ref<pa::SceneObject> m_winPanel;
    pa::Ref<pa::SceneObject> m_losePanel;
    pa::Ref<pa::Text> m_winCoinText;
    pa::Ref<pa::Text> m_loseCoinText;
    pa::Ref<pa::Button> m_nextBtn;
    pa::Ref<pa::Button> m_tryAgainBtn;
    bool m_paid = false;
    bool m_shown = false;
};
