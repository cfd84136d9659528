#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/gl/Gl.h"

namespace pa {

/// An offscreen colour and depth target, multisampled when the driver allows, resolved into a
/// plain colour buffer for reading back.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the buffers for a size and sample count (clamped to what the driver offers).
    bool Resize(int width, int height, int samples, std::string& error);
    /// Binds the target for drawing and sets the viewport to its size.
    void Bind() const;
    /// Resolves the samples and reads the picture back, rows from the top.
    Bitmap ReadBack() const;

    /// Width in pixels.
    int width() const { return m_width; }
    /// Height in pixels.
    int height() const { return m_height; }
    /// Samples per pixel actually in use.
    int samples() const { return m_samples; }

private:
    void Release();

    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    GLuint m_drawFramebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    GLuint m_resolveFramebuffer = 0;
    GLuint m_resolveBuffer = 0;
};

} // namespace pa
