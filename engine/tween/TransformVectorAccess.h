#pragma once

// Engine-internal: how a ValueTween reads and writes a transform vector.

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace pa {

/// Which placement value of a transform a tween animates.
enum class TransformChannel { Position, LocalPosition, LocalScale };

/// Reads and writes a whole vector of a transform; does nothing once the object is gone.
class TransformVectorAccess {
public:
    /// Animates through the given source.
    TransformVectorAccess(SceneObject& object, TransformChannel channel)
        : m_object(&object), m_channel(channel) {}

    /// The current vector.
    Vec3 Get() const {
        const SceneObject* o = m_object.get();
        if (!o) return Vec3(0.0f);
        const Transform& t = o->transform();
        switch (m_channel) {
        case TransformChannel::Position:
            return t.position();
        case TransformChannel::LocalPosition:
            return t.localPosition();
        case TransformChannel::LocalScale:
            return t.localScale();
        }
        return Vec3(0.0f);
    }

    /// Writes a new vector.
    void Set(const Vec3& v) const {
        SceneObject* o = m_object.get();
        if (!o) return;
        Transform& t = o->transform();
        switch (m_channel) {
        case TransformChannel::Position:
            t.SetPosition(v);
            break;
        case TransformChannel::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case TransformChannel::LocalScale:
            t.SetLocalScale(v);
            break;
        }
    }

private:
    Ref<SceneObject> m_object;
    TransformChannel m_channel;
};

} // namespace pa
