#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace pa {

class SceneObject;

/// Placement of a scene object: local position, rotation and scale relative to its parent, and the
/// world values derived from them.
///
/// The world values are cached: each is computed when first read and held until a change of
/// placement or parent, here or up the chain, drops it. The change that moves the world's
/// transform epoch and notes the object in its MoveLog drops the held values of the object and of
/// the descendants holding any. So a read of an unchanged transform costs no matrix product, and
/// a move costs what was read since the last one.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    /// Position in world space.
    Vec3 position() const;
    /// Moves the object to a world position.
    void SetPosition(const Vec3& p);
    /// Position relative to the parent.
    const Vec3& localPosition() const { return m_localPosition; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(const Vec3& p) {
        m_localPosition = p;
        Changed();
    }

    /// Rotation in world space.
    Quat rotation() const;
    /// Sets the world rotation.
    void SetRotation(const Quat& q);
    /// Rotation relative to the parent.
    const Quat& localRotation() const { return m_localRotation; }
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(const Quat& q) {
        m_localRotation = glm::normalize(q);
        Changed();
    }

    /// World rotation as Euler degrees in [0, 360).
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    /// Sets the world rotation from Euler degrees.
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    /// Local rotation as Euler degrees in [0, 360).
    Vec3 localEulerAngles() const { return QuatToEuler(m_localRotation); }
    /// Sets the local rotation from Euler degrees.
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    /// Scale relative to the parent.
    const Vec3& localScale() const { return m_localScale; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(const Vec3& s) {
        m_localScale = s;
        Changed();
    }
    /// Approximate world scale (product of the scales up the chain).
    Vec3 lossyScale() const;

    /// The object's own +x axis in world space.
    Vec3 right() const { return rotation() * kRight; }
    /// The object's own +y axis in world space.
    Vec3 up() const { return rotation() * kUp; }
    /// The object's own +z axis in world space.
    Vec3 forward() const { return rotation() * kForward; }

    /// Matrix from local to world space.
    Mat4 localToWorld() const;
    /// Matrix from world to local space.
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    /// A local point in world space.
    Vec3 TransformPoint(const Vec3& p) const;
    /// A world point in local space.
    Vec3 InverseTransformPoint(const Vec3& p) const;
    /// A local direction in world space (rotation only).
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    /// A world direction in local space (rotation only).
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    /// Turns the object by Euler degrees about its own axes.
    void Rotate(const Vec3& eulerDegrees);
    /// Turns the object by angle degrees about an axis given in world space.
    void RotateAround(const Vec3& point, const Vec3& axis, float angleDegrees);
    /// Turns the object so that its forward axis points at target.
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
    /// Moves the object by a world offset.
    void Translate(const Vec3& worldOffset) { SetPosition(position() + worldOffset); }

    /// Puts the object under parent (nullptr: a root), keeping its world placement when asked.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    /// The object this transform places.
    SceneObject& object() const { return m_owner; }

private:
    friend class World;
    void Changed();

    /// Drops the held world values of this transform and of the descendants holding any: a
    /// child holds values only while its parent holds those they were made from. A root holds
    /// none: its local values are its world ones, and its matrix is made without a product.
    void DropHeld();

    /// Which world values are held.
    enum Held : std::uint8_t {
        kMatrix = 1,
        kPosition = 2,
        kRotation = 4,
        kScale = 8,
    };

    SceneObject& m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    /// The held values, kept apart so that an object's hot fields stay close together; made on
    /// the first read of a child's world values.
    struct Cache {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        Mat4 matrix{1.0f};
    };
    Cache& cache() const {
        if (!m_cache) m_cache = std::make_unique<Cache>();
        return *m_cache;
    }
    mutable std::uint8_t m_held = 0;
    mutable std::unique_ptr<Cache> m_cache;
};

} // namespace pa
