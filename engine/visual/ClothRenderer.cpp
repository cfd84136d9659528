/*
 * Keeps a texture for the cloth on the same object and prints stamps into it. Colour and size
 * changes reset that texture, while Paint maps a stamp through the cloth's current positions, uvs
 * and triangles.
 */
#include "engine/visual/ClothRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Cloth.h"
#include "engine/visual/DrawScene.h"

#include <algorithm>

namespace pa {

void ClothRenderer::Describe(TypeBuilder<ClothRenderer>& t) {
    t.Field("color", &ClothRenderer::color, &ClothRenderer::SetColor)
        .Field("textureSize", &ClothRenderer::textureSize, &ClothRenderer::SetTextureSize)
        .Range(static_cast<float>(kMinTextureSize), static_cast<float>(kMaxTextureSize))
        .Field("material", &ClothRenderer::material, &ClothRenderer::SetMaterial);
}

void ClothRenderer::SetColor(const Color& color) {
    m_color = color;
    m_image->Fill(color);
}

void ClothRenderer::SetTextureSize(int size) {
    size = std::clamp(size, kMinTextureSize, kMaxTextureSize);
    // Compared after clamping, so asking for 5000 when already at 1024 keeps the prints.
    if (size == m_textureSize) return;
    m_textureSize = size;
    // Replaces the image object, so a reference obtained earlier from image() is no longer valid.
    m_image = std::make_unique<TextureImage>(size, size, m_color);
}

const Cloth* ClothRenderer::cloth() const {
    return object().GetComponent<Cloth>();
}

int ClothRenderer::Paint(const StampPicture& picture, const StampShot& shot) {
    const Cloth* c = cloth();
    // Without a cloth, or before it has any positions, nothing is printed and the count is 0.
    if (!c || c->positions().empty()) return 0;
    return PaintStamp(*m_image, {c->positions(), c->uvs(), c->triangles()}, picture, shot);
}

void ClothRenderer::ClearPrints() {
    m_image->Fill(m_color);
}

void ClothRenderer::OnAttached() {
    DrawScene::Enter(DrawKind::Surface, *this);
}

} // namespace pa
