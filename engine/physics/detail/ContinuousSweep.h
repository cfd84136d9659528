#pragma once

#include "engine/physics/detail/BulletConvert.h"

#include <LinearMath/btTransform.h>

class btCollisionDispatcher;
class btCollisionWorld;

namespace pa::detail {

struct BodyEntity;

/// Continuous collision for one body: sweeps its solid shapes from the pose it had before a step
/// to the pose the step gave it and returns the share of that move (0..1) they can make before
/// first touching a solid shape they collide with; 1 when nothing is in the way. Shapes already
/// touching at the start are left to the step's own contacts, so a body can slide along or leave
/// a surface it rests on.
float SweepFraction(btCollisionWorld& world, btCollisionDispatcher& dispatcher,
                    const BodyEntity& body, const btTransform& from, const btTransform& to);

/// The pose a share fraction along the move from `from` to `to`, a hair further so that the
/// shapes sink into what they hit and the next step holds them with a contact; the rotation is
/// that of `to`.
btTransform PoseAlong(const btTransform& from, const btTransform& to, float fraction);

} // namespace pa::detail
