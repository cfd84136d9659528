#pragma once

#include "engine/render/DrawList.h"

namespace pa {

class Animator;
class Outline;
class SceneObject;
class World;

/// Walks the active objects of every loaded scene and says what the frame would draw: meshes
/// (one entry per material slot, with the animator's pose applied to the drawn matrices),
/// outlines, line pieces, labels, particles, decal stamps and blob shadows, the light, and the
/// interface laid out on a screen of the given size. Reads the scene only; works without a GPU.
class SceneWalk {
public:
    /// Gathers the frame's draw list for a screen of width x height pixels (reusing the storage
    /// of the previous call).
    const DrawList& Collect(World& world, int width, int height);
    /// The list of the last Collect.
    const DrawList& list() const { return m_list; }

private:
    void Visit(const SceneObject& object, const Mat4& parentDraw, const Animator* animator,
               const Outline* outline);

    DrawList m_list;
    bool m_haveLight = false;
    float m_shadowPlane = 0.0f;
    float m_shadowStrength = 0.4f;
};

} // namespace pa
