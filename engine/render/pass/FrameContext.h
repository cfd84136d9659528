#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderView.h"
#include "engine/render/gl/Gl.h"

#include <string>

namespace pa {

class ImageTextures;
class Material;
class TextureCache;
struct MeshDraw;
class Log;
class World;
struct RenderStats;

/// What every pass of one frame shares: where the frame is seen from, the picture's size, the
/// textures and the tally of what was drawn.
struct FrameContext {
    Mat4 viewProjection{1.0f};
    Vec3 eye{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};   ///< the camera's right on screen
    Vec3 up{0.0f, 1.0f, 0.0f};      ///< the camera's up on screen
    Vec3 forward{0.0f, 0.0f, 1.0f}; ///< where the camera looks
    int width = 0;
    int height = 0;
    TextureCache* textures = nullptr;
    ImageTextures* images = nullptr;
    const World* world = nullptr; ///< read only: its assets folder
    Log* log = nullptr;           ///< hears of pictures that cannot be read
    RenderStats* stats = nullptr;

    /// The frame seen from a view into a picture of width x height pixels.
    static FrameContext Of(const RenderView& view, int width, int height, TextureCache& textures,
                           ImageTextures& images, const World& world, Log& log, RenderStats& stats);
    /// The texture of a picture file name (white for none); unreadable files go to the log.
    GLuint Texture(const std::string& name) const;
    /// The texture a material draws with (white for no material).
    GLuint TextureOf(const Material* material) const;
    /// The texture a mesh draws with: its run-time image, else its material's.
    GLuint TextureOf(const MeshDraw& mesh) const;
};

} // namespace pa
