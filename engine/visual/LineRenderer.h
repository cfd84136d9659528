#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace pa {

/// A line through its points (two by default), drawn as a flat band of a width facing the camera.
/// Points are in world space, or in the object's space when `useWorldSpace` is off.
class LineRenderer : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<LineRenderer>& t);

    /// Number of points.
    int positionCount() const { return static_cast<int>(m_positions.size()); }
    /// Changes the number of points (new ones at the origin).
    void SetPositionCount(int count);
    /// Point i; the origin when i is out of range.
    Vec3 GetPosition(int index) const;
    /// Moves point i; an index out of range is logged and ignored.
    void SetPosition(int index, const Vec3& position);
    /// Every point.
    const std::vector<Vec3>& positions() const { return m_positions; }

    /// Width of the band in world units.
    float width() const { return m_width; }
    /// Sets the width.
    void SetWidth(float width) { m_width = width; }
    /// Colour of the band.
    const Color& color() const { return m_color; }
    /// Sets the colour.
    void SetColor(const Color& color) { m_color = color; }
    /// Whether the points are world positions (else object-space ones).
    bool useWorldSpace() const { return m_useWorldSpace; }
    /// Switches how points are read.
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

private:
    std::vector<Vec3> m_positions{Vec3(0.0f), Vec3(0.0f)};
    float m_width = 0.1f;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_useWorldSpace = true;
};

} // namespace pa
