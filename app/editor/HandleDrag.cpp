#include "app/editor/HandleDrag.h"

#include <algorithm>
#include <cmath>

namespace pa::app {

namespace {
float Snapped(float v, float step) {
    return std::round(v / step) * step;
}
} // namespace

Placement Dragged(const Placement& start, HandleMode mode, int axis, float amount, bool snap) {
    Placement p = start;
    Vec3 unit(0.0f);
    unit[axis] = 1.0f;
    if (mode == HandleMode::Move) {
        p.position[axis] += amount;
        if (snap) p.position[axis] = Snapped(p.position[axis], kMoveSnap);
    } else if (mode == HandleMode::Rotate) {
        float degrees = amount * kRotateDegreesPerUnit;
        if (snap) degrees = Snapped(degrees, kTurnSnapDegrees);
        p.rotation = start.rotation * AngleAxis(degrees, unit);
    } else {
        float s = start.scale[axis] + amount;
        if (snap) s = Snapped(s, kScaleSnap);
        p.scale[axis] = std::max(kMinDragScale, s);
    }
    return p;
}

} // namespace pa::app
