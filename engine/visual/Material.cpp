/*
 * Registers the material's look as fields that go through its accessors; alpha has no field of its
 * own but travels inside the colour.
 */
#include "engine/visual/Material.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color, &Material::SetColor)
        .Field("transparent", &Material::transparent, &Material::SetTransparent)
        .Field("texture", &Material::texture, &Material::SetTexture)
        .Field("emission", &Material::emission, &Material::SetEmission);
}

} // namespace pa
