#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/gl/Gl.h"

namespace pa {

/// A built-in shape on the GPU: its vertices and indices in a vertex array that also reads
/// per-instance data (a model matrix, its normal matrix and two colours, kInstanceFloats floats)
/// from an instance buffer at any offset.
class GpuMesh {
public:
    /// Floats per instance: a 4 x 4 model matrix, its 3 x 3 normal matrix as three columns of
    /// four, a colour, and a second colour or parameter.
    static constexpr int kInstanceFloats = 36;
    /// Vec4 attributes per instance.
    static constexpr int kInstanceAttributes = kInstanceFloats / 4;

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Uploads a shape's triangles.
    void Upload(const MeshData& data);
    /// Binds the vertex array with the instance attributes reading `buffer` from instance
    /// `first` on.
    void Bind(GLuint instanceBuffer, std::size_t first) const;
    /// Draws `count` instances (after Bind).
    void DrawInstanced(int count) const;

private:
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLsizei m_indexCount = 0;
};

} // namespace pa
