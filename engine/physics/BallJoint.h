#pragma once

#include "engine/physics/Joint.h"

namespace pa {

/// A ball-and-socket joint with an optional cone limit (shoulders, hips, necks of a ragdoll):
/// the bodies turn freely about the anchor, except that the axis may swing at most swingLimit
/// degrees away from its rest direction and twist at most twistLimit degrees about itself.
/// Limits of 180 leave the motion free.
class BallJoint : public Joint {
public:
    /// The fields as scene files name them: the joint's, axis, swingLimit, twistLimit.
    static void Describe(TypeBuilder<BallJoint>& t);

    /// The twist axis in this object's local space (along the limb).
    const Vec3& axis() const { return m_axis; }
    /// Changes the twist axis.
    void SetAxis(const Vec3& axis);
    /// Largest swing of the axis from its rest direction, in degrees (0..180).
    float swingLimit() const { return m_swingLimit; }
    /// Changes the swing limit.
    void SetSwingLimit(float degrees);
    /// Largest twist about the axis either way, in degrees (0..180).
    float twistLimit() const { return m_twistLimit; }
    /// Changes the twist limit.
    void SetTwistLimit(float degrees);

    /// Every setting as the physics world is handed it.
    JointDef jointDef() const override;

private:
    Vec3 m_axis{0.0f, 1.0f, 0.0f};
    float m_swingLimit = 180.0f;
    float m_twistLimit = 180.0f;
};

} // namespace pa
