#pragma once

// Engine-internal: the common part of punches and shakes.

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenNode.h"

namespace pa {

/// Which local placement value a punch or shake moves about its start.
enum class OffsetChannel { LocalPosition, LocalScale, LocalRotation };

/// Moves a local position, scale or rotation (Euler degrees about its own axes) by an offset
/// that a subclass computes from the progress; the offset is zero at both ends, and the value
/// is set exactly back to its start at the end of each loop.
class OffsetTween : public TweenNode {
public:
    /// Moves channel of object about its start for duration seconds.
    OffsetTween(SceneObject& object, OffsetChannel channel, float duration);

protected:
    /// The offset at eased progress u (0 < u < 1) of loop cycle.
    virtual Vec3 Offset(float u, int cycle) = 0;
    /// Rounds the moved value to whole units (shakes with snapping).
    void SetSnapping(bool snapping) { m_snapping = snapping; }

    bool Begin() override;
    void MoveTo(int cycle, double cycleTime, bool fire) override;

private:
    void Apply(const Vec3& offset, bool atStart);

    Ref<SceneObject> m_object;
    OffsetChannel m_channel;
    bool m_snapping = false;
    Vec3 m_startVector{0.0f};
    Quat m_startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace pa
