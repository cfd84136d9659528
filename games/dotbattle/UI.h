#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Mathc3 {

/// The dot battle's HUD: the Play button that starts the match, the level and coin labels, the
/// big-fighter hint, and the win and lose panels with their rewards and buttons.
class UI : public pa::Component {
public:
    /// Coins added for a won match.
    static constexpr int kWinCoins = 100;
    /// Coins added for a lost match.
    static constexpr int kLoseCoins = 20;
    /// Reference pixels the level label slides down when the HUD starts.
    static constexpr float kLevelSlide = 236.0f;

    static const pa::ClassEvent<> OnPlayBtnClicked;
    static const pa::ClassEvent<> OnContinueBtnClicked;
    static const pa::ClassEvent<> OnTryAgainBtnClicked;

    /// Describes the fields for scene files.

    static void Describe(pa::TypeBuilder<UI>& t);

    /// Pulses the Play button and the hint, attaches the buttons, slides in the level label and
    /// fills the level, coin and reward labels.
    void Start() override;

    /// Shows the result of the match (true: won), saves its reward and shows the coin balance
    /// after it.
    void ShowResult(bool status);
    /// Shows or hides the big-fighter hint.
    void ShowReleaseGiantText(bool status);
    /// Shows the tug of a push match: the share of the push points each side has made and who
    /// leads (the log settles toward the side that pushes less).
    /// The meter shows from Play on; before, the start shade holds the top of the screen.
    void ShowTug(int playerPoints, int computerPoints);

    /// The button that starts the match.
    pa::Button* playButton() const { return m_playBtn.get(); }
    /// The win panel's button to the next match.
    pa::Button* continueButton() const { return m_continueBtn.get(); }
    /// The lose panel's button that plays the match again.
    pa::Button* tryAgainButton() const { return m_tryAgainBtn.get(); }
    /// The panel shown on a win.
    pa::SceneObject* winPanel() const { return m_winPanel.get(); }
    /// The panel shown on a loss.
    pa::SceneObject* losePanel() const { return m_losePanel.get(); }
    /// The level label.
    pa::Text* levelText() const { return m_levelText.get(); }
    /// The coin label.
    pa::Text* coinText() const { return m_coinText.get(); }
    /// The big-fighter hint.
    pa::Text* releaseGiantText() const { return m_releaseGiantText.get(); }
    /// The tug meter of push matches.
    pa::SceneObject* tugPanel() const { return m_tugPanel.get(); }
    /// The player's share of the tug.
    pa::Image* tugFill() const { return m_tugFill.get(); }
    /// Who leads the tug.
    pa::Text* tugText() const { return m_tugText.get(); }

private:
    void OnPlay();

    pa::Ref<pa::Button> m_playBtn;
    pa::Ref<pa::Button> m_continueBtn;
    pa::Ref<pa::Button> m_tryAgainBtn;
    pa::Ref<pa::SceneObject> m_winPanel;
    pa::Ref<pa::SceneObject> m_losePanel;
    pa::Ref<pa::Text> m_winCoinText;
    pa::Ref<pa::Text> m_loseCoinText;
    pa::Ref<pa::Text> m_coinText;
    pa::Ref<pa::Text> m_levelText;
    pa::Ref<pa::Image> m_mainDimImage;
    pa::Ref<pa::Text> m_releaseGiantText;
    pa::Ref<pa::SceneObject> m_tugPanel;
    pa::Ref<pa::Image> m_tugFill;
    pa::Ref<pa::Text> m_tugText;
    bool m_playing = false;
    bool m_hasTug = false;
};

} // namespace Mathc3
