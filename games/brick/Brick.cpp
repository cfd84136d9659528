#include "games/brick/Brick.h"

namespace Brick {

void Brick::Describe(pa::TypeBuilder<Brick>& t) {
    t.Field("Column", &Brick::Column).Field("Row", &Brick::Row);
    t.Field("ISTemp", &Brick::ISTemp).Field("Data", &Brick::Data);
}

void Brick::OnPointerDown() {
    // Archived copies and the player's bricks are not places to fill.
    if (m_isLevelBrick) OnBrickClick.Raise(*this);
}

} // namespace Brick
