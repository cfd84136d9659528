/*
 * Registers the label's fields by name, each through its getter and setter, and enters the label
 * in the draw scene once attached.
 */
#include "engine/visual/TextLabel.h"

#include "engine/core/TypeBuilder.h"
#include "engine/visual/DrawScene.h"

namespace pa {

void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
    // Range belongs to outlineWidth, a share of the line height: 0.08 on a 0.5 line gives 0.04
    // units.
    t.Field("text", &TextLabel::text, &TextLabel::SetText)
        .Field("color", &TextLabel::color, &TextLabel::SetColor)
        .Field("size", &TextLabel::size, &TextLabel::SetSize)
        .Field("faceCamera", &TextLabel::faceCamera, &TextLabel::SetFaceCamera)
        .Field("outline", &TextLabel::outline, &TextLabel::SetOutline)
        .Field("outlineColor", &TextLabel::outlineColor, &TextLabel::SetOutlineColor)
        .Field("outlineWidth", &TextLabel::outlineWidth, &TextLabel::SetOutlineWidth)
        .Range(0.0f, 0.5f);
}

void TextLabel::OnAttached() {
    DrawScene::Enter(DrawKind::Label, *this);
}

} // namespace pa
