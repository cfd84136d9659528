/*
 * Turns taps into a brief pulse of the marker image. Start must run before the first pulse,
 * because it stores the resting scale and derives the enlarged one from it. Update then polls the
 * input, moves the marker to the pointer and chains two scale tweens. Hiding works through image
 * alpha alone, so the object stays active and Update keeps watching for taps and panels.
 */
#include "games/brick/UI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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
}

void UI::Paint(float alpha) {
    PaintImage(&object(), kMarkerColor, alpha);
    PaintImage(object().child(0), kRingColor, alpha);
}

bool UI::PanelShown() const {
    for (const pa::Ref<pa::SceneObject>& panel : m_panels) {
        // An unset reference is skipped, and a panel under an inactive parent doesn't count as
        // shown.
        if (panel && panel->activeInHierarchy()) return true;
    }
    return false;
}

void UI::Start() {
    scaleFrom = transform().localScale();
    scaleTo = scaleFrom + pa::Vec3(kPulseGrowth);
    Paint(0.0f);
}

void UI::Update() {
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
    if (auto* rect = GetComponent<pa::RectTransform>())
        rect->SetScreenPosition(input->pointerPosition() + pa::Vec2(m_offsetX, m_offsetY));
    // The shrink waits for OnComplete so that the two tweens don't write the scale together: from
    // 1.0 it goes to 1.1, then back.
    pa::Tween::Scale(transform(), scaleTo, kPulseSeconds).OnComplete(*this, [this] {
        pa::Tween::Scale(transform(), scaleFrom, kPulseSeconds);
    });
}

} // namespace Brick
