#pragma once

#include "engine/core/SlotMap.h"

namespace pa {

namespace detail {
struct BodyEntity;
class ClothBody;
struct ColliderProxy;
struct JointEntity;
} // namespace detail

/// Names a collider's shape in the physics world. It is a generational id: once the shape is
/// removed it names nothing, and the physics world checks it on every use.
using ShapeId = SlotMap<detail::ColliderProxy*>::Id;
/// Names a Rigidbody's body in the physics world, checked on every use like a ShapeId.
using BodyId = SlotMap<detail::BodyEntity*>::Id;
/// Names a Joint's constraint in the physics world, checked on every use like a ShapeId.
using JointId = SlotMap<detail::JointEntity*>::Id;
/// Names a Cloth's soft body in the physics world, checked on every use like a ShapeId.
using ClothId = SlotMap<detail::ClothBody*>::Id;

} // namespace pa
