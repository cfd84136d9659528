#pragma once

namespace pa::detail {

/// Broadphase groups of a physics scene: which kinds of collision object may form pairs at all.
enum CollisionGroup : int {
    kDynamicGroup = 1,
    kKinematicGroup = 2,
    kStaticGroup = 4,
    kTriggerGroup = 8,
};
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup | kTriggerGroup;
/// Static solids never meet each other; everything else meets everything.
constexpr int kStaticMask = kDynamicGroup | kKinematicGroup | kTriggerGroup;
/// A cloth would be pushed by a trigger like by a solid: it meets solids only.
constexpr int kClothMask = kDynamicGroup | kKinematicGroup | kStaticGroup;

} // namespace pa::detail
