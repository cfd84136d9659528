#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pa {

class Cloth;

/// Rides on a cloth: every physics step and every frame the object is put at the cloth's point of
/// texture coordinate uv, lifted along the cloth's normal there, its up turned to that normal.
/// Children ride along (a stamp slot carrying what was placed on it).
class ClothFollower : public Component {
public:
    static void Describe(TypeBuilder<ClothFollower>& t);

    /// The cloth ridden on.
    Ref<Cloth> cloth;
    /// Where on the cloth, as a texture coordinate (0..1 each way).
    Vec2 uv{0.5f, 0.5f};
    /// Distance above the cloth along its normal.
    float lift = 0.0f;

    /// Moves the object onto its cloth point now (nothing when the cloth is gone or empty).
    void Follow();

    void Start() override { Follow(); }
    void FixedUpdate() override { Follow(); }
    void LateUpdate() override { Follow(); }
};

} // namespace pa
