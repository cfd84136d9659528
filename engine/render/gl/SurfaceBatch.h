#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/gl/Gl.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pa {

/// Draws surfaces whose triangles change every frame (cloths) with the mesh program: their
/// vertices are streamed each frame, and each surface's own texture is uploaded when its image
/// changed since the last upload. Textures of images no longer drawn are freed.
class SurfaceBatch {
public:
    SurfaceBatch() = default;
    ~SurfaceBatch();
    SurfaceBatch(const SurfaceBatch&) = delete;
    SurfaceBatch& operator=(const SurfaceBatch&) = delete;

    /// Draws every surface two-sided, lit, with the mesh program already in use (modeUniform is
    /// its "uMode"); returns the draw calls made.
    int Draw(const std::vector<SurfaceDraw>& surfaces, GLint modeUniform);

private:
    struct Texture {
        GLuint id = 0;
        std::uint64_t version = 0;
        bool used = false;
    };
    void Build();
    GLuint TextureOf(const TextureImage& image);

    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::vector<float> m_vertices;
    std::unordered_map<std::uint64_t, Texture> m_textures; // by image id
};

} // namespace pa
