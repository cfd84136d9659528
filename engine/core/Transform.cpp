#include "engine/core/Transform.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace pa {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Mat4 LocalMatrix(const Vec3& p, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the columns makes scale act first, along the object's own axes, followed by rotation
    // and then the translation in the last column.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

// A world point in the space of t. When t squashes an axis to nothing (a scale of 0, as at the
// start of a grow-in tween) its matrix has no inverse; that axis then gives 0 instead of NaN.
Vec3 ToLocal(const Transform& t, const Vec3& world) {
    const Vec3 exact = Vec3(t.worldToLocal() * Vec4(world, 1.0f));
    if (Finite(exact)) return exact;
    // Undoes translation, rotation and then scale axis by axis: d = (3, 4, 5) with scale (0, 2, 1)
    // gives (0, 2, 5).
    const Vec3 d = glm::inverse(t.rotation()) * (world - t.position());
    const Vec3 s = t.lossyScale();
    auto axis = [](float v, float scale) { return std::fabs(scale) > 1e-8f ? v / scale : 0.0f; };
    return {axis(d.x, s.x), axis(d.y, s.y), axis(d.z, s.z)};
}

} // namespace

Mat4 Transform::localToWorld() const {
    const SceneObject* p = m_owner.parent();
    if (!p) return LocalMatrix(m_localPosition, m_localRotation, m_localScale);
    Cache& c = cache();
    if (!(m_held & kMatrix)) {
        c.matrix = p->transform().localToWorld() *
                   LocalMatrix(m_localPosition, m_localRotation, m_localScale);
        m_held |= kMatrix;
    }
    return c.matrix;
}

Vec3 Transform::position() const {
    const SceneObject* p = m_owner.parent();
    if (!p) return m_localPosition;
    Cache& c = cache();
    if (!(m_held & kPosition)) {
        c.position = Vec3(p->transform().localToWorld() * Vec4(m_localPosition, 1.0f));
        m_held |= kPosition;
    }
    return c.position;
}

void Transform::Changed() {
    m_owner.world().NoteTransformChanged(m_owner);
    DropHeld();
}

void Transform::DropHeld() {
    m_held = 0;
    // A root's children may hold values made from its local ones, which it does not hold.
    for (SceneObject* child : m_owner.children()) {
        if (child->transform().m_held) child->transform().DropHeld();
    }
}

void Transform::SetPosition(const Vec3& pos) {
    const SceneObject* p = m_owner.parent();
    m_localPosition = p ? ToLocal(p->transform(), pos) : pos;
    Changed();
}

Quat Transform::rotation() const {
    const SceneObject* p = m_owner.parent();
    if (!p) return m_localRotation;
    Cache& c = cache();
    if (!(m_held & kRotation)) {
        c.rotation = glm::normalize(p->transform().rotation() * m_localRotation);
        m_held |= kRotation;
    }
    return c.rotation;
}

void Transform::SetRotation(const Quat& q) {
    const SceneObject* p = m_owner.parent();
    // Solves parent * local = q for local: with the parent at 90 degrees and q at 120 about the
    // same axis, 30 is stored.
    m_localRotation = glm::normalize(p ? glm::inverse(p->transform().rotation()) * q : q);
    Changed();
}

Vec3 Transform::lossyScale() const {
    const SceneObject* p = m_owner.parent();
    if (!p) return m_localScale;
    Cache& c = cache();
    if (!(m_held & kScale)) {
        c.scale = p->transform().lossyScale() * m_localScale;
        m_held |= kScale;
    }
    return c.scale;
}

Vec3 Transform::TransformPoint(const Vec3& pt) const {
    return Vec3(localToWorld() * Vec4(pt, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& pt) const {
    return ToLocal(*this, pt);
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    m_localRotation = glm::normalize(m_localRotation * EulerToQuat(eulerDegrees));
    Changed();
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float angleDegrees) {
    const Quat q = AngleAxis(angleDegrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

void Transform::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    SceneObject& self = m_owner;
    if (parent == self.parent()) return;
    // A parent inside our own subtree would make a cycle.
    if (parent && parent->IsChildOf(self)) return;
    const Vec3 pos = position();
    const Quat rot = rotation();
    const Vec3 scale = lossyScale();
    // The move may enable or disable components below, whose hooks must read the new placement.
    DropHeld();
    self.world().ReparentObject(self, parent);
    if (self.parent() != parent) return; // refused: an object being destroyed was involved
    if (keepWorldPlacement) {
        SetPosition(pos);
        SetRotation(rot);
        const Vec3 ps = parent ? parent->transform().lossyScale() : Vec3(1.0f);
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        m_localScale = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
    }
    Changed();
}

} // namespace pa
