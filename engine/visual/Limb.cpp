/*
 * Describes the limb's role field and enters the component in the draw scene on attach.
 */
#include "engine/visual/Limb.h"

#include "engine/core/TypeBuilder.h"
#include "engine/visual/DrawScene.h"

namespace pa {

void Limb::Describe(TypeBuilder<Limb>& t) {
    t.Field("role", &Limb::m_role);
}

void Limb::OnAttached() {
    DrawScene::Enter(DrawKind::Limb, *this);
}

} // namespace pa
