/*
 * Places an object on a cloth by asking for the surface point at a fixed texture coordinate and
 * setting world position and rotation from it.
 */
#include "engine/physics/ClothFollower.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Cloth.h"

#include <glm/gtx/quaternion.hpp>

namespace pa {

void ClothFollower::Describe(TypeBuilder<ClothFollower>& t) {
    t.Field("cloth", &ClothFollower::cloth)
        .Required()
        .Field("uv", &ClothFollower::uv)
        .Check(
            [](const ClothFollower& f) {
                return f.uv.x >= 0.0f && f.uv.x <= 1.0f && f.uv.y >= 0.0f && f.uv.y <= 1.0f;
            },
            "must lie in 0..1 on both axes")
        .Field("lift", &ClothFollower::lift);
}

void ClothFollower::Follow() {
    const Cloth* c = cloth.get();
    if (!c || c->positions().empty()) return;
    const ClothPoint p = c->PointAt(uv);
    transform().SetPosition(p.position + p.normal * lift);
    // The shortest turn from up to the normal replaces the whole rotation, so a heading set
    // elsewhere is lost at each call.
    transform().SetRotation(glm::rotation(kUp, p.normal));
}

} // namespace pa
