#include "games/dotbattle/UI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Mathc3 {

pa::Event<> UI::OnPlayBtnClicked;
pa::Event<> UI::OnContinueBtnClicked;
pa::Event<> UI::OnTryAgainBtnClicked;

namespace {
constexpr float kPlayPulseScale = 1.1f;
constexpr float kPlayPulseSeconds = 0.5f;
constexpr float kHintPulseScale = 1.1f;
constexpr float kHintPulseSeconds = 0.2f;
constexpr float kLevelSlideSeconds = 1.0f;
constexpr int kForever = -1;

void SetShown(pa::Component* c, bool shown) {
    if (c) c->object().SetActive(shown);
}

// Grows to scale and back, forever.
void PulseScale(pa::SceneObject& object, float scale, float seconds) {
    pa::Tween::Scale(object.transform(), scale, seconds).SetLoops(kForever, pa::LoopType::Yoyo);
}

// Slides a rectangle down by distance reference pixels.
void SlideDown(pa::RectTransform& rect, float distance, float seconds) {
    const pa::Ref<pa::RectTransform> r(&rect);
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
        .Field("m_releaseGiantText", &UI::m_releaseGiantText);
}

void UI::Start() {
    auto& prefs = world().Service<pa::PreferenceStore>();
    if (m_playBtn) {
        PulseScale(m_playBtn->object(), kPlayPulseScale, kPlayPulseSeconds);
        m_playBtn->onClick().AddListener([self = pa::Ref<UI>(this)] {
            if (self) self->OnPlay();
        });
    }
    if (m_continueBtn)
        m_continueBtn->onClick().AddListener([&w = world()] { OnContinueBtnClicked.RaiseIn(w); });
    if (m_tryAgainBtn)
        m_tryAgainBtn->onClick().AddListener([&w = world()] { OnTryAgainBtnClicked.RaiseIn(w); });
    if (m_releaseGiantText)
        PulseScale(m_releaseGiantText->object(), kHintPulseScale, kHintPulseSeconds);
    if (m_levelText) {
        if (auto* rect = m_levelText->object().GetComponent<pa::RectTransform>())
            SlideDown(*rect, kLevelSlide, kLevelSlideSeconds);
        m_levelText->SetText("Level " + std::to_string(prefs.GetInt("Level", 1)));
    }
    if (m_coinText) m_coinText->SetText(std::to_string(prefs.GetInt("Coins", 0)));
    if (m_loseCoinText) m_loseCoinText->SetText("+" + std::to_string(kLoseCoins));
    if (m_winCoinText) m_winCoinText->SetText("+" + std::to_string(kWinCoins));
}

void UI::OnPlay() {
    SetShown(m_mainDimImage.get(), false);
    SetShown(m_levelText.get(), false);
    SetShown(m_coinText.get(), false);
    SetShown(m_playBtn.get(), false);
    OnPlayBtnClicked.RaiseIn(world());
}

void UI::ShowResult(bool status) {
    SetShown(m_levelText.get(), true);
    SetShown(m_coinText.get(), true);
    auto& prefs = world().Service<pa::PreferenceStore>();
    if (status) {
        if (m_winPanel) m_winPanel->SetActive(true);
        prefs.AddInt("Coins", kWinCoins, 0);
        prefs.AddInt("Level", 1, 1);
    } else {
        if (m_losePanel) m_losePanel->SetActive(true);
        prefs.AddInt("Coins", kLoseCoins, 0);
    }
}

void UI::ShowReleaseGiantText(bool status) {
    SetShown(m_releaseGiantText.get(), status);
}

} // namespace Mathc3
