/*
 * Draws one frame of a world into a multisampled offscreen target, reads it back and saves it as a
 * PNG, then restores the caller's framebuffer and viewport. A current GL context is borrowed,
 * otherwise one is made for the call; a failed step is logged and gives false.
 */
#include "engine/render/RenderToPng.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/RenderTarget.h"

#include <memory>

namespace pa {

bool RenderToPng(World& world, int width, int height, const std::filesystem::path& path,
                 Platform& platform) {
    const std::string what = "screenshot '" + path.string() + "': ";
    // Declared before the drawing block so that a context made here outlives the renderer, which
    // deletes GL objects as it goes.
    std::unique_ptr<GlContext> context;
    if (!platform.HasCurrentContext()) {
        std::string error;
        context = platform.CreateOffscreenContext(error);
        if (!context) {
            world.log().Error(what + "no GL context can be made: " + error);
            return false;
        }
    }
    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    // The inner block ends the renderer and target before the old bindings are put back.
    bool ok = false;
    {
        Renderer renderer;
        RenderTarget target;
        std::string error;
        if (!renderer.ready()) {
            world.log().Error(what + renderer.error());
        } else if (!target.Resize(width, height, 4, error)) {
            world.log().Error(what + error);
        } else {
            target.Bind();
            renderer.Render(world, width, height);
            Bitmap image = target.ReadBack();
            ok = image.WritePng(path, error);
            if (!ok) world.log().Error(what + error);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    return ok;
}

} // namespace pa
