#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/visual/StampPicture.h"

#include <string>
#include <vector>

namespace pa {

class SceneObject;

/// One image stamped onto a surface. It is held in the target's own space, so it moves with the
/// target (a cloth that runs on); without a target it stays where it was painted.
struct DecalStamp {
    Ref<SceneObject> target;   ///< the surface painted on
    bool onTarget = false;     ///< false: painted in world space
    Vec3 position{0.0f};       ///< centre, in the target's space (or the world's)
    Quat rotation{1, 0, 0, 0}; ///< forward is the direction it was projected along
    Vec2 size{1.0f};           ///< width and height in world units
    float opacity = 1.0f;      ///< the pressure it was painted with
    int priority = 0;          ///< higher stamps are drawn over lower ones
    int seed = 0;
    bool preview = false;
    bool printed = false; ///< printed into the target's own texture (a cloth), not drawn apart
};

/// Stamps an image onto target surfaces: each Paint projects the picture along the rotation's
/// forward axis at a world position onto the nearest target and keeps the stamp. A preview
/// stamp replaces the previous preview instead of adding up. A final stamp on a target that
/// draws its own texture (a ClothRenderer) is printed into that texture from `picture`, so it
/// bends with the surface; other stamps are drawn as flat pictures held in the target's space.
class DecalPainter : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<DecalPainter>& t);

    /// Paints one stamp centred at a world position; the picture lies across the rotation's
    /// forward axis, its up along the rotation's up. Returns the stamp made.
    const DecalStamp& Paint(const Vec3& position, const Quat& rotation, bool preview = false,
                            int priority = 0, float pressure = 1.0f, int seed = 0);
    /// Removes every stamp.
    void ClearStamps() { m_stamps.clear(); }
    /// The stamps kept, oldest first (at most one preview among them).
    const std::vector<DecalStamp>& stamps() const { return m_stamps; }

    /// The picture file.
    const std::string& texture() const { return m_texture; }
    /// Sets the picture file.
    void SetTexture(std::string path) { m_texture = std::move(path); }
    /// Width and height of a stamp in world units.
    const Vec2& size() const { return m_size; }
    /// Sets the stamp size.
    void SetSize(const Vec2& size) { m_size = size; }
    /// Tint multiplied with the picture.
    const Color& color() const { return m_color; }
    /// Sets the tint.
    void SetColor(const Color& color) { m_color = color; }
    /// The picture printed into textures (none: stamps are drawn flat from `texture`).
    AssetRef<StampPicture> picture() const { return m_picture; }
    /// Sets the printed picture.
    void SetPicture(AssetRef<StampPicture> picture) { m_picture = picture; }
    /// The surfaces stamps may land on.
    const std::vector<Ref<SceneObject>>& targets() const { return m_targets; }
    /// Sets the surfaces stamps may land on.
    void SetTargets(std::vector<Ref<SceneObject>> targets) { m_targets = std::move(targets); }

private:
    SceneObject* NearestTarget(const Vec3& position) const;

    std::string m_texture;
    AssetRef<StampPicture> m_picture;
    Vec2 m_size{1.0f, 1.0f};
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Ref<SceneObject>> m_targets;
    std::vector<DecalStamp> m_stamps;
};

} // namespace pa
