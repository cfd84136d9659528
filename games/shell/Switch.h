#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <utility>
#include <vector>

/// A settings control: a button whose knob slides between off and on. It turns the sound or the
/// music setting on and off, stores the choice in the Progress store and sets the mixer's volume of
/// that channel, so that "Off" is silent.
class Switch : public pa::Component {
public:
    /// The setting a switch controls; a switch of neither kind (0) stores nothing.
    enum class TYPE { Music = 1, Sound = 2 };

    /// Knob travel per second of smoothed frame time (the slider's range is 0 to 1).
    static constexpr float kSlideSpeed = 10.0f;

    /// The knob image whose picture is swapped when a slide ends.
    pa::Ref<pa::Image> switchHandle;
    /// Knob picture for on.
    pa::AssetRef<pa::Sprite> switchOn;
    /// Knob picture for off.
    pa::AssetRef<pa::Sprite> switchOff;
    /// The state the switch shows; it mirrors the stored value after start and after each click.
    bool isOn = false;
    /// Which setting the switch controls.
    TYPE m_type{};

    /// Hooks the click handler to the switch's button and shows the stored setting.
    void Start() override;
    /// Toggles the stored setting (for a switch of a kind) and slides the knob; the button ignores
    /// clicks until the slide has ended.
    void OnClickSwitchButton();
    /// Shows a state without storing it.
    void SwitchIt(bool status);
    /// Slides the knob to the end of the current state, then shows its picture and enables the
    /// button again.
    pa::Routine ActiveSwitchSlider();

    static void Describe(pa::TypeBuilder<Switch>& t);

private:
    pa::Ref<pa::Text> m_text;
    pa::Ref<pa::Button> _button;
    pa::Ref<pa::Slider> _slider;

    void FindControls();
    bool ControlsASetting() const;
    int StoredSetting();
    void StoreSetting(int value);
    void ShowLabel(bool on);
    void ApplyVolume();
};

/// File names of the switch kinds.
std::vector<std::pair<const char*, Switch::TYPE>> DescribeEnum(Switch::TYPE);
