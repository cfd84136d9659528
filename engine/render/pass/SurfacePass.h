#pragma once

#include <cstddef>

namespace pa {

class QuadPainter;
class SpotPainter;
struct DrawList;
struct FrameContext;

/// What lies on surfaces: blob shadows on the ground plane, then decal stamps; blended and
/// depth-tested, pulled towards the camera so that they win over the surface they lie on.
class SurfacePass {
public:
    /// Appends the list's shadows and decals to the painters' streams.
    void Gather(const DrawList& list, const FrameContext& frame, SpotPainter& spots,
                QuadPainter& quads);
    /// Draws them; returns the draw calls issued.
    int Draw(const FrameContext& frame, const SpotPainter& spots, const QuadPainter& quads) const;

private:
    std::size_t m_firstShadow = 0;
    std::size_t m_shadows = 0;
    std::size_t m_firstRun = 0;
    std::size_t m_endRun = 0;
};

} // namespace pa
