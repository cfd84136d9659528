#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/AssetFile.h"
#include "engine/render/MeshData.h"
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/SurfaceBatch.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/visual/Material.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

namespace pa {

namespace {

constexpr int kShapeCount = static_cast<int>(MeshShape::Count);
constexpr int kSpotFloats = 8; // centre xyz, size, colour rgba
constexpr int kQuadFloats = 9; // position xyz, uv, colour rgba
constexpr float kDecalLift = 0.002f;
constexpr float kShadowLift = 0.01f;

enum class MeshMode { Lit = 0, Shell = 1, Flat = 2 };

// A run of instances drawn with one call.
struct Batch {
    MeshShape shape = MeshShape::Cube;
    GLuint texture = 0;
    std::size_t first = 0;
    int count = 0;
};

// A run of quad-stream vertices drawn with one call.
struct QuadBatch {
    GLuint texture = 0;
    bool alphaOnly = false;
    std::size_t first = 0; // vertex index
    int count = 0;
};

void PushInstance(std::vector<float>& out, const Mat4& model, const Color& color,
                  const Vec4& extra) {
    const float* m = glm::value_ptr(model);
    out.insert(out.end(), m, m + 16);
    // Normals follow the inverse transpose, so squashed shapes keep them upright. A shape scaled
    // to nothing on one axis has none; its cofactor matrix (the inverse transpose times the
    // determinant) still turns the face that is left the right way, where the inverse is NaN.
    const glm::mat3 linear(model);
    const glm::mat3 normal =
        glm::determinant(linear) != 0.0f
            ? glm::transpose(glm::inverse(linear))
            : glm::mat3(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                        glm::cross(linear[0], linear[1]));
    for (int c = 0; c < 3; ++c)
        out.insert(out.end(), {normal[c].x, normal[c].y, normal[c].z, 0.0f});
    out.insert(out.end(), {color.r, color.g, color.b, color.a, extra.x, extra.y, extra.z, extra.w});
}

void PushVertex(std::vector<float>& out, const Vec3& p, Vec2 uv, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Two triangles a-b-c, a-c-d.
void PushQuad(std::vector<float>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
              Vec2 uvA, Vec2 uvC, const Color& color) {
    PushVertex(out, a, uvA, color);
    PushVertex(out, b, {uvC.x, uvA.y}, color);
    PushVertex(out, c, uvC, color);
    PushVertex(out, a, uvA, color);
    PushVertex(out, c, uvC, color);
    PushVertex(out, d, {uvA.x, uvC.y}, color);
}

} // namespace

struct Renderer::Gpu {
    std::string error;
    ShaderProgram meshProgram, spotProgram, quadProgram;
    UiPainter ui;
    SurfaceBatch surfaces;
    std::array<GpuMesh, kShapeCount> meshes;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<FontAtlas> font;
    GLuint fontTexture = 0;
    GLuint instanceBuffer = 0;
    GLuint spotBuffer = 0;
    GLuint spotCorners = 0;
    GLuint spotArray = 0;
    GLuint quadBuffer = 0;
    GLuint quadArray = 0;
    RenderStats stats;

    // Per-frame scratch, kept to avoid allocating every frame.
    std::vector<float> instances, spots, quads;
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    std::vector<std::pair<float, std::size_t>> depthOrder;
    std::vector<Batch> opaque, blended, shells, fills;
    std::vector<QuadBatch> quadBatches;
    std::vector<GlyphQuad> glyphs;

    ~Gpu() {
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        GLuint buffers[] = {instanceBuffer, spotBuffer, spotCorners, quadBuffer};
        for (GLuint b : buffers) {
            if (b) glDeleteBuffers(1, &b);
        }
        if (spotArray) glDeleteVertexArrays(1, &spotArray);
        if (quadArray) glDeleteVertexArrays(1, &quadArray);
    }

    bool Build(const RendererOptions& options) {
        font = FontAtlas::Load(options.fontPath, error);
        if (!font) return false;
        if (!meshProgram.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
            !spotProgram.Build("spot", shaders::kSpotVertex, shaders::kSpotFragment, error) ||
            !quadProgram.Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, error) ||
            !ui.Build(error))
            return false;
        for (int i = 0; i < kShapeCount; ++i)
            meshes[static_cast<std::size_t>(i)].Upload(MeshData::Build(static_cast<MeshShape>(i)));
        textures = std::make_unique<TextureCache>();

        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->width(), font->height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font->pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        glGenBuffers(1, &instanceBuffer);
        glGenBuffers(1, &spotBuffer);
        glGenBuffers(1, &quadBuffer);

        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glGenVertexArrays(1, &spotArray);
        glBindVertexArray(spotArray);
        glGenBuffers(1, &spotCorners);
        glBindBuffer(GL_ARRAY_BUFFER, spotCorners);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (GLuint i = 1; i < 3; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }

