#pragma once

#include "engine/render/gl/MeshPainter.h"

#include <cstddef>
#include <vector>

namespace pa {

struct DrawList;
struct FrameContext;

/// Highlights: an outline shell of a colour and pixel width around each highlighted mesh, drawn
/// after the solid surfaces, and a fill colour over the mesh, drawn after the see-through ones.
/// Shells are drawn a shape at a time, one call each, however the scene interleaves the shapes.
class OutlinePass {
public:
    /// Appends the list's shells and fills to the painter's stream.
    void Gather(const DrawList& list, const FrameContext& frame, MeshPainter& painter);
    /// Draws the shells (the mesh program in use); returns the draw calls issued.
    int DrawShells(const MeshPainter& painter) const;
    /// Draws the fills (the mesh program in use); returns the draw calls issued.
    int DrawFills(const MeshPainter& painter) const;

private:
    std::vector<MeshBatch> m_shells;
    std::vector<MeshBatch> m_fills;
    std::vector<std::size_t> m_order; // the shells' outlines, grouped by shape
};

} // namespace pa
