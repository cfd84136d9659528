/*
 * Records stamps placed in the world and attaches each to the nearest active target. Paint stores
 * the stamp in the target's local space, or in world space when there is none. If the target has a
 * ClothRenderer, a final stamp is also printed into its texture.
 */
#include "engine/visual/DecalPainter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/visual/ClothRenderer.h"
#include "engine/visual/DrawScene.h"

#include <algorithm>
#include <limits>

namespace pa {

namespace {
// How far in front of and behind its centre a printed stamp reaches, as a share of its size:
// enough for a cloth's sag under the stamp, not so far that it prints through a fold below.
constexpr float kDepthShare = 0.5f;
} // namespace

void DecalPainter::Describe(TypeBuilder<DecalPainter>& t) {
    t.Field("texture", &DecalPainter::texture, &DecalPainter::SetTexture)
        .Field("size", &DecalPainter::size, &DecalPainter::SetSize)
        .Field("picture", &DecalPainter::picture, &DecalPainter::SetPicture)
        .Field("color", &DecalPainter::color, &DecalPainter::SetColor)
        .Field("targets", &DecalPainter::targets, &DecalPainter::SetTargets);
}

// Measures to each target's origin, not its surface. On a tie the earlier target wins, and null
// comes back when none is active.
SceneObject* DecalPainter::NearestTarget(const Vec3& position) const {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<SceneObject>& target : m_targets) {
        SceneObject* o = target.get();
        if (!o || !o->activeInHierarchy()) continue;
        float d = glm::distance(o->transform().position(), position);
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

const DecalStamp& DecalPainter::Paint(const Vec3& position, const Quat& rotation, bool preview,
                                      int priority, float pressure, int seed) {
    // A new preview replaces the previous one; final stamps stay.
    if (preview) std::erase_if(m_stamps, [](const DecalStamp& s) { return s.preview; });
    DecalStamp stamp;
    stamp.size = m_size;
    stamp.opacity = std::clamp(pressure, 0.0f, 1.0f);
    stamp.priority = priority;
    stamp.seed = seed;
    stamp.preview = preview;
    if (SceneObject* target = NearestTarget(position)) {
        const Transform& t = target->transform();
        stamp.target = target->ref();
        stamp.onTarget = true;
        // Local coordinates let the stamp follow the target when it moves or turns.
        stamp.position = t.InverseTransformPoint(position);
        stamp.rotation = glm::normalize(glm::inverse(t.rotation()) * rotation);
        ClothRenderer* surface = target->GetComponent<ClothRenderer>();
        // Previews are never printed, because a print in the texture could not be taken back by
        // removing the stamp.
        if (surface && m_picture && !preview) {
            // The shot uses world space, unlike the stored stamp. A 2 by 1 stamp gets a depth of 2
            // * 0.5 = 1.
            StampShot shot{
                position, rotation,      m_size, std::max(m_size.x, m_size.y) * kDepthShare,
                m_color,  stamp.opacity, seed};
            surface->Paint(*m_picture, shot);
            stamp.printed = true;
        }
    } else {
        stamp.position = position;
        stamp.rotation = rotation;
    }
    m_stamps.push_back(stamp);
    return m_stamps.back();
}

void DecalPainter::OnAttached() {
    DrawScene::Enter(DrawKind::Decal, *this);
}

} // namespace pa
