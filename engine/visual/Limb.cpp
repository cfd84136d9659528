/*
 * Registers the limb's role as a field bound to the member.
 */
#include "engine/visual/Limb.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void Limb::Describe(TypeBuilder<Limb>& t) {
    t.Field("role", &Limb::m_role);
}

} // namespace pa
