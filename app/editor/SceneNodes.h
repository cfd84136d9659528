#pragma once

#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace pa {
class AssetDatabase;
class Scene;
class SceneObject;
} // namespace pa

namespace pa::app {

/// Where an object of a loaded scene is described in its file.
struct SceneNode {
    /// JSON pointer of the object's node, or of the template instance it lies inside.
    std::string pointer;
    /// For an object inside a template instance: its path of names below the instance, the
    /// template's own names ("" for the node's own object). Changes to it are written as the
    /// instance's overrides, which reach it by that path.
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

/// The index in instance's "overrides" of the entry for the template's object at inner (a path
/// of the template's own names), or -1.
int OverrideEntry(const nlohmann::ordered_json& instance, const std::string& inner);
/// OverrideEntry when that entry gives the object children of the scene's own, else -1.
int OverrideWithChildren(const nlohmann::ordered_json& instance, const std::string& inner);

/// The children of proto (the template's object at inner) as instance shows them: in the order
/// its override gives, without those it removes.
std::vector<const SceneObject*> TemplateChildren(const nlohmann::ordered_json& instance,
                                                 const SceneObject& proto,
                                                 const std::string& inner);

/// Pairs the objects of a scene just loaded from doc with the nodes that made them, walking both
/// in the loader's order; assets gives the templates of its instances.
SceneNodeMap MapSceneNodes(const nlohmann::ordered_json& doc, const Scene& scene,
                           AssetDatabase& assets);

} // namespace pa::app
