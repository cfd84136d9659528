/*
 * Keeps a value inside a range and shows it through a fill and a handle. The value and range
 * setters go through Set, which clamps, redraws and then runs the scene bindings before the code
 * listeners; enabling and field edits clamp and redraw without notifying. Pointer input arrives as
 * a screen point, becomes a fraction of the track and then a value, and ends in the same Set.
 */
#include "engine/ui/Slider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace pa {

void Slider::OnEnable() {
    Selectable::OnEnable();
    m_value = Clamped(m_value);
    UpdateVisuals();
}

void Slider::OnFieldsChanged() {
    if (!isActiveAndEnabled()) return;
    m_value = Clamped(m_value);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (m_maxValue == m_minValue) return 0.0f;
    // Also holds for a backwards range: with min 10, max 0 and value 7 this is -3 / -10 = 0.3.
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(m_minValue, m_maxValue, std::clamp(t, 0.0f, 1.0f)));
}

void Slider::SetMinValue(float v) {
    m_minValue = v;
    Set(m_value, true);
    // Set redraws only when the value changes, but a new range moves the fill anyway: value 5 in 0
    // to 10 sits at 0.5, and at 0.75 once the minimum is -10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_maxValue = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    m_wholeNumbers = on;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    m_fillRect = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    m_handleRect = r;
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    // The range may be authored backwards; clamp within it either way.
    const float lo = std::min(m_minValue, m_maxValue);
    const float hi = std::max(m_minValue, m_maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave a range with fractional ends, hence the second clamp: in 0 to 2.6, 2.6
    // rounds to 3 and comes back to 2.6.
    if (m_wholeNumbers) v = std::clamp(std::round(v), lo, hi);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    // Stops listeners from hearing of a set that changes nothing, and ends the recursion when one
    // sets the same value again.
    if (next == m_value) return;
    m_value = next;
    UpdateVisuals();
    if (!notify) return;
    // A binding may destroy this slider or change its bindings, so the loop walks a copy, and what
    // the warning needs is fetched beforehand. Once self is null no member may be touched.
    World& w = world();
    const Ref<Slider> self(this);
    const std::string name = object().name();
    const std::vector<UiBinding> bindings = m_valueChangedBindings;
    for (const UiBinding& b : bindings) {
        if (!b.Call()) w.log().Warn("Slider '" + name + "': no method " + b.method + " to call");
        if (!self) return;
    }
    m_onValueChanged.Invoke(next);
}

int Slider::axis() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int ax = axis();
    // Position of the value counted from the left or bottom edge: t = 0.3 gives 0.7 when reversed.
    const float at = reversed() ? 1.0f - t : t;
    if (RectTransform* fill = m_fillRect.get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->fillMethod() != Image::FillMethod::None) {
            image->SetFillAmount(t);
        } else {
            Vec2 lo(0.0f), hi(1.0f);
            // The fill covers at to 1 when reversed and 0 to at otherwise; across the axis it
            // keeps the full span.
            if (reversed())
                lo[ax] = at;
            else
                hi[ax] = at;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = m_handleRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        // Equal anchors along the axis pin the handle to a point, so its length there comes from
        // its sizeDelta alone.
        lo[ax] = hi[ax] = at;
        handle->SetAnchors(lo, hi);
    }
}

// UpdateVisuals writes anchors as fractions of the parent's rectangle, so pointer positions must
// be measured against that same parent: the handle's first, then the fill's, else the slider's own
// object.
UiRect Slider::TrackRect() const {
    const Vec2 screen = UiSystem::ScreenOf(world());
    const SceneObject* track = &object();
    if (RectTransform* h = m_handleRect.get(); h && h->object().parent())
        track = h->object().parent();
    else if (RectTransform* f = m_fillRect.get(); f && f->object().parent())
        track = f->object().parent();
    return UiLayout::FrameOf(*track, screen).Screen();
}

void Slider::DragTo(const Vec2& screenPoint) {
    const UiRect track = TrackRect();
    const int ax = axis();
    const float length = track.size()[ax];
    if (length <= 0.0f) return;
    // Taking off the grab offset gives the wanted handle centre. For a track starting at 100 and
    // 200 long, a pointer at 155 with offset 5 gives 50 / 200 = 0.25, or 0.75 when reversed.
    float t = std::clamp((screenPoint[ax] - m_dragOffset - track.min[ax]) / length, 0.0f, 1.0f);
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::PointerPress(const UiPointer& p) {
    Selectable::PointerPress(p);
    // The base class ignores the press when the control is not interactive.
    if (!isPressed()) return;
    m_dragOffset = 0.0f;
    // A press on the handle keeps the handle where it is under the pointer.
    if (RectTransform* h = m_handleRect.get()) {
        const UiRect handle = h->ScreenRect();
        if (handle.Contains(p.position))
            m_dragOffset = p.position[axis()] - handle.center()[axis()];
    }
    // Off the handle the offset is still zero, so the value jumps to the pointer.
    DragTo(p.position);
}

void Slider::PointerDrag(const UiPointer& p) {
    if (!isPressed() || !IsInteractive()) return;
    DragTo(p.position);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Inherit<Selectable>();
    // The range and value stay plain members: their setters notify the bindings, which a file or a
    // clone must not; OnFieldsChanged clamps and redraws instead.
    t.Group("Slider")
        .Field("fillRect", &Slider::m_fillRect)
        .Field("handleRect", &Slider::m_handleRect)
        .Field("direction", &Slider::m_direction)
        .Field("minValue", &Slider::m_minValue)
        .Field("maxValue", &Slider::m_maxValue)
        .Field("wholeNumbers", &Slider::m_wholeNumbers)
        .Field("value", &Slider::m_value);
    t.Group("Events").Field("onValueChanged", &Slider::m_valueChangedBindings);
}

std::vector<std::pair<const char*, Slider::Direction>> DescribeEnum(Slider::Direction) {
    using D = Slider::Direction;
    return {{"LeftToRight", D::LeftToRight},
            {"RightToLeft", D::RightToLeft},
            {"BottomToTop", D::BottomToTop},
            {"TopToBottom", D::TopToBottom}};
}

} // namespace pa
