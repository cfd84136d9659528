#pragma once

#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

namespace pa {
class Scene;
class SceneObject;
} // namespace pa

namespace pa::app {

/// Where an object of a loaded scene is described in its file.
struct SceneNode {
    /// JSON pointer of the object's node, or of the template instance it lies inside.
    std::string pointer;
    /// For an object inside a template instance: its path of names below the instance ("" for
    /// the node's own object). Changes to it are written as the instance's overrides.
    std::string inner;
    /// The node is a template instance.
    bool instance = false;
    /// For an instance's own object: its first children and components come from the template.
    /// For an object inside an instance: its first children come from the template, the rest
    /// from the instance's override for it (the scene's own).
    std::size_t templateChildren = 0;
    std::size_t templateComponents = 0;

    /// The object itself: an object destroyed since (an editor command's old tiles) reads as
    /// none, even when a new object took its address.
    Ref<SceneObject> object;

    /// A key naming the node (pointer and inner path together).
    std::string Key() const { return pointer + "|" + inner; }
};

/// Every object of scene, freshly loaded from doc (and not changed since), with its node.
using SceneNodeMap = std::unordered_map<const SceneObject*, SceneNode>;

/// The node of o when o is still the object the map was made for, else nullptr.
const SceneNode* FindNode(const SceneNodeMap& nodes, const SceneObject& o);

/// The index in instance's "overrides" of the entry for the object at inner that gives it
/// children of the scene's own, or -1.
int OverrideWithChildren(const nlohmann::ordered_json& instance, const std::string& inner);

/// Pairs the objects of a scene just loaded from doc with the nodes that made them, walking both
/// in the loader's order.
SceneNodeMap MapSceneNodes(const nlohmann::ordered_json& doc, const Scene& scene);

} // namespace pa::app
