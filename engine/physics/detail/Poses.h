#pragma once

// Placements of scene objects and colliders as Bullet transforms. Included by physics .cpp files.

#include "engine/core/SceneObject.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ShapeGeometry.h"

namespace pa::detail {

/// The owner index of a collision object: objects of one owner never form a pair.
inline int OwnerId(const SceneObject& o) {
    return static_cast<int>(o.handle().index);
}

/// How many ancestors o has.
inline int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

/// The world position and rotation of o.
inline btTransform ObjectPose(const SceneObject& o) {
    return ToBt(o.transform().position(), o.transform().rotation());
}

/// The world placement of a shape's centre (local to o), turned as o.
inline btTransform ShapePose(const SceneObject& o, const Vec3& center) {
    const Transform& t = o.transform();
    return ToBt(t.TransformPoint(center), t.rotation());
}

/// A shape made around its own origin, placed at t.
inline WorldShape Placed(const WorldShape& local, const btTransform& t) {
    WorldShape w = local;
    w.center = ToVec3(t.getOrigin());
    w.rotation = ToQuat(t.getRotation());
    w.segA = w.center + w.rotation * local.segA;
    w.segB = w.center + w.rotation * local.segB;
    return w;
}

} // namespace pa::detail
