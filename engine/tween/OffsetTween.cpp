/*
 * Remembers the channel's value in Begin and later writes that start combined with an offset,
 * without reading the value back, so rounding and earlier offsets do not build up. MoveTo turns
 * time into progress, asks the subclass for an offset and hands it to Apply.
 */
#include "engine/tween/OffsetTween.h"

#include <cmath>

namespace pa {

OffsetTween::OffsetTween(SceneObject& object, OffsetChannel channel, float duration)
    : TweenNode(duration), m_object(&object), m_channel(channel) {}

bool OffsetTween::Begin() {
    const SceneObject* o = m_object.get();
    if (!o) return false;
    const Transform& t = o->transform();
    if (m_channel == OffsetChannel::LocalPosition) m_startVector = t.localPosition();
    if (m_channel == OffsetChannel::LocalScale) m_startVector = t.localScale();
    if (m_channel == OffsetChannel::LocalRotation) m_startRotation = t.localRotation();
    return true;
}

void OffsetTween::MoveTo(int cycle, double cycleTime, bool) {
    const float u = Progress(cycle, cycleTime);
    // An ease that pulls past its ends can give progress outside [0, 1]; that lands here too, so
    // Offset can rely on 0 < u < 1.
    if (u <= 0.0f || u >= 1.0f) {
        Apply(Vec3(0.0f), true);
        return;
    }
    Apply(Offset(u, cycle), false);
}

void OffsetTween::Apply(const Vec3& offset, bool atStart) {
    SceneObject* o = m_object.get();
    if (!o) return;
    Transform& t = o->transform();
    if (m_channel == OffsetChannel::LocalRotation) {
        if (atStart) {
            t.SetLocalRotation(m_startRotation);
            return;
        }
        // Snapping rounds the turn itself in degrees here, but below it rounds start plus offset:
        // 0.4 moved by 1.3 snaps to 2.
        const Vec3 degrees = m_snapping ? glm::round(offset) : offset;
        t.SetLocalRotation(m_startRotation * EulerToQuat(degrees));
        return;
    }
    Vec3 v = m_startVector;
    if (!atStart) {
        v += offset;
        if (m_snapping) v = glm::round(v);
    }
    if (m_channel == OffsetChannel::LocalPosition)
        t.SetLocalPosition(v);
    else
        t.SetLocalScale(v);
}

} // namespace pa
