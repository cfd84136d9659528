/*
 * Keeps a stored setting, a knob and a mixer channel in step. Start reads the setting from
 * Progress and shows it; a click stores the opposite value, updates isOn and sets the volume. Both
 * paths end in ActiveSwitchSlider, a routine that moves the knob over several frames and enables
 * the button again. Volume and slide both read isOn, so it has to be updated before either.
 */
#include "games/shell/Switch.h"

#include "engine/audio/Mixer.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "games/common/Progress.h"
#include "games/shell/ReadOnlyAttribute.h"

namespace {
constexpr const char* kOnLabel = "On";
constexpr const char* kOffLabel = "Off";
} // namespace

void Switch::Describe(pa::TypeBuilder<Switch>& t) {
    t.Field("switchHandle", &Switch::switchHandle)
        .Field("switchOn", &Switch::switchOn)
        .Field("switchOff", &Switch::switchOff);
    ReadOnlyAttribute::Apply(t.Field("isOn", &Switch::isOn));
    t.Field("m_text", &Switch::m_text);
    ReadOnlyAttribute::Apply(t.Field("_button", &Switch::_button));
    ReadOnlyAttribute::Apply(t.Field("_slider", &Switch::_slider));
    t.Field("m_type", &Switch::m_type);
}

std::vector<std::pair<const char*, Switch::TYPE>> DescribeEnum(Switch::TYPE) {
    return {{"Music", Switch::TYPE::Music}, {"Sound", Switch::TYPE::Sound}};
}

void Switch::Start() {
    FindControls();
    if (_button) {
        _button->onClick().AddListener(*this, [this] { OnClickSwitchButton(); });
    }
    // A switch of neither kind has to leave here, because StoredSetting and ApplyVolume treat
    // whatever is not Sound as Music.
    if (!ControlsASetting()) return;
    if (StoredSetting() != 0) {
        ShowLabel(true);
        SwitchIt(true);
    } else {
        ShowLabel(false);
        SwitchIt(false);
    }
    ApplyVolume();
}

void Switch::OnClickSwitchButton() {
    if (ControlsASetting()) {
        if (StoredSetting() != 0) {
            StoreSetting(0);
            ShowLabel(false);
            isOn = false;
        } else {
            StoreSetting(1);
            ShowLabel(true);
            isOn = true;
        }
        ApplyVolume();
    }
    if (_button) _button->SetEnabled(false);
    StartRoutine(ActiveSwitchSlider());
}

void Switch::SwitchIt(bool status) {
    // Looks the controls up again, so that a call made before Start finds them too.
    FindControls();
    isOn = status;
    StartRoutine(ActiveSwitchSlider());
}

pa::Routine Switch::ActiveSwitchSlider() {
    const float endValue = isOn ? 1.0f : 0.0f;
    const pa::AssetRef<pa::Sprite> picture = isOn ? switchOn : switchOff;
    // The test is for exact equality, so it counts on the slider keeping its value within 0 to 1.
    // At 1/60 s per frame a step is about 0.17, which makes a full slide last about 0.1 s.
    while (_slider && _slider->value() != endValue) {
        const float step = world().time().smoothDeltaTime * kSlideSpeed;
        _slider->SetValue(_slider->value() + (isOn ? step : -step));
        co_await pa::NextFrame();
    }
    if (switchHandle) switchHandle->SetSprite(picture);
    // Waits even if the knob had no way to go, so a second click in the same frame still finds the
    // button disabled.
    co_await pa::EndOfFrame();
    if (_button) _button->SetEnabled(true);
}

void Switch::FindControls() {
    _button = pa::Ref<pa::Button>(GetComponent<pa::Button>());
    pa::SceneObject* first = object().child(0);
    _slider = pa::Ref<pa::Slider>(first ? first->GetComponent<pa::Slider>() : nullptr);
}

bool Switch::ControlsASetting() const {
    return m_type == TYPE::Sound || m_type == TYPE::Music;
}

int Switch::StoredSetting() {
    Progress progress(world());
    return m_type == TYPE::Sound ? progress.Sound() : progress.Music();
}

void Switch::StoreSetting(int value) {
    Progress progress(world());
    if (m_type == TYPE::Sound)
        progress.SetSound(value);
    else
        progress.SetMusic(value);
}

void Switch::ShowLabel(bool on) {
    if (m_text) m_text->SetText(on ? kOnLabel : kOffLabel);
}

void Switch::ApplyVolume() {
    const auto channel =
        m_type == TYPE::Sound ? pa::Mixer::Channel::Sound : pa::Mixer::Channel::Music;
    world().Service<pa::Mixer>().SetChannelVolume(channel, isOn ? 1.0f : 0.0f);
}
