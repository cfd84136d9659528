/*
 * Checks a sprite's fields after loading, stopping with a LoadError on a broken rule, and
 * registers the fields and shape names for files.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"

namespace pa {

void Sprite::OnLoaded() {
    const std::string where = path().empty() ? std::string("sprite") : path();
    // The two sides are equal in both bad cases: no image with shape None, or an image together
    // with a shape.
    if (m_image.empty() == (m_shape == Shape::None))
        throw LoadError(where + ": a sprite names either an image or a shape, not " +
                        (m_image.empty() ? "neither" : "both"));
    if (!m_image.empty()) {
        const bool underAssets = m_image.rfind("assets/", 0) == 0;
        // The length test comes first so that size() - 4 cannot wrap; the match is case-sensitive,
        // so assets/a.PNG is refused.
        const bool png = m_image.size() > 4 && m_image.compare(m_image.size() - 4, 4, ".png") == 0;
        // Two dots are refused anywhere, even in assets/a..b.png.
        if (!underAssets || !png || m_image.find("..") != std::string::npos)
            throw LoadError(where + ": image " + Excerpt(m_image) +
                            " is not a .png file under assets/");
    }
    if (m_cornerRadius < 0.0f) throw LoadError(where + ": cornerRadius is negative");
}

void Sprite::Describe(TypeBuilder<Sprite>& t) {
    t.Field("image", &Sprite::image, &Sprite::SetImage)
        .Field("shape", &Sprite::shape, &Sprite::SetShape)
        .Field("cornerRadius", &Sprite::cornerRadius, &Sprite::SetCornerRadius);
}

std::vector<std::pair<const char*, Sprite::Shape>> DescribeEnum(Sprite::Shape) {
    using S = Sprite::Shape;
    return {{"none", S::None}, {"rect", S::Rect},   {"rounded", S::Rounded}, {"circle", S::Circle},
            {"star", S::Star}, {"heart", S::Heart}, {"check", S::Check}};
}

} // namespace pa
