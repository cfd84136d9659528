/*
 * Exposes an outline's colours and width, and lets callers set either colour by property name. The
 * outline joins the draw scene on attach.
 */
#include "engine/visual/Outline.h"

#include "engine/core/TypeBuilder.h"
#include "engine/visual/DrawScene.h"

namespace pa {

void Outline::Describe(TypeBuilder<Outline>& t) {
    t.Field("outlineColor", &Outline::outlineColor, &Outline::SetOutlineColor)
        .Field("outlineWidth", &Outline::outlineWidth, &Outline::SetOutlineWidth)
        .Range(0.0f, 64.0f)
        .Field("fillColor", &Outline::fillColor, &Outline::SetFillColor);
}

// Names must match exactly, including case; an unknown name changes nothing and returns false, so
// the caller can tell.
bool Outline::SetColor(std::string_view property, const Color& color) {
    if (property == kFillColorProperty) {
        m_fillColor = color;
        return true;
    }
    if (property == kOutlineColorProperty) {
        m_outlineColor = color;
        return true;
    }
    return false;
}

void Outline::OnAttached() {
    DrawScene::Enter(DrawKind::Outline, *this);
}

} // namespace pa
