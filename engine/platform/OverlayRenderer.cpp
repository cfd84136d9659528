/*
 * Draws ImGui's triangle lists with one shader program, one vertex array and a pair of buffers
 * refilled for every list. The constructor needs both a GL context and an ImGui context current:
 * it builds the program, records the vertex layout and uploads the font atlas, whose texture name
 * it gives to ImGui. Render saves the bindings, viewport, scissor box and switches it is about to
 * change, draws each command under its own clip rectangle, and then puts those back. The
 * destructor deletes GL names, so it too needs the GL context current.
 */
#include "engine/platform/OverlayRenderer.h"

#include <GLES3/gl3.h>
#include <cstdint>
#include <imgui.h>

namespace pa {

namespace {

// The attribute locations 0, 1 and 2 must match the glVertexAttribPointer calls in the
// constructor, which map them to the pos, uv and col members of ImDrawVert.
const char* kVertexSource = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kFragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

} // namespace

OverlayRenderer::OverlayRenderer() {
    // Returning here leaves the buffer, array and texture names at 0, which the destructor tests
    // before deleting.
    if (!m_program.Build("overlay", kVertexSource, kFragmentSource, m_error)) return;
    m_projection = m_program.Uniform("uProjection");
    m_texture = m_program.Uniform("uTexture");

    GLint previousArray = 0, previousBuffer = 0, previousTexture = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The index buffer binding is stored in the bound vertex array, so this has to follow
    // glBindVertexArray; Render then gets it back by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colours are four packed bytes; GL_TRUE normalises them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    // Restoring the earlier vertex array also restores its own index buffer. The GL_ARRAY_BUFFER
    // binding is not part of that array, so it is restored separately.
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &m_fontTexture);
    glBindTexture(GL_TEXTURE_2D, m_fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    // The GL name travels inside ImTextureID as an integer, and Render casts it back before
    // binding. Panels that show their own textures must encode them the same way.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(m_fontTexture)));
    io.BackendRendererName = "pa_overlay_gles3";
}

OverlayRenderer::~OverlayRenderer() {
    if (m_fontTexture) glDeleteTextures(1, &m_fontTexture);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
}

void OverlayRenderer::Render(const ImDrawData& data) {
    const float fbWidth = data.DisplaySize.x * data.FramebufferScale.x;
    const float fbHeight = data.DisplaySize.y * data.FramebufferScale.y;
    // An empty display area has nothing to draw, and a zero width or height would divide by zero
    // in the projection below.
    if (!ready() || fbWidth <= 0.0f || fbHeight <= 0.0f) return;

    // Keep what the frame's renderer left so the overlay leaves no trace.
    GLint program = 0, vertexArray = 0, arrayBuffer = 0, texture = 0, activeTexture = 0;
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // The texture binding is queried per unit, so unit 0 is selected first, after the caller's
    // active unit has been saved.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
              depth = glIsEnabled(GL_DEPTH_TEST), scissorTest = glIsEnabled(GL_SCISSOR_TEST);

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses GL_ONE as its source factor so that an opaque target stays opaque: drawing alpha
    // 0.6 over 1.0 gives 0.6 + 0.4 = 1.0, where GL_SRC_ALPHA would give 0.76.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(fbWidth), static_cast<GLsizei>(fbHeight));

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column-major orthographic matrix from ImGui's top-down coordinates to clip space. For a
    // display 800 wide at origin 0, x 0 maps to -1 and x 800 to 2 - 1 = 1; the top edge maps to +1
    // and the bottom to -1.
    const float projection[16] = {
        2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1};
    glUseProgram(m_program.id());
    glUniformMatrix4fv(m_projection, 1, GL_FALSE, projection);
    glUniform1i(m_texture, 0);
    glBindVertexArray(m_vertexArray);
    // Binding the vertex array does not bind GL_ARRAY_BUFFER, and the uploads below write to
    // whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);

    const ImVec2 clipOffset = data.DisplayPos;
    const ImVec2 clipScale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     list->VtxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     list->IdxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a real function, so it
                // must never be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangles come in display coordinates; subtracting the display origin and
            // scaling turns them into framebuffer pixels.
            float x0 = (cmd.ClipRect.x - clipOffset.x) * clipScale.x;
            float y0 = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
            float x1 = (cmd.ClipRect.z - clipOffset.x) * clipScale.x;
            float y1 = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
            // Besides saving a draw, this keeps negative sizes from glScissor, which rejects them
            // with an error.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom edge: in a framebuffer 600 high, a clip
            // from y 100 to 150 starts at 600 - 150 = 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices while GL wants bytes: offset 300 with 2-byte indices is
            // byte 600. The index type follows the size ImGui was built with.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }

    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    // The saved texture belongs to unit 0, so it is bound again before the caller's active unit is
    // reselected.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    restore(GL_BLEND, blend);
    restore(GL_CULL_FACE, cull);
    restore(GL_DEPTH_TEST, depth);
    restore(GL_SCISSOR_TEST, scissorTest);
}

} // namespace pa
