#pragma once

#include "engine/render/gl/MeshPainter.h"

#include <utility>
#include <vector>

namespace pa {

struct DrawList;
struct FrameContext;

/// The see-through surfaces (authored transparent or faded): lit and blended far to near, so
/// nearer ones blend over farther ones, testing depth without writing it.
class TransparentPass {
public:
    /// Appends the list's blended meshes to the painter's stream, farthest first.
    void Gather(const DrawList& list, const FrameContext& frame, MeshPainter& painter);
    /// Draws them (the mesh program in use); returns the draw calls issued.
    int Draw(const MeshPainter& painter) const;

private:
    std::vector<std::pair<float, std::size_t>> m_order;
    std::vector<MeshBatch> m_batches;
};

} // namespace pa
