/*
 * Adds the edge lengths of a box to the shared collider definition; resizing goes through
 * ShapeChanged, which sends an enabled collider's whole shape again.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const Vec3& size) {
    m_size = size;
    ShapeChanged();
}

ShapeDef BoxCollider::shapeDef() const {
    ShapeDef def = Collider::shapeDef();
    def.kind = ShapeDef::Kind::Box;
    def.size = m_size;
    return def;
}

} // namespace pa
