#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Group("Text").Inherit<Graphic>();
    t.Field("text", &Text::m_text)
        .Field("fontSize", &Text::m_fontSize)
        .Field("alignment", &Text::m_alignment)
        .Field("bold", &Text::m_bold)
        .Field("outline", &Text::m_outline)
        .Field("outlineColor", &Text::m_outlineColor)
        .Field("outlineWidth", &Text::m_outlineWidth);
}

std::vector<std::pair<const char*, Text::Alignment>> DescribeEnum(Text::Alignment) {
    using A = Text::Alignment;
    return {{"TopLeft", A::TopLeft},        {"Top", A::Top},
            {"TopRight", A::TopRight},      {"Left", A::Left},
            {"Center", A::Center},          {"Right", A::Right},
            {"BottomLeft", A::BottomLeft},  {"Bottom", A::Bottom},
            {"BottomRight", A::BottomRight}};
}

} // namespace pa
