#pragma once

// Engine-internal: how a ValueTween reads and writes the value it animates.

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <functional>

namespace pa {

/// Which placement value of a transform a tween animates.
enum class TransformChannel { Position, LocalPosition, LocalScale };

/// Reads and writes a whole vector of a transform; does nothing once the object is gone.
class TransformVectorAccess {
public:
    TransformVectorAccess(SceneObject& object, TransformChannel channel)
        : m_object(&object), m_channel(channel) {}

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

/// Reads and writes one coordinate of a transform vector, leaving the other two as they are.
class TransformAxisAccess {
public:
    TransformAxisAccess(SceneObject& object, TransformChannel channel, int axis)
        : m_vector(object, channel), m_axis(axis) {}

    float Get() const { return m_vector.Get()[m_axis]; }

    void Set(float v) const {
        Vec3 all = m_vector.Get();
        all[m_axis] = v;
        m_vector.Set(all);
    }

private:
    TransformVectorAccess m_vector;
    int m_axis;
};

/// Reads and writes through functions given by the caller.
template <class T> class FunctionAccess {
public:
    FunctionAccess(std::function<T()> get, std::function<void(T)> set)
        : m_get(std::move(get)), m_set(std::move(set)) {}

    T Get() const { return m_get ? m_get() : T{}; }
    void Set(const T& v) const {
        if (m_set) m_set(v);
    }

private:
    std::function<T()> m_get;
    std::function<void(T)> m_set;
};

} // namespace pa
