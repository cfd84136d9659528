/*
 * Registers a light with the draw scene on attach and reads its direction from the transform at
 * each call, so no cached copy can go stale.
 */
#include "engine/visual/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/visual/DrawScene.h"

namespace pa {

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color, &Light::SetColor)
        .Field("intensity", &Light::intensity, &Light::SetIntensity)
        .Range(0.0f, 8.0f);
}

Vec3 Light::direction() const {
    return transform().forward();
}

void Light::OnAttached() {
    DrawScene::Enter(DrawKind::Light, *this);
}

} // namespace pa
