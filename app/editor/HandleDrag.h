#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace pa::app {

/// Which transform the editor's handle changes.
enum class HandleMode { Move, Rotate, Scale };

/// Steps a handle drag snaps to while Ctrl is held: grid units, degrees, scale.
inline constexpr float kMoveSnap = 0.5f;
inline constexpr float kTurnSnapDegrees = 15.0f;
inline constexpr float kScaleSnap = 0.1f;
/// Degrees a rotate drag turns per unit dragged along the axis.
inline constexpr float kRotateDegreesPerUnit = 90.0f;
/// The smallest scale a drag leaves on an axis (never flat: picking skips flat objects).
inline constexpr float kMinDragScale = 0.001f;

/// An object's local placement.
struct Placement {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

/// The placement a drag of amount units along local axis (0..2) gives from start: moved along
/// it, turned about it or scaled along it; with snap the moved coordinate, the turn and the scale
/// land on whole steps.
Placement Dragged(const Placement& start, HandleMode mode, int axis, float amount, bool snap);

/// A line of the drawn snap grid, in world space.
struct GridLine {
    Vec3 from;
    Vec3 to;
    bool throughObject; // one of the two lines the object's snapped place lies on
};

/// The grid a Ctrl-drag of the move handle snaps to, drawn around an object at localPosition
/// in its parent's frame (parentToWorld): lines every kMoveSnap units, halfCells cells to each
/// side of the object's snapped place, in the parent's horizontal plane through the object
/// (x and z), or for a drag along y in its upright plane (x and y).
std::vector<GridLine> SnapGridLines(const Mat4& parentToWorld, const Vec3& localPosition, int axis,
                                    int halfCells);

/// One selected object when a handle drag begins: its local placement and its parent's
/// local-to-world matrix (identity for a root).
struct DragStart {
    Placement start;
    Mat4 parentToWorld{1.0f};
};

/// The placements a drag of the handle gives every selected object, the first being the one the
/// handle stands on: moving shifts each by the first one's offset in the world (kept in each
/// parent's own frame, so the group keeps its layout and the snap lands the first on the grid);
/// turning and scaling act on each about its own pivot and axes, as on the first.
std::vector<Placement> DraggedGroup(const std::vector<DragStart>& objects, HandleMode mode,
                                    int axis, float amount, bool snap);

} // namespace pa::app
