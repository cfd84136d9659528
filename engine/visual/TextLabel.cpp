/*
 * Registers the label's text, colour, line height and camera facing by name, each through its
 * getter and setter.
 */
#include "engine/visual/TextLabel.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
    t.Field("text", &TextLabel::text, &TextLabel::SetText)
        .Field("color", &TextLabel::color, &TextLabel::SetColor)
        .Field("size", &TextLabel::size, &TextLabel::SetSize)
        .Field("faceCamera", &TextLabel::faceCamera, &TextLabel::SetFaceCamera);
}

} // namespace pa
