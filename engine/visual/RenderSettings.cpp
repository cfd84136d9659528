/*
 * Registers the scene-look fields by name and enters the component in the draw scene once
 * attached.
 */
#include "engine/visual/RenderSettings.h"

#include "engine/core/TypeBuilder.h"
#include "engine/visual/DrawScene.h"

namespace pa {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    // The fog distances bind straight to their members, since SetFogRange takes both at once.
    // Range belongs to shadowStrength, the field before it; SetShadowStrength itself stores any
    // value.
    t.Field("ambientColor", &RenderSettings::ambientColor, &RenderSettings::SetAmbientColor)
        .Field("fog", &RenderSettings::fog, &RenderSettings::SetFog)
        .Field("fogColor", &RenderSettings::fogColor, &RenderSettings::SetFogColor)
        .Field("fogStart", &RenderSettings::m_fogStart)
        .Field("fogEnd", &RenderSettings::m_fogEnd)
        .Field("shadowPlaneHeight", &RenderSettings::shadowPlaneHeight,
               &RenderSettings::SetShadowPlaneHeight)
        .Field("shadowStrength", &RenderSettings::shadowStrength,
               &RenderSettings::SetShadowStrength)
        .Range(0.0f, 1.0f);
}

void RenderSettings::OnAttached() {
    DrawScene::Enter(DrawKind::Settings, *this);
}

} // namespace pa
