/*
 * Registers the base renderer's fields for this type and adds none.
 */
#include "engine/visual/SkinnedMeshRenderer.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Inherit<MeshRenderer>();
}

} // namespace pa
