#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <utility>
#include <vector>

namespace pa {

/// A coloured rectangle, optionally showing a sprite and partly filled.
class Image : public Graphic {
public:
    /// Draws as a quad of its sprite, filled as far as fillAmount.
    bool FillDrawItem(UiDrawItem& item) const override;
    /// How fillAmount reveals the image: from the left, from the bottom, or clockwise from the top.
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    /// The picture shown (none: a plain rectangle of the colour).
    const AssetRef<Sprite>& sprite() const { return m_sprite; }
    /// Sets the picture.
    void SetSprite(AssetRef<Sprite> s) { m_sprite = s; }
    /// How the fill amount is applied (None shows the whole image).
    FillMethod fillMethod() const { return m_fillMethod; }
    /// Sets the fill method.
    void SetFillMethod(FillMethod m) { m_fillMethod = m; }
    /// The revealed fraction, 0 to 1.
    float fillAmount() const { return m_fillAmount; }
    /// Sets the revealed fraction (clamped to 0..1).
    void SetFillAmount(float amount);

    static void Describe(TypeBuilder<Image>& t);

private:
    AssetRef<Sprite> m_sprite;
    FillMethod m_fillMethod = FillMethod::None;
    float m_fillAmount = 1.0f;
};

/// File names of the fill methods.
std::vector<std::pair<const char*, Image::FillMethod>> DescribeEnum(Image::FillMethod);

} // namespace pa
