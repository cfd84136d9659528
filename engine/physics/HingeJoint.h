#pragma once

#include "engine/physics/Joint.h"

namespace pa {

/// A hinge (knees, elbows, doors): the bodies turn about one axis through the anchor only,
/// optionally between minAngle and maxAngle degrees from the rest pose (right-handed about the
/// axis).
class HingeJoint : public Joint {
public:
    /// The fields as scene files name them: the joint's, axis, useLimits, minAngle, maxAngle.
    static void Describe(TypeBuilder<HingeJoint>& t);

    /// The hinge axis in this object's local space.
    const Vec3& axis() const { return m_axis; }
    /// Changes the hinge axis.
    void SetAxis(const Vec3& axis);
    /// True when the angle is held between minAngle and maxAngle.
    bool useLimits() const { return m_useLimits; }
    /// Switches the limits.
    void SetUseLimits(bool use);
    /// Lowest angle in degrees (-180..180).
    float minAngle() const { return m_minAngle; }
    /// Highest angle in degrees (-180..180).
    float maxAngle() const { return m_maxAngle; }
    /// Sets both limits (swapped when given the wrong way round).
    void SetLimits(float minDegrees, float maxDegrees);

    /// Every setting as the physics world is handed it.
    JointDef jointDef() const override;

private:
    Vec3 m_axis{1.0f, 0.0f, 0.0f};
    bool m_useLimits = false;
    float m_minAngle = -90.0f;
    float m_maxAngle = 90.0f;
};

} // namespace pa