        glGenVertexArrays(1, &quadArray);
        glBindVertexArray(quadArray);
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        const auto stride = static_cast<GLsizei>(kQuadFloats * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(5 * sizeof(float)));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return true;
    }

    GLuint Texture(const std::string& name, World& world) {
        if (name.empty()) return textures->white();
        return textures->Get(name, ResolveAssetFile(world, name), world.log());
    }

    GLuint TextureOf(const Material* material, World& world) {
        return material ? Texture(material->texture(), world) : textures->white();
    }

    void DrawBatches(const std::vector<Batch>& batches, MeshMode mode) {
        glUniform1i(meshProgram.Uniform("uMode"), static_cast<int>(mode));
        GLuint bound = 0;
        for (const Batch& b : batches) {
            if (b.texture != bound) {
                glBindTexture(GL_TEXTURE_2D, b.texture);
                bound = b.texture;
            }
            const GpuMesh& mesh = meshes[static_cast<std::size_t>(b.shape)];
            mesh.Bind(instanceBuffer, b.first);
            mesh.DrawInstanced(b.count);
            ++stats.drawCalls;
        }
    }

    // Appends one batch per run of equal shapes (and textures) in `order`.
    void MakeBatches(const DrawList& list, std::vector<Batch>& out, World& world) {
        for (const auto& [key, index] : order) {
            const MeshDraw& d = list.meshes[index];
            GLuint texture = TextureOf(d.material, world);
            std::size_t instance = instances.size() / GpuMesh::kInstanceFloats;
            Color color = d.material ? d.material->color() : Color(1.0f);
            Color emission = d.material ? d.material->emission() : Color(0.0f);
            PushInstance(instances, d.model, color, emission);
            if (!out.empty() && out.back().shape == d.shape && out.back().texture == texture &&
                out.back().first + static_cast<std::size_t>(out.back().count) == instance) {
                ++out.back().count;
            } else {
                out.push_back({d.shape, texture, instance, 1});
            }
        }
    }
};

Renderer::Renderer(const RendererOptions& options) : m_gpu(std::make_unique<Gpu>()) {
    // A failed start leaves the renderer not ready, with the reason in error().
    if (!m_gpu->Build(options)) m_gpu->textures.reset();
}

Renderer::~Renderer() = default;

bool Renderer::ready() const {
    return m_gpu->font && m_gpu->textures;
}

const std::string& Renderer::error() const {
    return m_gpu->error;
}

const RenderStats& Renderer::stats() const {
    return m_gpu->stats;
}

void Renderer::Render(World& world, int width, int height) {
    const DrawList& list = m_walk.Collect(world, width, height);
    Draw(list, RenderView::FromWorld(world), width, height, world);
}

void Renderer::Draw(const DrawList& list, const RenderView& view, int width, int height,
                    World& world) {
    Gpu& g = *m_gpu;
    g.stats = RenderStats{};
    if (!ready() || width <= 0 || height <= 0) return;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProjection = view.ProjectionMatrix(aspect) * view.ViewMatrix();
    const Vec3 eye = view.position;
    const Vec3 camRight = view.rotation * kRight;
    const Vec3 camUp = view.rotation * kUp;
    const Vec3 camForward = view.rotation * kForward;

    // ---- Gather instance data: opaque meshes, blended meshes, outline shells and fills.
    g.instances.clear();
    g.opaque.clear();
    g.blended.clear();
    g.shells.clear();
    g.fills.clear();
    g.order.clear();
    g.depthOrder.clear();
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshDraw& d = list.meshes[i];
        if (d.material && d.material->blended()) {
            g.depthOrder.emplace_back(glm::dot(Vec3(d.model[3]) - eye, camForward), i);
        } else {
            GLuint texture = g.TextureOf(d.material, world);
            g.order.emplace_back((std::uint64_t(d.shape) << 32) | texture, i);
        }
    }
    std::sort(g.order.begin(), g.order.end());
    g.MakeBatches(list, g.opaque, world);
    // Far to near, so nearer see-through surfaces blend over farther ones.
    std::sort(g.depthOrder.begin(), g.depthOrder.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    g.order.clear();
    for (const auto& [depth, index] : g.depthOrder)
        g.order.emplace_back(0, index);
    g.MakeBatches(list, g.blended, world);

    auto pushOutlineBatch = [&](std::vector<Batch>& out, const OutlineDraw& o, const Color& color) {
        std::size_t instance = g.instances.size() / GpuMesh::kInstanceFloats;
        PushInstance(g.instances, o.model, color, Vec4(o.width, 0.0f, 0.0f, 0.0f));
        if (!out.empty() && out.back().shape == o.shape &&
            out.back().first + static_cast<std::size_t>(out.back().count) == instance)
            ++out.back().count;
        else
            out.push_back({o.shape, g.textures->white(), instance, 1});
    };
    for (const OutlineDraw& o : list.outlines) {
        if (o.color.a > 0.0f && o.width > 0.0f) pushOutlineBatch(g.shells, o, o.color);
    }
    for (const OutlineDraw& o : list.outlines) {
        if (o.fill.a > 0.0f) pushOutlineBatch(g.fills, o, o.fill);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(float)),
                 g.instances.data(), GL_STREAM_DRAW);

