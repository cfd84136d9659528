#include "engine/visual/Material.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::m_color)
        .Field("transparent", &Material::m_transparent)
        .Field("texture", &Material::m_texture)
        .Field("emission", &Material::m_emission);
}

} // namespace pa
