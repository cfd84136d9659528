#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderView.h"
#include "engine/render/SceneWalk.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pa {

class Log;
class FrameMemo;
class World;

/// What one frame cost the GPU side: draw calls issued and things drawn.
struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int outlines = 0;
    int lines = 0;
    int labels = 0;
    int particles = 0;
    int decals = 0;
    int shadows = 0;
    int uiItems = 0;
};

/// How the renderer is set up.
struct RendererOptions {
    std::filesystem::path fontPath = FontAtlas::kDefaultPath; ///< TrueType file for labels
};

/// Turns the scene into pixels with GLES 3.0, in the framebuffer bound when it is called (the
/// window's, or an offscreen target). Meshes are drawn instanced, one draw call per shape,
/// texture and blend mode, so draw calls grow with materials, not objects. Reads the scene only.
class Renderer {
public:
    /// Builds the GPU programs and buffers in the current GL context and bakes the font; see
    /// ready() and error().
    explicit Renderer(const RendererOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Whether the renderer can draw.
    bool ready() const;
    /// Why it cannot (a program that does not build, a missing font file).
    const std::string& error() const;

    /// Draws the world as its main camera sees it, into a framebuffer of width x height pixels.
    /// The world is only read; pictures that cannot be read are reported to log.
    void Render(const World& world, Log& log, int width, int height);
    /// Render, reporting to the world's own log.
    void Render(World& world, int width, int height);
    /// Render, unless it would draw what memo remembers of the last frame drawn: the framebuffer
    /// is then left alone. Returns whether it drew; a frame drawn is remembered in memo.
    bool RenderIfChanged(World& world, int width, int height, FrameMemo& memo);
    /// Draws a gathered list seen from a view; pictures come from the world's assets folder and
    /// unreadable ones are reported to log.
    void Draw(const DrawList& list, const RenderView& view, int width, int height,
              const World& world, Log& log);
    /// Draw, reporting to the world's own log.
    void Draw(const DrawList& list, const RenderView& view, int width, int height, World& world);

    /// What the last frame drew.
    const RenderStats& stats() const;
    /// The scene walk of the last Render.
    const SceneWalk& walk() const { return m_walk; }

private:
    struct Gpu;
    std::unique_ptr<Gpu> m_gpu;
    SceneWalk m_walk;
};

} // namespace pa
