/*
 * Holds a line's points and style for drawing. Index checks keep reads and writes inside the point
 * list, and attaching enters the line in the draw scene.
 */
#include "engine/visual/LineRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/visual/DrawScene.h"

#include <string>

namespace pa {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::m_positions)
        .Field("width", &LineRenderer::width, &LineRenderer::SetWidth)
        .Field("color", &LineRenderer::color, &LineRenderer::SetColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace, &LineRenderer::SetUseWorldSpace);
}

// A negative count becomes 0. Resizing keeps the leading points: going from 2 to 4 leaves points 0
// and 1 and adds two at the origin.
void LineRenderer::SetPositionCount(int count) {
    m_positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count), Vec3(0.0f));
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0.0f);
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    // Unlike GetPosition, which falls back silently, a bad write is reported with the object's
    // name.
    if (index < 0 || index >= positionCount()) {
        world().log().Error("LineRenderer of '" + object().name() + "': point " +
                            std::to_string(index) + " is out of range (it has " +
                            std::to_string(positionCount()) + ")");
        return;
    }
    m_positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::OnAttached() {
    DrawScene::Enter(DrawKind::Line, *this);
}

} // namespace pa
