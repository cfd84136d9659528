#include "games/brick/Brick.h"

#include "engine/core/TypeBuilder.h"
#include "engine/visual/MeshRenderer.h"

namespace Brick {

void Brick::Describe(pa::TypeBuilder<Brick>& t) {
    t.Field("Column", &Brick::Column).Field("Row", &Brick::Row);
    t.Field("ISTemp", &Brick::ISTemp).Field("Data", &Brick::Data);
}

void Brick::ToggleTransparent(bool status) {
    auto* renderer = GetComponent<pa::MeshRenderer>();
    if (!renderer || !Data) return;
    renderer->SetMaterial(status ? Data->TransMat : Data->Mat);
}

void Brick::OnPointerDown() {
    // Archived copies and the player's bricks are not places to fill.
    if (m_isLevelBrick) OnBrickClick.Raise(world(), *this);
}

} // namespace Brick
