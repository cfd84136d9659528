#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handles.h"
#include "engine/core/WorldService.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pa {

/// The kinds of drawable thing the draw scene keeps a list of, one per visual component class
/// (a skinned mesh is a mesh). Animators and limbs pose the meshes below them; outlines cover them.
/// Graphics (images, texts) are the interface's, drawn and hit in the canvases that hold them.
enum class DrawKind : std::uint8_t {
    Mesh,
    Line,
    Label,
    Particles,
    Decal,
    Surface,
    Outline,
    Light,
    Settings,
    Animator,
    Limb,
    Graphic,
    Canvas,
    Count
};

/// The world's drawable things as the visual components hand them in: one list a kind, each
/// naming its components by id in the order they joined their objects. A component joins when it
/// is attached, also on an object a loader made (the level editor draws those, and they get no
/// hook before they are awakened), and leaves when it is freed; it is drawn while enabled and
/// active. The renderer reads these lists through a const view and never walks components.
class DrawScene : public WorldService {
public:
    using Id = HandleTable::Id;

    explicit DrawScene(World& world);

    /// Takes in component c (attached, of the class kind stands for).
    void Add(DrawKind kind, const Component& c);
    /// Hands component c to the draw scene of its world (made on first use).
    static void Enter(DrawKind kind, const Component& c);
    /// The ids of kind, in the order they joined; ids of freed components read as none.
    const std::vector<Id>& Of(DrawKind kind) const { return m_lists[Index(kind)]; }
    /// The live component of id from the list of T's kind, or nullptr once it is freed.
    template <class T> const T* Find(Id id) const {
        return static_cast<const T*>(static_cast<const Component*>(m_handles.Resolve(id)));
    }

    /// Drops the ids of the components freed last frame.
    void OnInputPhase() override;
    /// Notes that ids may have died.
    void OnComponentDestroyed(Component&) override { m_freed = true; }

private:
    static std::size_t Index(DrawKind kind) { return static_cast<std::size_t>(kind); }

    const HandleTable& m_handles;
    std::array<std::vector<Id>, static_cast<std::size_t>(DrawKind::Count)> m_lists;
    bool m_freed = false;
};

} // namespace pa
