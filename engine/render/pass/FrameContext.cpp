/*
 * Collects one frame's camera, size and shared services into a single struct, and turns picture
 * names, materials and meshes into GL textures by falling through from image to material to white.
 */
#include "engine/render/pass/FrameContext.h"

#include "engine/core/World.h"
#include "engine/render/AssetFile.h"
#include "engine/render/DrawList.h"
#include "engine/render/gl/ImageTextures.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/visual/Material.h"

namespace pa {

FrameContext FrameContext::Of(const RenderView& view, int width, int height, TextureCache& textures,
                              ImageTextures& images, const World& world, Log& log,
                              RenderStats& stats) {
    FrameContext f;
    // The casts keep the fraction: 1920 x 1080 gives about 1.78, where integer division would give
    // 1. The height must not be zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    f.viewProjection = view.ProjectionMatrix(aspect) * view.ViewMatrix();
    f.eye = view.position;
    f.right = view.rotation * kRight;
    f.up = view.rotation * kUp;
    f.forward = view.rotation * kForward;
    f.width = width;
    f.height = height;
    f.textures = &textures;
    f.images = &images;
    // Only addresses are kept, so the textures, images, world, log and stats must outlive the
    // frame context.
    f.world = &world;
    f.log = &log;
    f.stats = &stats;
    return f;
}

GLuint FrameContext::Texture(const std::string& name) const {
    if (name.empty()) return textures->white();
    return textures->Get(name, ResolveAssetFile(*world, name), *log);
}

GLuint FrameContext::TextureOf(const Material* material) const {
    return material ? Texture(material->texture()) : textures->white();
}

GLuint FrameContext::TextureOf(const MeshDraw& mesh) const {
    return mesh.image ? images->Get(*mesh.image) : TextureOf(mesh.material);
}

} // namespace pa
