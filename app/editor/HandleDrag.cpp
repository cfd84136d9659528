/*
 * Works out where a handle drag puts objects and which grid lines to draw for it. Placements are
 * computed from the start of the drag plus the whole amount, so repeated calls do not build up
 * error. DraggedGroup runs Dragged on the first object and, for a move, carries its world offset
 * over to the others. The grid uses the same rounding and step as a snapped move, so its lines
 * fall where the object can land.
 */
#include "app/editor/HandleDrag.h"

#include <algorithm>
#include <cmath>

namespace pa::app {

namespace {
// 1.3 with step 0.5 is 2.6 steps, rounded to 3, giving 1.5. Halves round away from zero, and step
// must not be zero.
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
        // The resulting coordinate is snapped, not the amount: 0.3 moved by 0.4 lands on 0.5, on
        // the grid.
        if (snap) p.position[axis] = Snapped(p.position[axis], kMoveSnap);
    } else if (mode == HandleMode::Rotate) {
        float degrees = amount * kRotateDegreesPerUnit;
        // Here the turn itself is snapped, not the final angle: 0.2 units is 18 degrees and
        // becomes 15, added to whatever rotation the object had.
        if (snap) degrees = Snapped(degrees, kTurnSnapDegrees);
        // The turn is multiplied on the right, so it goes about the object's own axis, not its
        // parent's.
        p.rotation = start.rotation * AngleAxis(degrees, unit);
    } else {
        float s = start.scale[axis] + amount;
        if (snap) s = Snapped(s, kScaleSnap);
        // The floor comes after snapping because snapping can itself give 0, as for 0.04.
        p.scale[axis] = std::max(kMinDragScale, s);
    }
    return p;
}

std::vector<GridLine> SnapGridLines(const Mat4& parentToWorld, const Vec3& localPosition, int axis,
                                    int halfCells) {
    // The plane's two axes: x and z, or x and y for an upright drag.
    const int u = 0;
    const int v = axis == 1 ? 1 : 2;
    const float extent = static_cast<float>(halfCells) * kMoveSnap;
    const Vec3 snapped(Snapped(localPosition.x, kMoveSnap), Snapped(localPosition.y, kMoveSnap),
                       Snapped(localPosition.z, kMoveSnap));
    auto world = [&](Vec3 p) { return Vec3(parentToWorld * Vec4(p, 1.0f)); };
    std::vector<GridLine> out;
    // Each pass draws 2 * halfCells + 1 parallel lines; halfCells of 2 gives 5 each way.
    for (const auto& [along, across] : {std::pair{u, v}, std::pair{v, u}}) {
        for (int k = -halfCells; k <= halfCells; ++k) {
            // A line of constant `along`, running across the plane.
            Vec3 from = localPosition;
            // Only the plane's two coordinates are snapped; the third stays the object's own, so
            // the grid passes through it.
            from[along] = snapped[along] + static_cast<float>(k) * kMoveSnap;
            from[across] = snapped[across] - extent;
            Vec3 to = from;
            to[across] = snapped[across] + extent;
            out.push_back({world(from), world(to), k == 0});
        }
    }
    return out;
}

std::vector<Placement> DraggedGroup(const std::vector<DragStart>& objects, HandleMode mode,
                                    int axis, float amount, bool snap) {
    std::vector<Placement> out;
    if (objects.empty()) return out;
    out.push_back(Dragged(objects[0].start, mode, axis, amount, snap));
    // The 3x3 part leaves out translation, as an offset must only be rotated and scaled. It is
    // taken after snapping.
    const Vec3 offset =
        glm::mat3(objects[0].parentToWorld) * (out[0].position - objects[0].start.position);
    for (std::size_t i = 1; i < objects.size(); ++i) {
        const DragStart& o = objects[i];
        if (mode != HandleMode::Move) {
            out.push_back(Dragged(o.start, mode, axis, amount, snap));
            continue;
        }
        Placement p = o.start;
        // A move of 0.5 under a parent scaled by 2 is 1 in the world, and 0.25 for an object whose
        // parent is scaled by 4.
        const Vec3 local = glm::inverse(glm::mat3(o.parentToWorld)) * offset;
        // A flattened parent has no inverse: its child stays where it is.
        if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z))
            p.position += local;
        out.push_back(p);
    }
    return out;
}

} // namespace pa::app
