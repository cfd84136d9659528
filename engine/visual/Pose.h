#pragma once

#include "engine/core/Math.h"
#include "engine/visual/Limb.h"

#include <array>
#include <cstdint>
#include <utility>

namespace pa {

/// The procedural movements an animation state can show.
enum class PoseKind : std::uint8_t { None, Idle, Walk, Run, Attack, Push, Happy, Peck };

/// Names of the poses in controller files.
inline constexpr std::array<std::pair<const char*, PoseKind>, 8> DescribeEnum(PoseKind) {
    return {{{"None", PoseKind::None},
             {"Idle", PoseKind::Idle},
             {"Walk", PoseKind::Walk},
             {"Run", PoseKind::Run},
             {"Attack", PoseKind::Attack},
             {"Push", PoseKind::Push},
             {"Happy", PoseKind::Happy},
             {"Peck", PoseKind::Peck}}};
}

/// A body's draw-time posture at one moment of a movement. The renderer applies it to the
/// animator's object and its children when drawing; the objects' transforms never change.
///
/// The body rises by `bob` and leans forward by `lean` degrees (about its own x axis, at its
/// origin) and is stretched up by `stretch` (1: none). Limbs are the descendants marked by a
/// `Limb` component. Legs swing forward by +`swing` (left) and -`swing` (right) degrees about
/// their own x axis; arms swing the other way round and are raised forward by `armRaise` degrees
/// on top.
struct Pose {
    PoseKind kind = PoseKind::None;
    float phase = 0.0f; ///< 0..1 through one cycle of the movement
    float bob = 0.0f;
    float lean = 0.0f;
    float stretch = 1.0f;
    float swing = 0.0f;
    float armRaise = 0.0f;

    /// The posture of a movement at a phase of its cycle.
    static Pose Evaluate(PoseKind kind, float phase);
    /// The draw-time turn of the posed body, applied after its own transform.
    Mat4 BodyTurn() const;
    /// The draw-time turn of a limb, applied after the limb's own transform.
    Mat4 LimbTurn(LimbRole role) const;
};

} // namespace pa
