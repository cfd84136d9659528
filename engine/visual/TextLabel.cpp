#include "engine/visual/TextLabel.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
    t.Field("text", &TextLabel::m_text)
        .Field("color", &TextLabel::m_color)
        .Field("size", &TextLabel::m_size)
        .Field("faceCamera", &TextLabel::m_faceCamera);
}

} // namespace pa
