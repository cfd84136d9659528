#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiEvent.h"

#include <utility>
#include <vector>

namespace pa {

/// A value between minValue and maxValue, set in code or by pressing and dragging along it. The
/// fill rectangle grows from the start to the value and the handle sits at the value; when the
/// fill's image has a fill method, its fill amount shows the value instead.
class Slider : public Selectable {
public:
    /// Which way the value grows on screen.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    void OnEnable() override;
    /// Brings an edited value into the range and moves the fill and handle to it (without
    /// notifying); an inactive slider waits for OnEnable, which does the same.
    void OnFieldsChanged() override;

    /// The current value, always within the range.
    float value() const { return m_value; }
    /// Sets the value (clamped, rounded for whole numbers); listeners run when it changes.
    void SetValue(float v);
    /// Sets the value without running the listeners.
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0 at minValue.
    float normalizedValue() const;
    /// Sets the value from a fraction of the range.
    void SetNormalizedValue(float t);

    /// The lower end of the range.
    float minValue() const { return m_minValue; }
    /// Sets the lower end (the value is clamped again).
    void SetMinValue(float v);
    /// The upper end of the range.
    float maxValue() const { return m_maxValue; }
    /// Sets the upper end (the value is clamped again).
    void SetMaxValue(float v);
    /// Whether the value is rounded to whole numbers.
    bool wholeNumbers() const { return m_wholeNumbers; }
    /// Sets rounding to whole numbers (the value is rounded again).
    void SetWholeNumbers(bool on);
    /// Which way the value grows.
    Direction direction() const { return m_direction; }
    /// Sets which way the value grows.
    void SetDirection(Direction d);

    /// The rectangle stretched from the start to the value.
    RectTransform* fillRect() const { return m_fillRect.get(); }
    /// Sets the fill rectangle.
    void SetFillRect(RectTransform* r);
    /// The rectangle placed at the value.
    RectTransform* handleRect() const { return m_handleRect.get(); }
    /// Sets the handle rectangle.
    void SetHandleRect(RectTransform* r);

    /// Listeners of value changes, given the new value.
    UiEvent<float>& onValueChanged() { return m_onValueChanged; }
    /// Calls bound in the scene file, run on every change.
    const std::vector<UiBinding>& valueChangedBindings() const { return m_valueChangedBindings; }

    static void Describe(TypeBuilder<Slider>& t);

protected:
    void PointerPress(const UiPointer& p) override;
    void PointerDrag(const UiPointer& p) override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    UiRect TrackRect() const;
    void DragTo(const Vec2& screenPoint);
    int axis() const;
    bool reversed() const;

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    UiEvent<float> m_onValueChanged;
    std::vector<UiBinding> m_valueChangedBindings;
    float m_dragOffset = 0.0f; // pointer distance from the handle's centre at the press
};

/// File names of the directions.
std::vector<std::pair<const char*, Slider::Direction>> DescribeEnum(Slider::Direction);

} // namespace pa
