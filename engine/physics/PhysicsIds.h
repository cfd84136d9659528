#pragma once

#include "engine/core/SlotMap.h"

namespace pa {

namespace detail {
struct BodyEntity;
struct ColliderProxy;
} // namespace detail

/// Names a collider's shape in the physics world. It is a generational id: once the shape is
/// removed it names nothing, and the physics world checks it on every use.
using ShapeId = SlotMap<detail::ColliderProxy*>::Id;
/// Names a Rigidbody's body in the physics world, checked on every use like a ShapeId.
using BodyId = SlotMap<detail::BodyEntity*>::Id;

} // namespace pa
