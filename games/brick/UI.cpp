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

void Paint(pa::SceneObject* o, pa::Color color, float alpha) {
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
}

void UI::Start() {
    scaleFrom = transform().localScale();
    scaleTo = scaleFrom + pa::Vec3(kPulseGrowth);
    Paint(&object(), kMarkerColor, 0.0f);
    Paint(object().child(0), kRingColor, 0.0f);
}

void UI::Update() {
    const auto* input = world().FindService<pa::Input>();
    if (!input) return;
    bool tapped = input->GetMouseButtonDown(0);
    for (int i = 0; !tapped && i < input->touchCount(); ++i)
        tapped = input->GetTouch(i).phase == pa::TouchPhase::Began;
    if (!tapped) return;

    Paint(&object(), kMarkerColor, 1.0f);
    Paint(object().child(0), kRingColor, 1.0f);
    if (auto* rect = GetComponent<pa::RectTransform>())
        rect->SetScreenPosition(input->pointerPosition() + pa::Vec2(m_offsetX, m_offsetY));
    pa::Tween::Scale(transform(), scaleTo, kPulseSeconds).OnComplete(*this, [this] {
        pa::Tween::Scale(transform(), scaleFrom, kPulseSeconds);
    });
}

} // namespace Brick
