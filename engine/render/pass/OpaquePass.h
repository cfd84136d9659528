#pragma once

#include "engine/render/gl/MeshPainter.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace pa {

struct DrawList;
struct FrameContext;

/// The solid surfaces: drawn first, lit, writing depth, grouped by shape and texture so that
/// draw calls grow with materials, not objects.
class OpaquePass {
public:
    /// Appends the list's opaque meshes to the painter's stream, sorted into batches.
    void Gather(const DrawList& list, const FrameContext& frame, MeshPainter& painter);
    /// Draws them; returns the draw calls issued.
    int Draw(const MeshPainter& painter) const;

private:
    std::vector<std::pair<std::uint64_t, std::size_t>> m_order;
    std::vector<MeshBatch> m_batches;
};

} // namespace pa
