#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/gl/Gl.h"

#include <vector>

namespace pa {

class ImageTextures;

/// Draws surfaces whose triangles change every frame (cloths) with the mesh program: their
/// vertices are streamed each frame, and each surface's own texture comes from the images' GPU
/// textures (uploaded again only when the image changed).
class SurfaceBatch {
public:
    SurfaceBatch() = default;
    ~SurfaceBatch();
    SurfaceBatch(const SurfaceBatch&) = delete;
    SurfaceBatch& operator=(const SurfaceBatch&) = delete;

    /// Draws every surface two-sided, lit, with the mesh program already in use (modeUniform is
    /// its "uMode"), its texture taken from images; returns the draw calls made.
    int Draw(const std::vector<SurfaceDraw>& surfaces, GLint modeUniform, ImageTextures& images);

private:
    void Build();

    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::vector<float> m_vertices;
};

} // namespace pa
