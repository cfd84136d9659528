#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"
#include "engine/visual/MeshShape.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pa {

class Material;
class SceneObject;
class TextureImage;

/// One mesh drawn with one material. `model` already carries the animator's pose.
struct MeshDraw {
    MeshShape shape = MeshShape::Cube;
    const Material* material = nullptr;  ///< nullptr: plain white
    const TextureImage* image = nullptr; ///< drawn instead of the material's texture file
    Mat4 model{1.0f};
    const SceneObject* object = nullptr;
};

/// A highlighted mesh: outline colour and width (pixels of a 960-high screen) and fill colour.
struct OutlineDraw {
    MeshShape shape = MeshShape::Cube;
    Mat4 model{1.0f};
    Color color{1.0f};
    float width = 0.0f;
    Color fill{0.0f};
};

/// One straight piece of a line, in world space.
struct LineDraw {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    float width = 0.1f;
    Color color{1.0f};
};

/// A text label at a world position; `size` is the world height of a line.
struct LabelDraw {
    const std::string* text = nullptr;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0}; ///< used when it does not face the camera
    float size = 0.5f;
    Color color{1.0f};
    bool faceCamera = true;
    float outlineWidth = 0.0f; ///< world units around the letters; 0 draws none
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// One particle: a soft round spot facing the camera.
struct ParticleDraw {
    Vec3 position{0.0f};
    float size = 0.1f;
    Color color{1.0f};
};

/// One decal stamp in world space; the picture lies across `rotation`'s forward axis.
struct DecalDraw {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec2 size{1.0f};
    Color color{1.0f};
    const std::string* texture = nullptr;
    int priority = 0;
};

/// A surface whose triangles change every frame (a cloth), in world space, drawn two-sided with
/// a texture of its own that the renderer uploads again whenever the image's version changes.
struct SurfaceDraw {
    const std::vector<Vec3>* positions = nullptr;
    const std::vector<Vec3>* normals = nullptr;
    const std::vector<Vec2>* uvs = nullptr;
    const std::vector<std::uint32_t>* triangles = nullptr;
    const TextureImage* image = nullptr;
    Color color{1.0f};
    Color emission{0.0f};
};

/// A soft dark blob on the ground plane under an object.
struct ShadowDraw {
    Vec3 position{0.0f};
    float radius = 0.5f;
    float strength = 0.4f;
};

/// The light and atmosphere of the frame.
struct LightSetup {
    Vec3 direction = glm::normalize(Vec3(0.3f, -1.0f, 0.5f)); ///< where the light travels
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 0.7f;
    Color ambient{0.36f, 0.38f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
    float fogStart = 20.0f;
    float fogEnd = 60.0f;
};

/// Everything one frame would draw, gathered from the scene without touching the GPU.
struct DrawList {
    std::vector<MeshDraw> meshes;
    std::vector<OutlineDraw> outlines;
    std::vector<LineDraw> lines;
    std::vector<LabelDraw> labels;
    std::vector<ParticleDraw> particles;
    std::vector<DecalDraw> decals;
    std::vector<ShadowDraw> shadows;
    std::vector<SurfaceDraw> surfaces;
    std::vector<UiDrawItem> ui; ///< the interface, drawn last, in order
    LightSetup light;

    /// Empties every list, keeping their storage.
    void Clear();
};

} // namespace pa
