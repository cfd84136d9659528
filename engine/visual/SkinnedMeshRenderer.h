#pragma once

#include "engine/visual/MeshRenderer.h"

namespace pa {

/// A character's body. Drawn like a mesh renderer (the animator's pose moves it at draw time);
/// the games only swap its materials.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// The mesh renderer's fields.
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

} // namespace pa
