/*
 * Draws a frame by walking the scene into a draw list, letting each pass gather its share into the
 * painters' streams, uploading those once, and then issuing the draw calls in a fixed order. Gpu
 * owns the painters, passes, font and textures, and Renderer's public calls all end in the one
 * Draw that takes a log. The passes share GL state, so their order matters: BeginFrame sets the
 * common start, mesh state is set again after other painters have run, and EndFrame puts plain
 * defaults back. A GL context must be current throughout, including on destruction.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/FrameMemo.h"
#include "engine/render/gl/FontMipmaps.h"
#include "engine/render/gl/ImageTextures.h"
#include "engine/render/gl/MeshPainter.h"
#include "engine/render/gl/QuadPainter.h"
#include "engine/render/gl/SpotPainter.h"
#include "engine/render/gl/SurfaceBatch.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/render/pass/FrameContext.h"
#include "engine/render/pass/OpaquePass.h"
#include "engine/render/pass/OutlinePass.h"
#include "engine/render/pass/OverlayPass.h"
#include "engine/render/pass/SurfacePass.h"
#include "engine/render/pass/TransparentPass.h"

namespace pa {

namespace {

// The state every pass starts from: a cleared picture, depth tested, back faces culled.
void BeginFrame(const Color& clearColor, int width, int height) {
    glViewport(0, 0, width, height);
    // The scissor test and the write masks also limit glClear, so they are reset before it;
    // otherwise leftovers from earlier drawing could keep parts of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // Alpha is cleared to 1 whatever the camera's colour says, so the picture starts opaque.
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Fragments at exactly the stored depth pass, so a surface can be drawn again over itself.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // outward triangles turn clockwise on screen in the left-handed world
    glDisable(GL_BLEND);
    // Alpha has factors of its own so that blending keeps an opaque picture opaque: source alpha
    // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
}

// Leaves the state as a plain GL context expects it.
void EndFrame() {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Depth writes go back on because a later glClear of the depth buffer would otherwise do
    // nothing.
    glDepthMask(GL_TRUE);
}

} // namespace

struct Renderer::Gpu {
    std::string error;
    MeshPainter meshes;
    SpotPainter spots;
    QuadPainter quads;
    UiPainter ui;
    SurfaceBatch cloths;  // surfaces rebuilt every frame, with their own textures
    ImageTextures images; // pictures made at run time: cloths' prints, images worn by meshes
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<FontAtlas> font;
    GLuint fontTexture = 0;
    RenderStats stats;

    OpaquePass opaque;
    OutlinePass outlines;
    SurfacePass surfaces;
    TransparentPass transparent;
    OverlayPass overlay;

    // The name is 0 when Build stopped before making the texture.
    ~Gpu() {
        if (fontTexture) glDeleteTextures(1, &fontTexture);
    }

    // Stops at the first step that fails, leaving the reason in error. The texture cache is made
    // after the last step that can fail, so its presence marks a complete build.
    bool Build(const RendererOptions& options) {
        font = FontAtlas::Load(options.fontPath, error);
        if (!font) return false;
        if (!meshes.Build(error) || !spots.Build(error) || !quads.Build(error) || !ui.Build(error))
            return false;
        textures = std::make_unique<TextureCache>();

        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        UploadR8WithMipmaps(font->width(), font->height(), font->pixels().data());
        // This filter samples the smaller levels, so it depends on the upload above having
        // supplied them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return true;
    }

    // Every pass puts what it will draw into the painters' streams, which go up once.
    void Gather(const DrawList& list, const FrameContext& frame) {
        // Several passes append to the same painter, so clearing comes before the first of them
        // and uploading after the last.
        meshes.Clear();
        spots.Clear();
        quads.Clear();
        opaque.Gather(list, frame, meshes);
        transparent.Gather(list, frame, meshes);
        outlines.Gather(list, frame, meshes);
        surfaces.Gather(list, frame, spots, quads);
        overlay.Gather(list, frame, *font, fontTexture, spots, quads);
        meshes.Upload();
        spots.Upload();
        quads.Upload();
    }
};

Renderer::Renderer(const RendererOptions& options) : m_gpu(std::make_unique<Gpu>()) {
    // A failed start leaves the renderer not ready, with the reason in error().
    if (!m_gpu->Build(options)) m_gpu->textures.reset();
}

Renderer::~Renderer() = default;

bool Renderer::ready() const {
    // The font alone is not enough: it loads first and stays set when a painter then fails to
    // build.
    return m_gpu->font && m_gpu->textures;
}

const std::string& Renderer::error() const {
    return m_gpu->error;
}

const RenderStats& Renderer::stats() const {
    return m_gpu->stats;
}

void Renderer::Render(World& world, int width, int height) {
    Render(world, world.log(), width, height);
}

// The scene is walked in either case; what an unchanged frame saves is the drawing. stats() then
// still describes the last frame drawn.
bool Renderer::RenderIfChanged(World& world, int width, int height, FrameMemo& memo) {
    const DrawList& list = m_walk.Collect(world, width, height);
    const RenderView view = RenderView::FromWorld(world);
    if (memo.Same(list, view, width, height)) return false;
    Draw(list, view, width, height, world, world.log());
    memo.Remember(list, view, width, height);
    return true;
}

void Renderer::Draw(const DrawList& list, const RenderView& view, int width, int height,
                    World& world) {
    Draw(list, view, width, height, world, world.log());
}

void Renderer::Render(const World& world, Log& log, int width, int height) {
    // The list belongs to m_walk and is overwritten by the next Collect.
    const DrawList& list = m_walk.Collect(world, width, height);
    Draw(list, RenderView::FromWorld(world), width, height, world, log);
}

void Renderer::Draw(const DrawList& list, const RenderView& view, int width, int height,
                    const World& world, Log& log) {
    Gpu& g = *m_gpu;
    // Reset ahead of the early return, so a frame that cannot be drawn reports zeros.
    g.stats = RenderStats{};
    if (!ready() || width <= 0 || height <= 0) return;
    const FrameContext frame =
        FrameContext::Of(view, width, height, *g.textures, g.images, world, log, g.stats);
    g.Gather(list, frame);

    BeginFrame(view.clearColor, width, height);
    int& calls = g.stats.drawCalls;
    g.meshes.Use(frame, list.light);
    calls += g.opaque.Draw(g.meshes);
    calls += g.cloths.Draw(list.surfaces, g.meshes.modeUniform(), g.images);
    calls += g.outlines.DrawShells(g.meshes);
    calls += g.surfaces.Draw(frame, g.spots, g.quads);
    // The surface pass has drawn with the spot and quad painters since the first Use, so the mesh
    // state is set again for the transparent meshes.
    g.meshes.Use(frame, list.light);
    calls += g.transparent.Draw(g.meshes);
    calls += g.outlines.DrawFills(g.meshes);
    calls += g.overlay.Draw(frame, g.spots, g.quads);
    // The interface over everything.
    calls += g.ui.Draw(list.ui, width, height, *g.font, g.fontTexture, *g.textures, world, log);
    EndFrame();
    // Runs once the frame's draws that use these images have been issued.
    g.images.Sweep();

    // These count list entries, not draw calls: a mesh with three material slots counts as three.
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
