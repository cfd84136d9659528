#pragma once

// Engine-internal: a tween of a transform's world or local rotation.

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenNode.h"

namespace pa {

/// Turns a rotation towards Euler angles (the shorter way, or the whole Euler difference) or
/// towards an orientation (the shorter way).
class RotationTween final : public TweenNode {
public:
    /// Towards Euler degrees.
    RotationTween(SceneObject& object, bool local, const Vec3& euler, RotateMode mode,
                  float duration);
    /// Towards an orientation.
    RotationTween(SceneObject& object, bool local, const Quat& to, float duration);

protected:
    bool Begin() override;
    bool Rebase() override;
    void MoveTo(int cycle, double cycleTime, bool fire) override;

private:
    Quat Read() const;
    void Write(const Quat& q);

    Ref<SceneObject> m_object;
    bool m_local;
    bool m_byEuler;
    RotateMode m_mode;
    Vec3 m_toEuler{0.0f};
    Quat m_toQuat{1.0f, 0.0f, 0.0f, 0.0f};

    Vec3 m_startEuler{0.0f};
    Vec3 m_endEuler{0.0f};
    Vec3 m_lastEuler{0.0f};
    Quat m_start{1.0f, 0.0f, 0.0f, 0.0f};
    Quat m_end{1.0f, 0.0f, 0.0f, 0.0f};
    Quat m_last{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace pa
