#pragma once

#include "engine/physics/Collider.h"

#include <array>
#include <utility>

namespace pa {

/// A capsule around the centre along one local axis: height is the full length, caps included.
class CapsuleCollider : public Collider {
public:
    /// The local axis the capsule runs along.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    /// The fields as scene files name them: isTrigger, center, radius, height, direction.
    static void Describe(TypeBuilder<CapsuleCollider>& t);

    /// Radius of the rounded ends and the body.
    float radius() const { return m_radius; }
    /// Changes the radius.
    void SetRadius(float radius);
    /// Full length from tip to tip (never shorter than two radii in effect).
    float height() const { return m_height; }
    /// Changes the full length.
    void SetHeight(float height);
    /// The axis the capsule runs along.
    Axis direction() const { return m_direction; }
    /// Turns the capsule onto another local axis.
    void SetDirection(Axis axis);

    /// The shape as the physics world is handed it.
    ShapeDef shapeDef() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Axis::Y;
};

/// Names of the capsule axes in scene files.
std::array<std::pair<const char*, CapsuleCollider::Axis>, 3> DescribeEnum(CapsuleCollider::Axis);

} // namespace pa
