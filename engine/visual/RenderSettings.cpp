#include "engine/visual/RenderSettings.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    t.Field("ambientColor", &RenderSettings::m_ambientColor)
        .Field("fog", &RenderSettings::m_fog)
        .Field("fogColor", &RenderSettings::m_fogColor)
        .Field("fogStart", &RenderSettings::m_fogStart)
        .Field("fogEnd", &RenderSettings::m_fogEnd)
        .Field("shadowPlaneHeight", &RenderSettings::m_shadowPlaneHeight)
        .Field("shadowStrength", &RenderSettings::m_shadowStrength)
        .Range(0.0f, 1.0f);
}

} // namespace pa