    // ---- Spots: shadows first, then particles.
    g.spots.clear();
    for (const ShadowDraw& s : list.shadows) {
        g.spots.insert(g.spots.end(), {s.position.x, s.position.y + kShadowLift, s.position.z,
                                       s.radius * 2.0f, 0.0f, 0.0f, 0.0f, s.strength});
    }
    const std::size_t shadowCount = list.shadows.size();
    for (const ParticleDraw& p : list.particles) {
        g.spots.insert(g.spots.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                       p.color.g, p.color.b, p.color.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.spotBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.spots.size() * sizeof(float)),
                 g.spots.data(), GL_STREAM_DRAW);

    // ---- Quad stream: decals, lines, then labels.
    g.quads.clear();
    g.quadBatches.clear();
    auto beginQuads = [&](GLuint texture, bool alphaOnly) {
        std::size_t first = g.quads.size() / kQuadFloats;
        if (!g.quadBatches.empty() && g.quadBatches.back().texture == texture &&
            g.quadBatches.back().alphaOnly == alphaOnly)
            return;
        g.quadBatches.push_back({texture, alphaOnly, first, 0});
    };
    auto endQuads = [&] {
        QuadBatch& b = g.quadBatches.back();
        b.count = static_cast<int>(g.quads.size() / kQuadFloats - b.first);
    };
    for (const DecalDraw& d : list.decals) {
        beginQuads(d.texture ? g.Texture(*d.texture, world) : g.textures->white(), false);
        Vec3 right = d.rotation * kRight * (d.size.x * 0.5f);
        Vec3 up = d.rotation * kUp * (d.size.y * 0.5f);
        // Lifted a hair against the projection, towards whoever painted it.
        Vec3 c = d.position - d.rotation * kForward * kDecalLift;
        PushQuad(g.quads, c - right - up, c + right - up, c + right + up, c - right + up, {0, 0},
                 {1, 1}, d.color);
        endQuads();
    }
    const std::size_t decalQuadEnd = g.quadBatches.size();
    for (const LineDraw& l : list.lines) {
        Vec3 along = l.to - l.from;
        if (glm::dot(along, along) < 1e-12f) continue;
        Vec3 side = glm::cross(along, eye - (l.from + l.to) * 0.5f);
        if (glm::dot(side, side) < 1e-12f) continue;
        side = glm::normalize(side) * (l.width * 0.5f);
        beginQuads(g.textures->white(), false);
        PushQuad(g.quads, l.from - side, l.to - side, l.to + side, l.from + side, {0, 0}, {1, 1},
                 l.color);
        endQuads();
    }
    for (const LabelDraw& label : list.labels) {
        g.glyphs.clear();
        g.font->Layout(*label.text, TextAlign::Center, g.glyphs);
        Vec3 right = (label.faceCamera ? camRight : label.rotation * kRight) * label.size;
        Vec3 up = (label.faceCamera ? camUp : label.rotation * kUp) * label.size;
        beginQuads(g.fontTexture, true);
        for (const GlyphQuad& q : g.glyphs) {
            Vec3 a = label.position + right * q.min.x + up * q.min.y;
            Vec3 b = label.position + right * q.max.x + up * q.min.y;
            Vec3 c = label.position + right * q.max.x + up * q.max.y;
            Vec3 d = label.position + right * q.min.x + up * q.max.y;
            // Atlas rows run from the top: a glyph's bottom edge is its larger v.
            PushQuad(g.quads, a, b, c, d, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y},
                     label.color);
        }
        endQuads();
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.quads.size() * sizeof(float)),
                 g.quads.data(), GL_STREAM_DRAW);

    // ---- Draw.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // outward triangles turn clockwise on screen in the left-handed world
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    const LightSetup& light = list.light;
    glUseProgram(g.meshProgram.id());
    glUniformMatrix4fv(g.meshProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform2f(g.meshProgram.Uniform("uViewport"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(g.meshProgram.Uniform("uTexture"), 0);
    Vec3 lightDirection = glm::length(light.direction) > 0.0f ? glm::normalize(light.direction)
                                                              : Vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(g.meshProgram.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
    Vec3 lightColor = Vec3(light.color) * light.intensity;
    glUniform3fv(g.meshProgram.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3f(g.meshProgram.Uniform("uAmbient"), light.ambient.r, light.ambient.g,
                light.ambient.b);
    glUniform3fv(g.meshProgram.Uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform3f(g.meshProgram.Uniform("uFogColor"), light.fogColor.r, light.fogColor.g,
                light.fogColor.b);
    glUniform3f(g.meshProgram.Uniform("uFog"), light.fogStart, light.fogEnd,
                light.fog ? 1.0f : 0.0f);

    // Opaque surfaces, then the changing ones (cloths) with their own textures.
    g.DrawBatches(g.opaque, MeshMode::Lit);
    g.stats.drawCalls += g.surfaces.Draw(list.surfaces, g.meshProgram.Uniform("uMode"));

    // Outlines: mark the highlighted meshes in the stencil, then draw their shells around them.
    if (!g.shells.empty()) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        g.DrawBatches(g.shells, MeshMode::Flat);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        g.DrawBatches(g.shells, MeshMode::Shell);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    // Blob shadows and decals lie on surfaces: blended, depth-tested, not depth-written.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDisable(GL_CULL_FACE);
    if (shadowCount > 0) {
        glUseProgram(g.spotProgram.id());
        glUniformMatrix4fv(g.spotProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3f(g.spotProgram.Uniform("uRight"), 1.0f, 0.0f, 0.0f);
        glUniform3f(g.spotProgram.Uniform("uUp"), 0.0f, 0.0f, 1.0f);
        glUniform1i(g.spotProgram.Uniform("uShadow"), 1);
        glBindVertexArray(g.spotArray);
        glBindBuffer(GL_ARRAY_BUFFER, g.spotBuffer);
        const auto stride = static_cast<GLsizei>(kSpotFloats * sizeof(float));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadowCount));
        ++g.stats.drawCalls;
    }
    glUseProgram(g.quadProgram.id());
    glUniformMatrix4fv(g.quadProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform1i(g.quadProgram.Uniform("uTexture"), 0);
    glBindVertexArray(g.quadArray);
    auto drawQuads = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const QuadBatch& b = g.quadBatches[i];
            if (b.count == 0) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glUniform1i(g.quadProgram.Uniform("uAlphaOnly"), b.alphaOnly ? 1 : 0);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), b.count);
            ++g.stats.drawCalls;
        }
    };
    drawQuads(0, decalQuadEnd);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // See-through surfaces, far to near, and the highlight fills over their objects.
    glUseProgram(g.meshProgram.id());
    glEnable(GL_CULL_FACE);
    g.DrawBatches(g.blended, MeshMode::Lit);
    g.DrawBatches(g.fills, MeshMode::Flat);

    // Lines and labels.
    glDisable(GL_CULL_FACE);
    glUseProgram(g.quadProgram.id());
    glBindVertexArray(g.quadArray);
    drawQuads(decalQuadEnd, g.quadBatches.size());

    // Particles.
    if (!list.particles.empty()) {
        glUseProgram(g.spotProgram.id());
        glUniformMatrix4fv(g.spotProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(g.spotProgram.Uniform("uRight"), 1, glm::value_ptr(camRight));
        glUniform3fv(g.spotProgram.Uniform("uUp"), 1, glm::value_ptr(camUp));
        glUniform1i(g.spotProgram.Uniform("uShadow"), 0);
        glBindVertexArray(g.spotArray);
        glBindBuffer(GL_ARRAY_BUFFER, g.spotBuffer);
        const auto stride = static_cast<GLsizei>(kSpotFloats * sizeof(float));
        const std::size_t base = shadowCount * kSpotFloats * sizeof(float);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
        ++g.stats.drawCalls;
    }

    // The interface over everything.
    g.stats.drawCalls +=
        g.ui.Draw(list.ui, width, height, *g.font, g.fontTexture, *g.textures, world);

    // Leave the state as a plain GL context expects it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);

    g.stats.meshes = static_cast<int>(list.meshes.size());
    g.stats.outlines = static_cast<int>(list.outlines.size());
    g.stats.lines = static_cast<int>(list.lines.size());
    g.stats.labels = static_cast<int>(list.labels.size());
    g.stats.particles = static_cast<int>(list.particles.size());
    g.stats.decals = static_cast<int>(list.decals.size());
    g.stats.shadows = static_cast<int>(list.shadows.size());
    g.stats.uiItems = static_cast<int>(list.ui.size());
}

} // namespace pa
