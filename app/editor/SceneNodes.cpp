/*
 * Walks a scene's JSON document and its loaded objects side by side and records for each object
 * which node describes it. Objects a template brought in have no node of their own, so they share
 * the instance's pointer and are told apart by a path of names. The pairing goes by position, so
 * it holds just while the scene still matches the document.
 */
#include "app/editor/SceneNodes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace pa::app {

namespace {

// The pointer stays the instance's while inner grows by one name per level, such as "Body" and
// then "Body/Arm".
void MapInner(const SceneObject& o, const std::string& pointer, const std::string& inner,
              SceneNodeMap& out) {
    SceneNode n{pointer, inner};
    n.object = Ref<SceneObject>(const_cast<SceneObject*>(&o));
    out[&o] = n;
    for (const SceneObject* child : o.children())
        MapInner(*child, pointer, inner + "/" + child->name(), out);
}

void MapNode(const nlohmann::ordered_json& node, const std::string& pointer, const SceneObject& o,
             SceneNodeMap& out) {
    SceneNode n{pointer, ""};
    n.object = Ref<SceneObject>(const_cast<SceneObject*>(&o));
    const std::size_t ownChildren =
        node.contains("children") ? node["children"].size() : std::size_t{0};
    const std::size_t ownComponents =
        node.contains("components") ? node["components"].size() : std::size_t{0};
    if (node.contains("template")) {
        n.instance = true;
        // Template children come first. With 5 children of which the node lists 2, the first 3 are
        // the template's, and the node's own sit at indices 3 and 4.
        n.templateChildren = o.children().size() - ownChildren;
        n.templateComponents = o.components().size() - ownComponents;
        for (std::size_t i = 0; i < n.templateChildren; ++i) {
            const SceneObject& child = *o.children()[i];
            MapInner(child, pointer, child.name(), out);
        }
    }
    // The map stores a copy, so this has to wait until the counts are filled in.
    out[&o] = n;
    for (std::size_t j = 0; j < ownChildren; ++j)
        MapNode(node["children"][j], pointer + "/children/" + std::to_string(j),
                *o.children()[n.templateChildren + j], out);
}

} // namespace

const SceneNode* FindNode(const SceneNodeMap& nodes, const SceneObject& o) {
    auto it = nodes.find(&o);
    if (it == nodes.end() || it->second.object.get() != &o) return nullptr;
    return &it->second;
}

SceneNodeMap MapSceneNodes(const nlohmann::ordered_json& doc, const Scene& scene) {
    SceneNodeMap out;
    const auto& objects = doc["objects"];
    const auto& roots = scene.roots();
    for (std::size_t i = 0; i < objects.size() && i < roots.size(); ++i)
        MapNode(objects[i], "/objects/" + std::to_string(i), *roots[i], out);
    return out;
}

} // namespace pa::app
