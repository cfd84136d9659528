#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/visual/MeshShape.h"

#include <array>
#include <string>
#include <vector>

namespace pa {

struct FrameContext;
struct LightSetup;

/// How the mesh program shades an instance.
enum class MeshMode { Lit = 0, Shell = 1, Flat = 2 };

/// A run of instances of one shape and texture, drawn with one call.
struct MeshBatch {
    MeshShape shape = MeshShape::Cube;
    GLuint texture = 0;
    std::size_t first = 0;
    int count = 0;
};

/// Draws the built-in shapes instanced. The mesh passes append their instances to one stream,
/// uploaded once a frame, and draw their own batches out of it.
class MeshPainter {
public:
    /// Builds the program and the shapes in the current GL context; false with `error` set.
    bool Build(std::string& error);
    ~MeshPainter();

    /// Empties the instance stream for a new frame.
    void Clear() { m_instances.clear(); }
    /// Appends one instance; it joins the last batch when that batch ends just before it with
    /// the same shape and texture.
    void Add(std::vector<MeshBatch>& batches, MeshShape shape, GLuint texture, const Mat4& model,
             const Color& color, const Vec4& extra);
    /// Sends the frame's instances to the GPU.
    void Upload();
    /// Selects the program and sets the frame's camera and light.
    void Use(const FrameContext& frame, const LightSetup& light) const;
    /// Draws batches (after Use) in a mode; returns the draw calls issued.
    int Draw(const std::vector<MeshBatch>& batches, MeshMode mode) const;
    /// The program's shading-mode uniform, for painters that draw with it after Use.
    GLint modeUniform() const { return m_uniforms.mode; }

private:
    struct Uniforms {
        GLint viewProjection = -1, viewport = -1, texture = -1, mode = -1, lightDirection = -1,
              lightColor = -1, ambient = -1, eye = -1, fogColor = -1, fog = -1;
    };

    ShaderProgram m_program;
    Uniforms m_uniforms;
    std::array<GpuMesh, static_cast<std::size_t>(MeshShape::Count)> m_shapes;
    GLuint m_buffer = 0;
    std::vector<float> m_instances;
};

} // namespace pa
