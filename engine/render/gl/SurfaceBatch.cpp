/*
 * Streams each surface through one shared pair of buffers and draws it before the next one
 * overwrites them. Draw creates the GL objects on its first call that has surfaces, and feeds the
 * mesh program's instance inputs with constants instead of arrays. Textures are kept between calls
 * by image id: Draw clears their used marks, TextureOf sets them as surfaces are drawn, and a
 * sweep at the end deletes the unmarked ones.
 */
#include "engine/render/gl/SurfaceBatch.h"

#include "engine/render/gl/GpuMesh.h"
#include "engine/visual/TextureImage.h"

#include <iterator>

namespace pa {

namespace {
constexpr int kVertexFloats = 8; // position, normal, uv
// The mesh program's per-instance inputs start here (see GpuMesh).
constexpr GLuint kFirstInstanceAttribute = 4;
constexpr GLuint kHullAttribute = 3;
} // namespace

SurfaceBatch::~SurfaceBatch() {
    for (auto& [id, texture] : m_textures)
        glDeleteTextures(1, &texture.id);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
}

void SurfaceBatch::Build() {
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The vertex array stores the index buffer binding, so Draw gets it back by binding the array.
    // It does not store the GL_ARRAY_BUFFER binding, which Draw therefore sets itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(kVertexFloats * sizeof(float));
    for (GLuint i = 0; i < 3; ++i) {
        static constexpr GLint kSizes[] = {3, 3, 2};
        // Offsets count floats: uv starts at 6 * 4 = 24 bytes in a 32-byte vertex.
        static constexpr std::size_t kOffsets[] = {0, 3, 6};
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, kSizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(kOffsets[i] * sizeof(float)));
    }
    // The instance inputs stay disabled arrays: they read the constant values set in Draw.
    for (GLuint i = kHullAttribute; i < kFirstInstanceAttribute + GpuMesh::kInstanceAttributes; ++i)
        glDisableVertexAttribArray(i);
    glBindVertexArray(0);
}

GLuint SurfaceBatch::TextureOf(const TextureImage& image) {
    Texture& t = m_textures[image.id()];
    t.used = true;
    // The id is tested too, because a new entry starts with version 0, which alone could match an
    // image's version.
    if (t.id && t.version == image.version()) return t.id;
    // Filters and wrapping belong to the texture object, so they are set once; a newer version
    // replaces just the pixels.
    if (!t.id) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The image's rows run from the bottom, as GL's do: v = 0 is its first row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba().data());
    // The smaller levels are not updated by the upload, so without this a shrunken surface would
    // still show the old picture.
    glGenerateMipmap(GL_TEXTURE_2D);
    t.version = image.version();
    return t.id;
}

int SurfaceBatch::Draw(const std::vector<SurfaceDraw>& surfaces, GLint modeUniform) {
    for (auto& [id, texture] : m_textures)
        texture.used = false;
    int calls = 0;
    if (!surfaces.empty()) {
        if (!m_vertexArray) Build();
        glUniform1i(modeUniform, 0);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(m_vertexArray);
        // Identity model and normal matrices: the surfaces are in world space already.
        static constexpr float kIdentity[4][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        // Disabled arrays read these current values, one matrix column per input: the model in 4
        // to 7, the normal matrix in 8 to 10, then colour in 11 and emission in 12.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttrib4fv(kFirstInstanceAttribute + c, kIdentity[c]);
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttrib4fv(kFirstInstanceAttribute + 4 + c, kIdentity[c]);
        glVertexAttrib3f(kHullAttribute, 0.0f, 1.0f, 0.0f);
        for (const SurfaceDraw& s : surfaces) {
            const std::size_t n = s.positions->size();
            // Too few normals or uvs would be read past their end below. A surface skipped here
            // never reaches TextureOf, so it does not keep its texture alive.
            if (n == 0 || s.triangles->empty() || s.normals->size() < n || s.uvs->size() < n)
                continue;
            m_vertices.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const Vec3& p = (*s.positions)[i];
                const Vec3& q = (*s.normals)[i];
                const Vec2& uv = (*s.uvs)[i];
                m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z, q.x, q.y, q.z, uv.x, uv.y});
            }
            glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)),
                         m_vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(s.triangles->size() * sizeof(std::uint32_t)),
                         s.triangles->data(), GL_STREAM_DRAW);
            glVertexAttrib4f(kFirstInstanceAttribute + 7, s.color.r, s.color.g, s.color.b,
                             s.color.a);
            glVertexAttrib4f(kFirstInstanceAttribute + 8, s.emission.r, s.emission.g, s.emission.b,
                             0.0f);
            // TextureOf returns without binding when the texture is up to date, so the bind here
            // is needed.
            glBindTexture(GL_TEXTURE_2D, TextureOf(*s.image));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.triangles->size()), GL_UNSIGNED_INT,
                           nullptr);
            ++calls;
        }
        glBindVertexArray(0);
        glEnable(GL_CULL_FACE);
    }
    // Runs even with no surfaces, which then frees every texture. erase returns the next entry, so
    // the loop never steps from a removed one.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = m_textures.erase(it);
    }
    return calls;
}

} // namespace pa
