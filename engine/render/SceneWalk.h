#pragma once

#include "engine/render/DrawList.h"
#include "engine/visual/DrawScene.h"

#include <cstdint>
#include <vector>

namespace pa {

class Animator;
class Limb;
class Outline;
class SceneObject;
class World;

/// Says what the frame would draw: meshes (one entry per material slot, with the animator's
/// pose applied to the drawn matrices), outlines, line pieces, labels, particles, decal stamps
/// and blob shadows, the light, and the interface laid out on a screen of the given size. It
/// reads the world's draw scene, one loop a kind over its proxies, after one pass down the
/// active objects that gives each its drawn matrix and its place in tree order (every list is
/// in tree order, as the pictures depend on it). Reads the scene only; works without a GPU.
class SceneWalk {
public:
    /// Gathers the frame's draw list for a screen of width x height pixels (reusing the storage
    /// of the previous call).
    const DrawList& Collect(const World& world, int width, int height);
    /// The list of the last Collect.
    const DrawList& list() const { return m_list; }

private:
    // What one frame knows of one object, found by its id's slot.
    struct Node {
        std::uint32_t marked = 0;           // frame whose poses and outline are noted below
        std::uint32_t visited = 0;          // frame in which the object was active and placed
        std::uint32_t order = 0;            // place in tree order that frame
        const Animator* animator = nullptr; // its own first animator
        const Limb* limb = nullptr;         // its own first enabled limb
        const Outline* own = nullptr;       // its own last enabled outline
        const Outline* outline = nullptr;   // the outline over it (its own or an ancestor's)
        Mat4 draw{1.0f};
    };

    // One component of a kind, where it stands in tree order, and its object's node.
    struct Drawn {
        std::uint64_t key = 0; // place in tree order, then in the kind's list
        const Component* component = nullptr;
        const Node* node = nullptr;
        static bool Before(const Drawn& a, const Drawn& b) { return a.key < b.key; }
    };

    Node& NodeOf(const SceneObject& object);
    const Node* Placed(const SceneObject& object) const;
    void NotePosesAndOutlines(const DrawScene& scene);
    void Place(const SceneObject& object, const Mat4& parentDraw, const Animator* animator,
               const Outline* outline);
    // Fills m_drawn with the enabled components of kind on placed objects, in tree order.
    void Gather(const DrawScene& scene, DrawKind kind);
    void AddMeshes(const DrawScene& scene);
    void AddLines(const DrawScene& scene);
    void AddLabels(const DrawScene& scene);
    void AddParticles(const DrawScene& scene);
    void AddDecals(const DrawScene& scene);
    void AddSurfaces(const DrawScene& scene);
    void AddLight(const DrawScene& scene);
    void AddSettings(const DrawScene& scene);

    DrawList m_list;
    std::vector<Node> m_nodes;
    std::uint32_t m_frame = 0;
    std::uint32_t m_placed = 0;
    std::vector<Drawn> m_drawn;
    float m_shadowPlane = 0.0f;
    float m_shadowStrength = 0.0f;
};

} // namespace pa
