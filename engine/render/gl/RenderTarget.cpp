/*
 * Manages a framebuffer for drawing, possibly multisampled, and a single-sampled one that serves
 * only for reading the picture back. Resize must succeed before Bind or ReadBack is of use; Bind
 * directs drawing here, and ReadBack resolves, copies and flips the image. Both Resize, when it
 * rebuilds, and ReadBack leave framebuffer 0 bound, so Bind has to be called again before more
 * drawing.
 */
#include "engine/render/gl/RenderTarget.h"

#include <algorithm>
#include <cstring>

namespace pa {

RenderTarget::~RenderTarget() {
    Release();
}

// Zeroing the names and sizes makes a second call harmless and keeps the early return in Resize
// from matching deleted buffers.
void RenderTarget::Release() {
    if (m_drawFramebuffer) glDeleteFramebuffers(1, &m_drawFramebuffer);
    if (m_resolveFramebuffer) glDeleteFramebuffers(1, &m_resolveFramebuffer);
    GLuint buffers[] = {m_colorBuffer, m_depthBuffer, m_resolveBuffer};
    for (GLuint b : buffers) {
        if (b) glDeleteRenderbuffers(1, &b);
    }
    m_drawFramebuffer = m_resolveFramebuffer = m_colorBuffer = m_depthBuffer = m_resolveBuffer = 0;
    m_width = m_height = m_samples = 0;
}

bool RenderTarget::Resize(int width, int height, int samples, std::string& error) {
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // This check comes before Release, so a refused size leaves the existing target as it was.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "offscreen size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1 .. " + std::to_string(maxSize);
        return false;
    }
    // Clamped before the comparison below: if 16 samples are asked for and the driver offers 4,
    // m_samples holds 4, and asking for 16 again still counts as unchanged.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    if (width == m_width && height == m_height && samples == m_samples && m_drawFramebuffer)
        return true;
    Release();

    glGenRenderbuffers(1, &m_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_depthBuffer);
    bool drawOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenRenderbuffers(1, &m_resolveBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolveBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &m_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m_resolveBuffer);
    bool resolveOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The old buffers are already gone by now, so a failure here leaves an empty target, and
    // ReadBack returns an empty image.
    if (!drawOk || !resolveOk) {
        Release();
        error = "the driver refuses an offscreen framebuffer of " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    m_width = width;
    m_height = height;
    m_samples = samples;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    glViewport(0, 0, m_width, m_height);
}

Bitmap RenderTarget::ReadBack() const {
    Bitmap image;
    if (!m_drawFramebuffer) return image;
    // glReadPixels cannot read a multisampled framebuffer, so the samples are first resolved by a
    // blit. Equal rectangles and GL_RGBA8 on both sides meet the GLES 3.0 rules for such a blit.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    image.width = m_width;
    image.height = m_height;
    image.rgba.resize(static_cast<std::size_t>(m_width) * m_height * 4);
    // Rows must be packed without gaps to fit the vector. Under an alignment of 8, a picture 3
    // pixels wide would take 16 bytes per row instead of 12 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run from the bottom; pictures from the top.
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows pairwise from the outside in. With height 5, rows 0 and 4 and rows 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < m_height / 2; ++y) {
        std::uint8_t* a = &image.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &image.rgba[static_cast<std::size_t>(m_height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

} // namespace pa
