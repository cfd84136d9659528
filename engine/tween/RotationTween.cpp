/*
 * Turns an object by interpolating either Euler angles or quaternions between a start read in
 * Begin and an end worked out there. MoveTo computes the rotation for a loop and time, and Write
 * applies it and remembers it. Rebase compares that remembered rotation with the object's present
 * one to move start and end on for another loop.
 */
#include "engine/tween/RotationTween.h"

#include <cmath>

namespace pa {

namespace {

/// q applied k times, as one turn of k times its angle about its axis.
Quat Repeat(const Quat& q, int k) {
    // q and -q are the same orientation; the one with w >= 0 has an angle of at most 180 degrees,
    // so the repeated turn goes the shorter way.
    const Quat u = q.w < 0.0f ? -q : q;
    const float s = std::sqrt(std::max(0.0f, 1.0f - u.w * u.w));
    // Without a turn there is no axis to divide out, and the result is the identity for whatever
    // k.
    if (s < 1e-7f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float angle = 2.0f * std::acos(std::clamp(u.w, -1.0f, 1.0f));
    const Vec3 axis = Vec3(u.x, u.y, u.z) / s;
    return glm::angleAxis(angle * static_cast<float>(k), axis);
}

} // namespace

RotationTween::RotationTween(SceneObject& object, bool local, const Vec3& euler, RotateMode mode,
                             float duration)
    : TweenNode(duration), m_object(&object), m_local(local), m_byEuler(true), m_mode(mode),
      m_toEuler(euler) {}

RotationTween::RotationTween(SceneObject& object, bool local, const Quat& to, float duration)
    : TweenNode(duration), m_object(&object), m_local(local), m_byEuler(false),
      m_mode(RotateMode::Shortest), m_toQuat(glm::normalize(to)) {}

Quat RotationTween::Read() const {
    const SceneObject* o = m_object.get();
    if (!o) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return m_local ? o->transform().localRotation() : o->transform().rotation();
}

void RotationTween::Write(const Quat& q) {
    m_last = q;
    SceneObject* o = m_object.get();
    if (!o) return;
    if (m_local)
        o->transform().SetLocalRotation(q);
    else
        o->transform().SetRotation(q);
}

bool RotationTween::Begin() {
    if (!m_object) return false;
    m_start = Read();
    m_last = m_start;
    if (m_byEuler) {
        m_startEuler = QuatToEuler(m_start);
        m_endEuler = m_relative ? m_startEuler + m_toEuler : m_toEuler;
        m_lastEuler = m_startEuler;
        m_end = EulerToQuat(m_endEuler);
    } else {
        // Multiplying on the right makes a relative turn happen about the object's own axes at the
        // start.
        m_end = m_relative ? m_start * m_toQuat : m_toQuat;
    }
    return true;
}

bool RotationTween::Rebase() {
    if (!m_object) return false;
    const Quat now = Read();
    // Taken before m_start is overwritten: the step that leads from the old start to the old end
    // is applied again to the present rotation.
    const Quat step = m_end * glm::inverse(m_start);
    const Vec3 change = m_endEuler - m_startEuler;
    // Keep counting Euler angles from where this tween left them when nothing else turned the
    // object since; reading them back from the rotation would lose whole turns.
    if (std::fabs(glm::dot(now, m_last)) < 1.0f - 1e-6f) m_lastEuler = QuatToEuler(now);
    m_start = now;
    m_end = step * now;
    m_startEuler = m_lastEuler;
    // A turn from 0 to 720 degrees thus continues from 720 to 1440 instead of starting over at 0.
    m_endEuler = m_startEuler + change;
    return true;
}

void RotationTween::MoveTo(int cycle, double cycleTime, bool) {
    const float e = Progress(cycle, cycleTime);
    const int k = Accumulated(cycle);
    if (m_byEuler && m_mode == RotateMode::Full) {
        // Blending the angles themselves lets a turn exceed 180 degrees, which slerp between two
        // orientations cannot do.
        Vec3 a = m_startEuler * (1.0f - e) + m_endEuler * e;
        if (k) a += (m_endEuler - m_startEuler) * static_cast<float>(k);
        m_lastEuler = a;
        Write(EulerToQuat(a));
        return;
    }
    Quat q = e <= 0.0f ? m_start : e >= 1.0f ? m_end : glm::slerp(m_start, m_end, e);
    // The step goes on the left, as in Rebase, so loop k starts where loop k - 1 ended: with e = 0
    // and k = 1, q becomes m_end.
    if (k) q = Repeat(m_end * glm::inverse(m_start), k) * q;
    Write(q);
}

} // namespace pa
