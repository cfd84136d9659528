/*
 * Turns taps into marker placement, one frame at a time. The button event only stores the pressed
 * kind; Update takes it, and when a tap began that frame it either fits the ring to the matching
 * button or moves the marker to the pointer, then plays a grow and shrink pulse. Hiding is done
 * through image alpha, so the object stays active and Update keeps running while nothing is
 * visible.
 */
#include "games/brick/UI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/brick/BuildBtn.h"

namespace Brick {

namespace {
constexpr pa::Color kMarkerColor{207.0f / 255.0f, 194.0f / 255.0f, 175.0f / 255.0f, 1.0f};
constexpr pa::Color kRingColor{1.0f, 1.0f, 1.0f, 1.0f};

void PaintImage(pa::SceneObject* o, pa::Color color, float alpha) {
    if (!o) return;
    if (auto* image = o->GetComponent<pa::Image>()) {
        color.a = alpha;
        image->SetColor(color);
    }
}
} // namespace

void UI::Describe(pa::TypeBuilder<UI>& t) {
    t.Field("scaleTo", &UI::scaleTo).ReadOnly().Field("scaleFrom", &UI::scaleFrom).ReadOnly();
    t.Field("m_offsetY", &UI::m_offsetY).Field("m_offsetX", &UI::m_offsetX);
    t.Field("m_panels", &UI::m_panels);
    t.Field("m_buttonRingRadius", &UI::m_buttonRingRadius);
}

void UI::OnEnable() {
    BuildBtn::OnBuildBtnClicked.Subscribe(this, &UI::ButtonPressed);
}

void UI::OnDisable() {
    BuildBtn::OnBuildBtnClicked.Unsubscribe(this, &UI::ButtonPressed);
}

void UI::ButtonPressed(BrickData* kind) {
    m_pressed = kind;
}

// Projects the button's centre and a point one radius along the camera's right axis, so the hole's
// width follows the view. If the radius spans 40 pixels, the hole is 80 and the marker 80 / 0.8 =
// 100 pixels wide; at 2 pixels per unit sizeDelta becomes 50. The checks up front keep both
// divisions away from zero.
bool UI::RingButton(const BuildBtn& button) {
    auto* rect = GetComponent<pa::RectTransform>();
    const pa::Camera* camera = pa::Camera::Main(world());
    if (!rect || !camera || m_buttonRingRadius <= 0.0f || rect->sizeDelta().x <= 0.0f) return false;
    const pa::Transform& t = button.transform();
    const pa::Vec3 centre = camera->WorldToScreenPoint(t.position());
    const pa::Vec3 edge =
        camera->WorldToScreenPoint(t.position() + camera->transform().right() * m_buttonRingRadius);
    const float holePixels = 2.0f * glm::length(pa::Vec2(edge) - pa::Vec2(centre));
    const float pixelsPerUnit = rect->ScreenRect().size().x / rect->sizeDelta().x;
    if (pixelsPerUnit <= 0.0f) return false;
    rect->SetSizeDelta(pa::Vec2(holePixels / kRingHole / pixelsPerUnit));
    rect->SetScreenPosition(pa::Vec2(centre));
    return true;
}

void UI::Paint(float alpha) {
    PaintImage(&object(), kMarkerColor, alpha);
    PaintImage(object().child(0), kRingColor, alpha);
}

bool UI::PanelShown() const {
    for (const pa::Ref<pa::SceneObject>& panel : m_panels) {
        if (panel && panel->activeInHierarchy()) return true;
    }
    return false;
}

void UI::Start() {
    // Kept because RingButton overwrites sizeDelta, and a later tap beside the buttons has to
    // restore it.
    if (const auto* rect = GetComponent<pa::RectTransform>()) m_size = rect->sizeDelta();
    scaleFrom = transform().localScale();
    scaleTo = scaleFrom + pa::Vec3(kPulseGrowth);
    Paint(0.0f);
}

void UI::Update() {
    // Taken and cleared before the early returns, so a press during a shown panel cannot ring a
    // button on a later tap.
    BrickData* pressed = m_pressed;
    m_pressed = nullptr;
    const auto* input = world().FindService<pa::Input>();
    if (!input) return;
    if (PanelShown()) {
        Paint(0.0f);
        return;
    }
    bool tapped = input->GetMouseButtonDown(0);
    for (int i = 0; !tapped && i < input->touchCount(); ++i)
        tapped = input->GetTouch(i).phase == pa::TouchPhase::Began;
    if (!tapped) return;

    Paint(1.0f);
    const BuildBtn* button = nullptr;
    for (const BuildBtn* b : world().FindAll<BuildBtn>()) {
        if (pressed && b->data() == pressed) button = b;
    }
    if (!button || !RingButton(*button)) {
        if (auto* rect = GetComponent<pa::RectTransform>()) {
            rect->SetSizeDelta(m_size);
            rect->SetScreenPosition(input->pointerPosition() + pa::Vec2(m_offsetX, m_offsetY));
        }
    }
    // Both targets are absolute scales, so quick taps cannot pile growth upon growth.
    pa::Tween::Scale(transform(), scaleTo, kPulseSeconds).OnComplete(*this, [this] {
        pa::Tween::Scale(transform(), scaleFrom, kPulseSeconds);
    });
}

} // namespace Brick
