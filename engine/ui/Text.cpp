/*
 * Registers a label's fields and alignment names, and copies its text and style into a draw item,
 * converting sizes from reference to screen pixels.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiDrawList.h"

namespace pa {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Group("Text").Inherit<Graphic>();
    t.Field("text", &Text::text, &Text::SetText)
        .Field("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Field("alignment", &Text::alignment, &Text::SetAlignment)
        .Field("bold", &Text::bold, &Text::SetBold)
        .Field("outline", &Text::outline, &Text::SetOutline)
        .Field("outlineColor", &Text::outlineColor, &Text::SetOutlineColor)
        .Field("outlineWidth", &Text::outlineWidth, &Text::SetOutlineWidth);
}

std::vector<std::pair<const char*, Text::Alignment>> DescribeEnum(Text::Alignment) {
    using A = Text::Alignment;
    return {{"TopLeft", A::TopLeft},        {"Top", A::Top},
            {"TopRight", A::TopRight},      {"Left", A::Left},
            {"Center", A::Center},          {"Right", A::Right},
            {"BottomLeft", A::BottomLeft},  {"Bottom", A::Bottom},
            {"BottomRight", A::BottomRight}};
}

// The caller must have set item.pixelScale beforehand, as BuildUiDrawList does, because two sizes
// are multiplied by it.
bool Text::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Text;
    item.text = text();
    // A font size of 36 at a pixelScale of 1.5 gives 54 screen pixels.
    item.fontPixels = fontSize() * item.pixelScale;
    item.alignment = alignment();
    item.bold = bold();
    item.outline = outline();
    item.outlineColor = outlineColor();
    // Written even when outline is false, so the width alone does not tell whether there is an
    // outline.
    item.outlinePixels = outlineWidth() * item.pixelScale;
    return true;
}

} // namespace pa
