#pragma once

#include "engine/core/Asset.h"

#include <string>
#include <utility>
#include <vector>

namespace pa {

template <class T> class TypeBuilder;

/// A picture for UI images: a PNG under assets/ that the renderer loads, or a shape the renderer
/// rasterises at the size it is drawn.
class Sprite : public Asset {
public:
    /// Procedural shapes; None means the picture comes from the image file.
    enum class Shape { None, Rect, Rounded, Circle, Star, Heart, Check };

    /// PNG path relative to the project root, under assets/ (empty for a shape).
    const std::string& image() const { return m_image; }
    /// Uses a PNG file as the picture.
    void SetImage(std::string path) { m_image = std::move(path); }
    /// The shape to rasterise (None for an image file).
    Shape shape() const { return m_shape; }
    /// Uses a procedural shape as the picture.
    void SetShape(Shape s) { m_shape = s; }
    /// Corner radius of a rounded rectangle, in reference pixels.
    float cornerRadius() const { return m_cornerRadius; }
    /// Sets the corner radius of a rounded rectangle.
    void SetCornerRadius(float r) { m_cornerRadius = r; }

    /// Checks that exactly one of an image path under assets/ ending in .png and a shape is given.
    void OnLoaded() override;

    static void Describe(TypeBuilder<Sprite>& t);

private:
    std::string m_image;
    Shape m_shape = Shape::None;
    float m_cornerRadius = 0.0f;
};

/// File names of the sprite shapes.
std::vector<std::pair<const char*, Sprite::Shape>> DescribeEnum(Sprite::Shape);

} // namespace pa
