/*
 * Registers an image's fields under their file names and copies its sprite and fill settings into
 * a quad draw item.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace pa {

// Values outside the range move to its nearer end: 1.3 is stored as 1 and -0.2 as 0.
void Image::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Group("Image").Inherit<Graphic>();
    t.Field("sprite", &Image::sprite, &Image::SetSprite)
        .Field("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Field("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Range(0.0f, 1.0f);
}

std::vector<std::pair<const char*, Image::FillMethod>> DescribeEnum(Image::FillMethod) {
    using F = Image::FillMethod;
    return {{"None", F::None},
            {"Horizontal", F::Horizontal},
            {"Vertical", F::Vertical},
            {"Radial", F::Radial}};
}

bool Image::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Quad;
    // A raw pointer: the item does not keep the sprite alive.
    item.sprite = sprite().get();
    item.fillMethod = fillMethod();
    item.fillAmount = fillAmount();
    return true;
}

} // namespace pa
