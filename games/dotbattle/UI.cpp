/*
 * Drives the match HUD: Start fills the labels and wires the buttons, whose clicks leave as class
 * events for other code to act on. OnPlay clears the start screen before it announces the match,
 * and ShowResult brings the labels back beside the win or lose panel. The tug panel needs both
 * m_playing and m_hasTug, so OnPlay and ShowTug can come in either order.
 */
#include "games/dotbattle/UI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

#include <string>

namespace Mathc3 {

const pa::ClassEvent<> UI::OnPlayBtnClicked;
const pa::ClassEvent<> UI::OnContinueBtnClicked;
const pa::ClassEvent<> UI::OnTryAgainBtnClicked;

namespace {
constexpr float kPlayPulseScale = 1.1f;
constexpr float kPlayPulseSeconds = 0.5f;
constexpr float kHintPulseScale = 1.1f;
constexpr float kHintPulseSeconds = 0.2f;
constexpr float kLevelSlideSeconds = 1.0f;
constexpr int kForever = -1;

using pa::games::SetShown;

// Grows to scale and back, forever.
void PulseScale(pa::SceneObject& object, float scale, float seconds) {
    // The duration covers one direction only: at 0.5 seconds the Play button takes a full second
    // to grow and shrink back.
    pa::Tween::Scale(object.transform(), scale, seconds).SetLoops(kForever, pa::LoopType::Yoyo);
}

// Slides a rectangle down by distance reference pixels.
void SlideDown(pa::RectTransform& rect, float distance, float seconds) {
    // The tween calls these lambdas after this function has returned, so they hold a Ref and test
    // it instead of keeping a plain reference to a rectangle that may be gone.
    const pa::Ref<pa::RectTransform> r(&rect);
    // Anchored y grows upward, so down is a subtraction: a label at y = 0 slid by 236 ends at
    // -236.
    const pa::Vec2 to = rect.anchoredPosition() - pa::Vec2(0.0f, distance);
    pa::Tween::To(
        rect, [r] { return r ? r->anchoredPosition() : pa::Vec2(0.0f); },
        [r](pa::Vec2 v) {
            if (r) r->SetAnchoredPosition(v);
        },
        to, seconds);
}
} // namespace

void UI::Describe(pa::TypeBuilder<UI>& t) {
    t.Group("UI")
        .Field("m_playBtn", &UI::m_playBtn)
        .Field("m_continueBtn", &UI::m_continueBtn)
        .Field("m_tryAgainBtn", &UI::m_tryAgainBtn)
        .Field("m_winPanel", &UI::m_winPanel)
        .Field("m_losePanel", &UI::m_losePanel)
        .Field("m_winCoinText", &UI::m_winCoinText)
        .Field("m_loseCoinText", &UI::m_loseCoinText)
        .Field("m_coinText", &UI::m_coinText)
        .Field("m_levelText", &UI::m_levelText)
        .Field("m_mainDimImage", &UI::m_mainDimImage)
        .Field("m_releaseGiantText", &UI::m_releaseGiantText)
        .Field("m_tugPanel", &UI::m_tugPanel)
        .Field("m_tugFill", &UI::m_tugFill)
        .Field("m_tugText", &UI::m_tugText);
}

void UI::Start() {
    const Progress progress(world());
    if (m_playBtn) {
        PulseScale(m_playBtn->object(), kPlayPulseScale, kPlayPulseSeconds);
        // Goes through OnPlay instead of raising the event directly, as the other two buttons do,
        // because the HUD has to change first.
        m_playBtn->onClick().AddListener(*this, [this] { OnPlay(); });
    }
    if (m_continueBtn)
        m_continueBtn->onClick().AddListener(*this,
                                             [this] { OnContinueBtnClicked.Raise(world()); });
    if (m_tryAgainBtn)
        m_tryAgainBtn->onClick().AddListener(*this,
                                             [this] { OnTryAgainBtnClicked.Raise(world()); });
    if (m_releaseGiantText)
        PulseScale(m_releaseGiantText->object(), kHintPulseScale, kHintPulseSeconds);
    if (m_levelText) {
        if (auto* rect = m_levelText->object().GetComponent<pa::RectTransform>())
            SlideDown(*rect, kLevelSlide, kLevelSlideSeconds);
        m_levelText->SetText(pa::games::LevelLabel(pa::games::PlayedLevel(world())));
    }
    if (m_coinText) m_coinText->SetText(std::to_string(progress.Coins()));
    if (m_loseCoinText) m_loseCoinText->SetText("+" + std::to_string(kLoseCoins));
    if (m_winCoinText) m_winCoinText->SetText("+" + std::to_string(kWinCoins));
}

void UI::OnPlay() {
    SetShown(m_mainDimImage, false);
    SetShown(m_levelText, false);
    SetShown(m_coinText, false);
    SetShown(m_playBtn, false);
    // Set before the event is raised, so a listener that calls ShowTug gets the panel shown at
    // once.
    m_playing = true;
    SetShown(m_tugPanel, m_hasTug);
    OnPlayBtnClicked.Raise(world());
}

void UI::ShowResult(bool status) {
    // OnPlay hid this label and the coin label for the length of the match.
    SetShown(m_levelText, true);
    SetShown(m_coinText, true);
    SetShown(status ? m_winPanel : m_losePanel, true);
    // The coin label takes the balance returned here, which replaces the one Start wrote before
    // the reward.
    const int coins = Progress(world()).PayResult(status, kWinCoins, kLoseCoins);
    if (m_coinText) m_coinText->SetText(std::to_string(coins));
}

void UI::ShowReleaseGiantText(bool status) {
    SetShown(m_releaseGiantText, status);
}

void UI::ShowTug(int playerPoints, int computerPoints) {
    m_hasTug = true;
    // Before Play the panel stays hidden, but the fill and text below are still written, so OnPlay
    // reveals a meter that is up to date.
    SetShown(m_tugPanel, m_playing);
    const int total = playerPoints + computerPoints;
    // Points of 30 against 10 fill 0.75. The cast keeps the division from being cut to a whole
    // number, and with no points yet the meter stands at half instead of dividing by zero.
    if (m_tugFill)
        m_tugFill->SetFillAmount(total > 0 ? static_cast<float>(playerPoints) / total : 0.5f);
    if (!m_tugText) return;
    // The sign picks the leader and the text shows the size: 10 against 30 gives -20, written as
    // "Computer leads by 20".
    const int lead = playerPoints - computerPoints;
    if (lead > 0)
        m_tugText->SetText("You lead by " + std::to_string(lead));
    else if (lead < 0)
        m_tugText->SetText("Computer leads by " + std::to_string(-lead));
    else
        m_tugText->SetText("Even push");
}

} // namespace Mathc3
