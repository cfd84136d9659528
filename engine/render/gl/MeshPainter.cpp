/*
 * Draws the built-in shapes instanced out of one float stream shared by its callers. Build
 * compiles the program and uploads the shapes; a frame then goes through Clear, an Add per
 * instance, one Upload, Use, and a Draw for each list of batches. The batches belong to the
 * callers and hold only instance indices into the stream, so a list kept past Clear would point at
 * other instances. Draw sets nothing but the mode and textures, and relies on the program and
 * uniforms left by Use.
 */
#include "engine/render/gl/MeshPainter.h"

#include "engine/render/DrawList.h"
#include "engine/render/MeshData.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/pass/FrameContext.h"

#include <glm/gtc/type_ptr.hpp>

namespace pa {

MeshPainter::~MeshPainter() {
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
}

bool MeshPainter::Build(std::string& error) {
    if (!m_program.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    m_uniforms = {m_program.Uniform("uViewProjection"), m_program.Uniform("uViewport"),
                  m_program.Uniform("uTexture"),        m_program.Uniform("uMode"),
                  m_program.Uniform("uLightDirection"), m_program.Uniform("uLightColor"),
                  m_program.Uniform("uAmbient"),        m_program.Uniform("uEye"),
                  m_program.Uniform("uFogColor"),       m_program.Uniform("uFog")};
    // The enum value is the array index, and Draw looks shapes up with the same cast, so MeshShape
    // has to run from 0 without gaps up to Count.
    for (std::size_t i = 0; i < m_shapes.size(); ++i)
        m_shapes[i].Upload(MeshData::Build(static_cast<MeshShape>(i)));
    glGenBuffers(1, &m_buffer);
    return true;
}

void MeshPainter::Add(std::vector<MeshBatch>& batches, MeshShape shape, GLuint texture,
                      const Mat4& model, const Color& color, const Vec4& extra) {
    // Taken before anything is appended: a stream of 72 floats holds instances 0 and 1, so this
    // one is 2. That holds only while each call adds exactly 36 floats, here 16 + 12 + 8.
    const std::size_t instance = m_instances.size() / GpuMesh::kInstanceFloats;
    const float* m = glm::value_ptr(model);
    m_instances.insert(m_instances.end(), m, m + 16);
    // Normals follow the inverse transpose, so squashed shapes keep them upright. A shape scaled
    // to nothing on one axis has none; its cofactor matrix (the inverse transpose times the
    // determinant) still turns the face that is left the right way, where the inverse is NaN.
    const glm::mat3 linear(model);
    const glm::mat3 normal =
        glm::determinant(linear) != 0.0f
            ? glm::transpose(glm::inverse(linear))
            : glm::mat3(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                        glm::cross(linear[0], linear[1]));
    // Each column is padded to four floats because the instance attributes are vec4; the vertex
    // shader reads only xyz.
    for (int c = 0; c < 3; ++c)
        m_instances.insert(m_instances.end(), {normal[c].x, normal[c].y, normal[c].z, 0.0f});
    m_instances.insert(m_instances.end(),
                       {color.r, color.g, color.b, color.a, extra.x, extra.y, extra.z, extra.w});
    // Callers with separate lists can interleave in the stream, so equal shape and texture are not
    // enough. A batch with first 4 and count 3 ends at 7; if another list took instance 7, this
    // one is 8 and needs a new batch.
    if (!batches.empty() && batches.back().shape == shape && batches.back().texture == texture &&
        batches.back().first + static_cast<std::size_t>(batches.back().count) == instance) {
        ++batches.back().count;
    } else {
        batches.push_back({shape, texture, instance, 1});
    }
}

void MeshPainter::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(float)),
                 m_instances.data(), GL_STREAM_DRAW);
}

void MeshPainter::Use(const FrameContext& frame, const LightSetup& light) const {
    const Uniforms& u = m_uniforms;
    glUseProgram(m_program.id());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform2f(u.viewport, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(u.texture, 0);
    // Normalizing a zero vector would give NaN and spoil the lighting, so an unset direction
    // shines straight down.
    const Vec3 direction = glm::length(light.direction) > 0.0f ? glm::normalize(light.direction)
                                                               : Vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(direction));
    const Vec3 lightColor = Vec3(light.color) * light.intensity;
    glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3fv(u.eye, 1, glm::value_ptr(frame.eye));
    glUniform3f(u.fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
    glUniform3f(u.fog, light.fogStart, light.fogEnd, light.fog ? 1.0f : 0.0f);
}

int MeshPainter::Draw(const std::vector<MeshBatch>& batches, MeshMode mode) const {
    glUniform1i(m_uniforms.mode, static_cast<int>(mode));
    GLuint bound = 0;
    for (const MeshBatch& b : batches) {
        if (b.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            bound = b.texture;
        }
        const GpuMesh& mesh = m_shapes[static_cast<std::size_t>(b.shape)];
        // GLES 3.0 has no base-instance draw call, so the instance attributes are pointed at the
        // batch's first instance before each draw.
        mesh.Bind(m_buffer, b.first);
        mesh.DrawInstanced(b.count);
    }
    return static_cast<int>(batches.size());
}

} // namespace pa
